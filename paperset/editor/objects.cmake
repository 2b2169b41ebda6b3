# The view's object commands: group and ungroup, zoom, new objects and clipart drops, pages,
# paper styles, arrange and logo commands.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_objects.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources paperset_dialogs mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/view_objects_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
