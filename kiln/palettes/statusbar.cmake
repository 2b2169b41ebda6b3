# The status bar: document size, zoom, messages, tool help, the progress bar and the info window.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/status_bar.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_document kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/status_bar_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
