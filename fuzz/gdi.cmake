# Fuzz targets of the GDI engine: metafile playback.
if(COMMAND project_fuzz_target)
  project_fuzz_target(gdi_wmf SOURCES gdi_wmf_fuzz.cpp DEPS win32)
endif()
