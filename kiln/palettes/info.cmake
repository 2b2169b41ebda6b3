# The Info palette: the readout under the pointer, drag extent, angle and free swap.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/info_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/info_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
