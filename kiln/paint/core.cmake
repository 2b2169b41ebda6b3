# The dab core: the live stroke's state, the dab placement and tile walk, the per-piece channel
# painting and style coverage, and the journal records of a live stroke.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dab_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dab_stroke.cpp)
list(APPEND FOLDER_DEPS kiln_ui kiln_document kiln_operations kiln_tiles kiln_color kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/dab_core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/dab_modes_replay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/dab_stroke_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing kiln_kernels)
