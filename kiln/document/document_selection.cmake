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
# The palette's reordering, buttons and drops run through the document's object and clipboard
# commands; their test joins once those commands are in the folder.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/document_objects.cpp AND
   EXISTS ${CMAKE_CURRENT_LIST_DIR}/document_clipboard.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/object_palette_transfers_test.cpp)
endif()
