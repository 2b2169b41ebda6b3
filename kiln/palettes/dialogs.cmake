# The editor dialogs the palettes open, reached through the slot the start-up fills.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_dialogs.cpp)
list(APPEND FOLDER_DEPS kiln_foundation)
