# The conversion of a composition into the Kiln work mode over LRG source files, and back.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/work_modes.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/work_modes_test.cpp)
