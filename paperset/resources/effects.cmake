# The pictures of the Text Effects pages' preset buttons.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/effect_pictures.cpp)
list(APPEND FOLDER_DEPS win32)
