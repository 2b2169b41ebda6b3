# Custom Colors and the Color Index Table: the colour book browser that hands a colour to the
# Picker, and the modeless editor of an indexed document's colour table.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/color_index_table_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_colors_dialog.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_document kiln_formats kiln_ui
     kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_index_table_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/custom_colors_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_palettes kiln_color kiln_document kiln_ui kiln_foundation win32
     kiln_testing_ui)
