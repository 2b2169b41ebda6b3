# The project and logo file commands, the recent files and the command line.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_files.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/files_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/files_command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/files_project_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/files_logo_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
