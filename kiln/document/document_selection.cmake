# The document's Select commands and the Objects palette's commands.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/document_selection.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/document_selection_test.cpp)
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/object_palette_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_palette_transfers.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_palette_commands_test.cpp)
