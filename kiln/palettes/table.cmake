# The palette table: the palettes' common place in the settings and the set the start made.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/placed_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette_table.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/palette_table_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
