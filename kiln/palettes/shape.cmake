# The Shape palette.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/shape_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/label_width.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources kiln_paint kiln_tiles)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/shape_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_paint)
