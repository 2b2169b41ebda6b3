# Pictures exchanged with other programs through the system clipboard.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/system_clipboard.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/system_clipboard_test.cpp)
