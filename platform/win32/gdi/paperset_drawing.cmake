# Paths with glyph outlines, Bezier curves and Windows metafile playback (the letterhead
# designer's drawing).
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/glyph_outline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp)
list(APPEND FOLDER_DEPS win32_headers Freetype::Freetype)
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/metafile.cpp)
