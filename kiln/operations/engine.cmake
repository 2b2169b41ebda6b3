# The operation engine: the tile operation interface and job, the registry, the journal, the
# lookup-table store, filter-run records, compound operations, and the state, channel and
# neighbourhood operations.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/channel_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compound_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_run_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gathered_kernel_work.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup_table_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/neighbourhood_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operation_journal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operation_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operation_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tile_operation.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/compound_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/filter_run_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/journal_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/lookup_table_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/registry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/tile_job_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_tiles)
