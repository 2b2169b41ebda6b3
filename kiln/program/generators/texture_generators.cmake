# Texture.txr of the texture folder: the starter textures, computed and written through the
# texture set writer kiln reads them with.
kiln_resource_generator(texture_set_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/texture_set_generator.cpp
  DEPS kiln_paint kiln_tiles kiln_app
  OUTPUTS texture/Texture.txr)
if(TARGET test-kiln-paint)
  add_dependencies(test-kiln-paint texture_set_generator-run)
endif()
