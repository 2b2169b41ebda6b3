# File > New through the Select Template dialog in the running application.
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/app_select_template_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
