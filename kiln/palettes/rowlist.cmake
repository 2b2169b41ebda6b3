# The row-list layout the Objects and Channels palettes share.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/row_list_palette.cpp)
list(APPEND FOLDER_DEPS kiln_ui)
