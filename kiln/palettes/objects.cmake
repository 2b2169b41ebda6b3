# The Objects palette.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/objects_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources kiln_document kiln_paint kiln_tiles)
