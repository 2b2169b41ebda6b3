# The view's help services: the quick-tips dialog behind Help > About.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_help.cpp)
list(APPEND FOLDER_DEPS paperset_dialogs paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/view_help_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
