# The developer dialogs of the template walk: First Template Search and Vek Auto Test.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/developer_dialogs.cpp)
list(APPEND FOLDER_DEPS paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/developer_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
