# Documents, document templates, frame windows, views and scroll views, the recent-file list
# and the application's file commands.
foreach(source
    docview_strings.cpp docview_document.cpp docview_template.cpp docview_app.cpp
    docview_recent.cpp frame_wnd.cpp view_view.cpp view_scroll.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
foreach(source
    docview_test_support.cpp docview_document_test.cpp docview_frame_test.cpp
    docview_recent_test.cpp docview_scroll_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
