# The Brushes palette, the tile grid it shares with the Textures palette, and the name entry the
# palettes ask names through.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/brushes_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tile_grid_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_entry.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_paint kiln_formats kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/brushes_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui kiln_paint)
