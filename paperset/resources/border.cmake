# The pictures of the Border page's preset buttons.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/border_pictures.cpp)
list(APPEND FOLDER_DEPS win32)
