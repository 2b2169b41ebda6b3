# The Tool Options palette with the gradient editor.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_options_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources kiln_tools kiln_paint kiln_document
     kiln_color)
