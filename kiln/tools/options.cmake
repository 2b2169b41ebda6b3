# The tools' settings the Tool Options palette edits, read from the settings file until it is there.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tool_options.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/tool_options_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
