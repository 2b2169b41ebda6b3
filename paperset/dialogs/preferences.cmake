# The Preferences dialog: units, snap grid and desktop colour in the profile.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/preferences_dialog.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/preferences_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
