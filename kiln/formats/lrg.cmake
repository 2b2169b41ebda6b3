# The LRG large-image format: header, writer with its reductions, the reader that opens files in
# place, and the conversion of any image file to LRG.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/document_lrg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lrg_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lrg_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lrg_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_into_level.cpp
  ${CMAKE_CURRENT_LIST_DIR}/relink_sources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_files.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles kiln_document ZLIB::ZLIB)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/lrg_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/relink_sources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/source_files_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_formats)
