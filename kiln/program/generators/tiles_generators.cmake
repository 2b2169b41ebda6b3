# Contrast.tbl of the brushes folder, computed by the contrast-table formulas of the tiled image
# memory.
kiln_resource_generator(contrast_table_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contrast_table_generator.cpp
  DEPS kiln_tiles kiln_app
  OUTPUTS brushes/Contrast.tbl)
