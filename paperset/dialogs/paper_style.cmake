# The developer's paper style editor.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/paper_style_dialog.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/paper_style_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
