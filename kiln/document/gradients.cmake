# Gradients of the gradient editor, their file record, and their recording into objects.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_gradients.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_gradients_test.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_kernels kiln_operations)
