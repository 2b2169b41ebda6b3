# The Gradient tool's feedback shapes and the points its gradient is applied between.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gradient_drag.cpp)
list(APPEND FOLDER_DEPS kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/gradient_drag_test.cpp)
