# The Tool Options palette with the gradient editor.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_options_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources kiln_tools kiln_paint kiln_document
     kiln_color)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/tool_options_palette_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/gradient_editor_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_paint)
