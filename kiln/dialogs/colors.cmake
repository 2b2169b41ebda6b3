# The colour dialogs (separation tables, printing inks, black curve, GCR/UCR, gamma) and the
# channel list of the tone dialogs.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/channel_combo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_dialog_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_dialog_shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_swatch_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printing_inks_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/separation_table_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_settings_dialogs.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_tiles kiln_document kiln_formats
     kiln_ui kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/channel_combo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_settings_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_swatch_box_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/printing_inks_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/separation_table_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_palettes kiln_color kiln_tiles kiln_kernels kiln_ui
     kiln_foundation win32 kiln_testing_ui)
