# Brush sets and the brush set file.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/brush_sets.cpp)
list(APPEND FOLDER_DEPS kiln_formats kiln_tiles kiln_foundation kiln_resources)
list(APPEND FOLDER_TEST_DEPS kiln_testing_tiles)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/brush_sets_test.cpp)
