# The Tools palette: tool buttons, the current colours and the mask-mode buttons.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_document kiln_paint kiln_tools kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/tools_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
