# The file dialogs on the system Open and Save dialogs, the Save Image dialog with its record,
# and the format option dialogs with their templates.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file_dialog_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_dialog_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_option_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_image_dialog.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_resources win32)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/file_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/save_image_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_formats)
