# The multiple-document interface: the "MDICLIENT" window, DefFrameProcA, DefMDIChildProcA and
# the Select Window list.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/mdi_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdi_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdi_windows_dialog.cpp)
list(APPEND FOLDER_DEPS win32_headers win32_kernel win32_gdi win32_host)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/mdi_client_test.cpp
  # A program shell built on frames, documents, the loop filters and the thread timer.
  ${CMAKE_CURRENT_LIST_DIR}/tests/shell_scenario_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
