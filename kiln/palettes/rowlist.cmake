# The row-list layout the Objects and Channels palettes share.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/row_list_palette.cpp)
list(APPEND FOLDER_DEPS kiln_ui)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/row_list_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
