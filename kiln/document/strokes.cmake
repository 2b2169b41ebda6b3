# Brushed strokes recorded into objects: live dabs, strokes along paths and lines, and the
# composition's and document's stroke commands.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/object_strokes.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_strokes_test.cpp)
