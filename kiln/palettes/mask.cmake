# The Mask palette: the colour-range settings of Select > Auto and the mask brush, and the
# fast-mask display's colour.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/mask_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/mask_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
