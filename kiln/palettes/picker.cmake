# The Picker palette: the colour the user composes, which is the Tools palette's foreground.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/picker_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/picker_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
