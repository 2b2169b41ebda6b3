# Compositing, colour adjustments and masks: blend modes and tile compositing, channel cursors
# and byte-row kernels, polygon masks, lookup-table sets, tone kernels and colour range.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/blend_modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_cursors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_range.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lut_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polygon_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tone_kernel_jobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tone_kernels.cpp)
list(APPEND FOLDER_DEPS kiln_tiles kiln_color kiln_foundation kiln_operations)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/blend_modes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/channel_cursors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_range_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/lut_set_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/polygon_scanner_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/tone_kernels_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_tiles)
