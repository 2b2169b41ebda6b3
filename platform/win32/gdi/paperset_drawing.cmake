# Paths with glyph outlines, Bezier curves and Windows metafile playback (the letterhead
# designer's drawing).
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/glyph_outline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp)
list(APPEND FOLDER_DEPS win32_headers Freetype::Freetype)
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/metafile.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawing_modes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/metafile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/paths_test.cpp)
