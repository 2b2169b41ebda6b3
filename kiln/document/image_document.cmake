# The image document: lifecycle, activation, closing and its one undo record.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/image_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_undo.cpp)
