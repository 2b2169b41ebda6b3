# The image document: lifecycle, activation, closing and its one undo record.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/image_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swap_guards.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/image_document_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/document_undo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/swap_guards_test.cpp)
