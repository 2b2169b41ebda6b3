# The Textures palette.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_document kiln_paint kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/textures_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui kiln_paint kiln_document kiln_kernels kiln_operations)
