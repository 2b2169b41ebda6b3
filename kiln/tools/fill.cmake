# The seed fill over objects of many tiles under a small tile budget.
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/seed_fill_tiles_test.cpp)
