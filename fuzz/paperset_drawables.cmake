# Fuzz targets of paperset's drawables: clipart's placeable metafile reader and player.
if(COMMAND project_fuzz_target AND TARGET paperset_model)
  project_fuzz_target(paperset_clipart_wmf SOURCES paperset_clipart_wmf_fuzz.cpp DEPS paperset_model)
endif()
