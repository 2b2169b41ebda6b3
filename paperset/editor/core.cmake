# Editor units that need no window: the project type and paper source tables, guidelines and
# snapping, ruler geometry, the main frame's helpers, the view's layout numbers and the arrange
# commands. The view, the frame and the rulers call them with their own state.
foreach(source
    editor_profile.cpp project_tables.cpp view_scale.cpp guidelines.cpp snapping.cpp ruler_geometry.cpp
    frame_helpers.cpp cursors.cpp view_layout.cpp view_mouse.cpp view_settings.cpp
    arrange.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
list(APPEND FOLDER_DEPS paperset_model paperset_resources)
foreach(source
    editor_test_support.cpp project_tables_test.cpp guidelines_test.cpp snapping_test.cpp
    ruler_geometry_test.cpp frame_helpers_test.cpp view_layout_test.cpp view_mouse_test.cpp
    view_settings_test.cpp arrange_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
