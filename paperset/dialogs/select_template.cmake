# The Select Template dialog, where a new project begins.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_template_dialog.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/select_template_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
