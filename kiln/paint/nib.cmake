# The brush nib with its coverage functions and scratch tiles, the dab cache, the recorded stroke
# replay and the nib services of the documents.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dab_coverage.cpp)
# brush_nib.cpp, dab_cache.cpp join once the brush descriptor is in.
list(APPEND FOLDER_DEPS kiln_document kiln_tiles kiln_color kiln_foundation)
