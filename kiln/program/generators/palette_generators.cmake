# Palette.pal of kcb/: the Swatches palette's starting colours, the generated HSB swatches,
# written through the palette file writer kiln reads them with.
kiln_resource_generator(palette_file_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_file_generator.cpp
  DEPS kiln_palettes kiln_app
  OUTPUTS kcb/Palette.pal)
if(TARGET test-kiln-palettes)
  add_dependencies(test-kiln-palettes palette_file_generator-run)
endif()
