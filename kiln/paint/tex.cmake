# Thumbnails, textures and their set file, gradient sets and their files.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/thumbnail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gradient_set.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_formats kiln_kernels kiln_color kiln_tiles kiln_foundation kiln_resources)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/thumbnail_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/texture_set_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/gradient_set_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/texture_object_test.cpp)
