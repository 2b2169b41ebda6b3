# The small dialogs the palettes and tools share: the name entry and the crop options.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/crop_options_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_dialog.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_document kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/crop_options_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/name_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
