# The main frame's status bar rows.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_strings.cpp)
list(APPEND PAPERSET_STRING_TABLES PapersetFrameStrings)
