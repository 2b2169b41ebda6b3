# Gradients of the gradient editor, their file record, and their recording into objects.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gradient.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color)
