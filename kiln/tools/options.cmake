# The tools' settings the Tool Options palette edits, read from the settings file until it is there.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tool_options.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/tool_options_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
# The Tools palette's colours as they stand at start-up, until the palette takes them over.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tool_colors.cpp)
list(APPEND FOLDER_DEPS kiln_paint kiln_color)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/tool_colors_test.cpp)
