# Edit Paper Style: the developer's paper style editor on the page's style.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_paper_style.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_dialogs mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/app_edit_paper_style_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
