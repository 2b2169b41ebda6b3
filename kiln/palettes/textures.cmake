# The Textures palette.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_document kiln_paint kiln_ui kiln_resources)
