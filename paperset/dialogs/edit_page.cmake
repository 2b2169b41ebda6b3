# The Text Effects sheet and the base of the pages that edit an object's look in it.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_page.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/edit_page_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
