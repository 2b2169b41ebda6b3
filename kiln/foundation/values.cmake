# Value types and containers: geometry, matrices, lists, sorting, point containers, bit
# matrices and colour values.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/base_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bit_matrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/int_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/matrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/named_value_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_containers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/real_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rect_node_pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sorting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stream_bounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/string_items.cpp)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_values_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/int_geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/matrix_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/point_containers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pointer_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/real_geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/sorting_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
