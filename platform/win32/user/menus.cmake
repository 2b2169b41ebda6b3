# Menus and accelerators: the menu engine, menu bars and drop-downs, the menu loop, system menus,
# menu and accelerator resources.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/menu_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accel_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_startup.cpp
  # Windows of other instances of the program (FindWindowA, SendMessageA across processes).
  ${CMAKE_CURRENT_LIST_DIR}/ipc_windows.cpp)
list(APPEND FOLDER_DEPS win32_headers win32_kernel win32_gdi win32_host)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/menu_items_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/menu_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/menu_accel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/menu_track_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/menu_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ipc_windows_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
