# The file-type table, the read and write dispatchers with their row sources, and the outside
# formats PNG, JPEG, TIFF, BMP and Targa on their libraries.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bmp_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/estimates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/targa_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tiff_codec.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_resources kiln_color kiln_tiles kiln_operations kiln_document
  PNG::PNG JPEG::JPEG TIFF::TIFF)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/codecs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/dispatch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/estimates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/file_types_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/outside_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/transparency_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_formats)
