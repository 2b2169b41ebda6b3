# The view's display and text style commands, the view toggles, Format > Font, the selection
# services, the in-place text edit and the objects' editing hooks.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_display.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_dialogs paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/view_display_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
