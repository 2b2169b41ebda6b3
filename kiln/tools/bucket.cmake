# The seed fill of the Bucket and the Wand over an object's level-0 tiles.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/seed_fill.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_operations kiln_tiles kiln_color kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/seed_fill_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document kiln_kernels)
# The Bucket and Wand clicks: refusals, target and the window's part around the fill.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/seed_fill_tools.cpp)
list(APPEND FOLDER_DEPS kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/seed_fill_tools_test.cpp)
