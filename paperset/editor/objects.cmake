# The view's object commands: group and ungroup, zoom, new objects and clipart drops, pages,
# paper styles, arrange and logo commands.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_objects.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
