# File > New through the Select Project dialog in the running application.
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/app_select_project_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
