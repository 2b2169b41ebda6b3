# The side bars' picture list with its drag onto the page.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_list.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/preview_list_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
