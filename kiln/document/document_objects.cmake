# The document's object commands: fill, flips, turns, rotation, resize, align, arrange, zoom.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/document_objects.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/document_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/direct_moves_test.cpp)
