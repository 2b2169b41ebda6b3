# The start-up chooser in the running program.
list(APPEND FOLDER_DEPS paperset_dialogs)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/view_startup_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
