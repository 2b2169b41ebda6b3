# Default.brs of the brushes folder: the starter brush sets, written through the brush set
# writer kiln reads them with.
kiln_resource_generator(brush_set_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/brush_set_generator.cpp
  DEPS kiln_paint kiln_tiles kiln_app
  OUTPUTS brushes/Default.brs)
if(TARGET test-kiln-paint)
  add_dependencies(test-kiln-paint brush_set_generator-run)
endif()
