list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_options_palette.cpp)
