# Fuzz targets of the picture library: one for each reader.
if(COMMAND project_fuzz_target)
  foreach(format bmp tga pcx jpeg png tiff)
    project_fuzz_target(lead_${format} SOURCES lead_${format}_fuzz.cpp DEPS lead)
  endforeach()
endif()
