# The window half: message maps and command routing, CWnd and its handle maps, CMenu, the window
# DCs and the thread's message loop.
foreach(source
    window_cmdtarget.cpp window_wnd.cpp window_wrappers.cpp window_layout.cpp window_menu.cpp
    window_dc.cpp window_thread.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
list(APPEND FOLDER_DEPS win32)
foreach(source window_messages_test.cpp window_cmdui_test.cpp window_reflect_test.cpp window_handles_test.cpp window_layout_test.cpp window_loop_test.cpp window_menu_test.cpp window_paint_test.cpp window_wrappers_test.cpp window_notify_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
list(APPEND FOLDER_TEST_DEPS win32_testing)

# Message-map entries refuse handlers of the wrong signature at compile time: each case must
# fail to compile, and the good one must compile (so that a failure means the check, not the
# setup).
if(PROJECT_TESTS)
  set(_signature_source ${CMAKE_CURRENT_LIST_DIR}/tests/window_signature_check.cpp)
  foreach(_case GOOD CREATE_RETURNS_VOID MOUSE_TAKES_INT_FLAGS COMMAND_TAKES_AN_ID
                UPDATE_TAKES_A_REFERENCE MESSAGE_RETURNS_VOID)
    add_test(NAME WindowMapSignature.${_case}
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -DSIGNATURE_${_case}
                     -I${CMAKE_CURRENT_LIST_DIR}/include
                     -I${PROJECT_SOURCE_DIR}/platform/win32/include ${_signature_source})
    set_tests_properties(WindowMapSignature.${_case} PROPERTIES LABELS platform-mfc)
    if(NOT _case STREQUAL "GOOD")
      set_tests_properties(WindowMapSignature.${_case} PROPERTIES WILL_FAIL TRUE)
    endif()
  endforeach()
endif()
