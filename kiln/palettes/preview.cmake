# The Preview palette: the screen grab under it, rendered with a dialog's settings.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_box.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles kiln_document kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/preview_box_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
