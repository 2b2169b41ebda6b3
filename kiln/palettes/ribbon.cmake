# The Ribbon: 24 picture buttons running application commands, docked at the top of the frame.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ribbon.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_ui kiln_resources)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/ribbon_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
