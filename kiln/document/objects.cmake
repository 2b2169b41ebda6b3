# The image object with its levels, geometry and history, the brush table, the text block, the
# open-file registry and the path list.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/brush_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_history.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_file_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_block.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_color kiln_operations)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/brush_table_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/history_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_layer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/open_file_registry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_block_test.cpp)
# The engine's and the kernels' operations recorded into image objects and replayed through
# their levels: state, channel, neighbourhood, pixel, tone, mask and filter operations.
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/channel_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/filter_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/mask_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/neighbourhood_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pixel_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/state_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/tone_operations_test.cpp)
# Whole-level replays on one worker and on many.
list(APPEND FOLDER_POOL_TESTS "FilterOperationsTest.*" "TightBudgetFilterTest.*")
list(APPEND FOLDER_TEST_DEPS kiln_operations kiln_kernels)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document)
