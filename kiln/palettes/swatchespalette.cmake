# The Swatches palette: the swatch grid, its palette files and the indexed documents' tables.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/swatches_palette.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_document kiln_formats kiln_ui
     kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/swatches_palette_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
