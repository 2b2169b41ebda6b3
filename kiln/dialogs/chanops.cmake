# The channel operations, Rotate, Fill and Feather dialogs, and what Fill and Feather share.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/channel_ops_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/feather_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fill_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotate_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slider_dialog.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_tiles kiln_operations kiln_document
     kiln_ui)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/channel_ops_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/rotate_fill_feather_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
