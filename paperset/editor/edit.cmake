# The view's edit commands, one-level undo, internal clipboard and context menu; what the view
# does after the Preferences and Personal Information dialogs.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_prefs.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/view_edit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/view_prefs_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
list(APPEND FOLDER_DEPS paperset_dialogs)
