# The curve editor, the Curves dialog and the curve file.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/curve_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curves_dialog.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_kernels kiln_document kiln_formats
     kiln_ui kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/curve_editor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/curves_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_palettes kiln_color kiln_tiles kiln_kernels kiln_ui
     kiln_foundation win32 kiln_testing_ui)
