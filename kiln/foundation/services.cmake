# Platform services: counted memory, the file layer, the settings store, string-table texts and
# message boxes, units, number texts and paths, and the frame window the shell installs.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_boxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_slot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/string_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker_pool.cpp)
list(APPEND FOLDER_DEPS win32 kiln_resources Threads::Threads)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/file_layer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/file_messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/memory_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/message_boxes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/paths_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/string_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/units_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/worker_pool_test.cpp)
list(APPEND FOLDER_POOL_TESTS "WorkerPoolTest.*")
list(APPEND FOLDER_TEST_DEPS kiln_testing)
