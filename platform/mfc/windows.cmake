# The window half: message maps and command routing, CWnd and its handle maps, CMenu, the window
# DCs and the thread's message loop.
foreach(source
    window_cmdtarget.cpp window_wnd.cpp window_wrappers.cpp window_layout.cpp window_menu.cpp
    window_dc.cpp window_thread.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
list(APPEND FOLDER_DEPS win32)
foreach(source window_messages_test.cpp window_cmdui_test.cpp window_reflect_test.cpp window_handles_test.cpp window_layout_test.cpp window_loop_test.cpp window_menu_test.cpp window_paint_test.cpp window_wrappers_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
list(APPEND FOLDER_TEST_DEPS win32_testing)
