# The text tool: its dialog, the text objects it makes and the rasteriser of their tiles.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/text_raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_tool.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_tiles kiln_color kiln_ui kiln_foundation kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_raster_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_tool_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document kiln_testing_ui)
