# The Swatches palette's colours without its window: the colour list, the palette file, the
# generated default swatches and the custom colour table of the indexed mode.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/color_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette_file.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/palette_file_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
