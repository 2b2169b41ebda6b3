# The prepress and Macintosh formats on our own coders: GIF, Photoshop 3.0, PICT, Scitex CT,
# EPS and DCS; the Photo CD reader.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/eps_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gif_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/packbits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/photocd_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pict_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psd_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scitex_format.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/eps_clip_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/eps_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/gif_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/packbits_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/photocd_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pict_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/psd_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/scitex_format_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_formats)
