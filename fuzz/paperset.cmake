# Fuzz targets of paperset's document model: project archives, the paper style and template
# databases and the ".dat" paper style exchange file.
if(COMMAND project_fuzz_target AND TARGET paperset_model)
  foreach(name project style_db template_db dat_import)
    project_fuzz_target(paperset_${name} SOURCES paperset_${name}_fuzz.cpp DEPS paperset_model)
  endforeach()
endif()
