# The preference dialogs of the File menu (General, Memory, Tablet Pressure) with the list of
# swap folders, and the brush sensitivity dialogs of the Tool Options palette.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/preference_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sensitivity_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swap_folders.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_tiles kiln_paint kiln_ui kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/preference_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/sensitivity_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/swap_folders_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_paint kiln_tiles kiln_ui kiln_foundation win32 kiln_testing_ui)
