# Default.brs of the brushes folder: the starter brush sets, written through the brush set
# writer kiln reads them with.
kiln_resource_generator(brush_set_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/brush_set_generator.cpp
  DEPS kiln_paint kiln_tiles kiln_app
  OUTPUTS brushes/Default.brs)
# The tests that read the starter file or start the program with its resource folder.
foreach(test test-kiln-paint test-kiln-app)
  if(TARGET ${test})
    add_dependencies(${test} brush_set_generator-run)
  endif()
endforeach()
