# Brush sets and the brush set file.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/brush_sets.cpp)
list(APPEND FOLDER_DEPS kiln_formats kiln_tiles kiln_foundation kiln_resources)
