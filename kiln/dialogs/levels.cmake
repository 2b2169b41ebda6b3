# The Levels dialog, its Options dialog and the levels file.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/levels_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levels_dialog.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_kernels kiln_operations kiln_document
     kiln_formats kiln_ui kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/levels_model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/levels_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_kernels kiln_testing_ui)
