# Gradient.grd and Default.grd of the gradient folder: the starter gradients, written through
# the gradient set writer kiln reads them with.
kiln_resource_generator(gradient_set_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gradient_set_generator.cpp
  DEPS kiln_paint kiln_document kiln_app
  OUTPUTS gradient/Gradient.grd gradient/Default.grd)
if(TARGET test-kiln-paint)
  add_dependencies(test-kiln-paint gradient_set_generator-run)
endif()
