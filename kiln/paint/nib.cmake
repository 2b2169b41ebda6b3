# The brush nib with its coverage functions and scratch tiles, the dab cache, the recorded stroke
# replay and the nib services of the documents.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/brush_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brush_nib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dab_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dab_coverage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nib_replay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nib_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nib_texture.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_operations kiln_tiles kiln_color kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/brush_nib_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/journal_replay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/live_replay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/nib_replay_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document)
