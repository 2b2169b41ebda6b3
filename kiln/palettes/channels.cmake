# The Channels palette and the channels context it edits through.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/channels_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channels_context.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources kiln_document kiln_tiles kiln_color
  kiln_operations)
