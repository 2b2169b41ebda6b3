# The editor's resources: command and resource ids, menus, accelerators, dialog templates, the
# drawn bitmaps and cursors, and the rows of the editor's strings.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/editor_strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp)
list(APPEND PAPERSET_STRING_TABLES PapersetEditorStrings)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/editor_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/editor_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
