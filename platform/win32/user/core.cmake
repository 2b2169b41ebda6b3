# Window manager core: windows, messages, painting, timers, input, frames and the test harness.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/wm_rects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_save_bits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_defproc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wm_harness.cpp)
list(APPEND FOLDER_DEPS win32_headers win32_kernel win32_gdi win32_host)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/paint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/input_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
# The scenario and MDI tests open message boxes and standard controls.
list(APPEND FOLDER_TEST_DEPS win32_dialogs)
project_test_links_above(test-platform-win32-user win32_dialogs)
