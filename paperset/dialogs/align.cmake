# The Print Alignment dialog and its print-area pad.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/print_align_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/align_pad.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/print_align_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
