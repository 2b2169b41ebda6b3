# The Select Project dialog and the object preview button.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/select_project_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_button.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/select_project_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
