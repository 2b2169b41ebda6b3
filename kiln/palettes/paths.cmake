# The Paths palette and the commands it runs on the active document's paths.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/paths_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources kiln_document kiln_formats kiln_tools)
