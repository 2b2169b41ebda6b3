# A whole composition written for batch conversion, its bottom object exported as it is, and a
# document's file read again.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/document_output.cpp)
