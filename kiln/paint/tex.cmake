# Thumbnails, textures and their set file, gradient sets and their files.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/thumbnail.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_kernels kiln_tiles kiln_foundation)
list(APPEND FOLDER_TEST_DEPS kiln_testing_tiles)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/thumbnail_test.cpp)
