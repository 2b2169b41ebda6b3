# The colours under a point: an object's tile states and the composition's eyedropper sample.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/color_sampling.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_color)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_sampling_test.cpp)
