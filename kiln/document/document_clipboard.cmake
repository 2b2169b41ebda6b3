# Cut, copy, paste and duplicate of objects, and the colour-mode and work-mode commands.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/document_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_modes.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/document_clipboard_test.cpp)
