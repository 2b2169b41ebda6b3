# A rectangle of an object written as an LRG file (the crop into a new object in the Kiln mode).
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/lrg_rect.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles kiln_document)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/lrg_rect_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_formats)
