# File > Print Align through the running application.
list(APPEND FOLDER_DEPS paperset_dialogs)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/app_print_align_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
