# The stroke records of the journal (dab positions, live and generated dabs, the set-up,
# params, bounds and extent records) and the six operations that replay them.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stroke_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroke_records.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/stroke_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/stroke_records_test.cpp)
