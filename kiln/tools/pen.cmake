# The pen, add-node and select-node tools over the current path collection.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pen_tools.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/pen_tools_test.cpp)
