# Fuzz targets of paperset's editor helpers: the stored window placement and the paper item
# names that come from paper style databases.
if(COMMAND project_fuzz_target AND TARGET paperset_editor)
  project_fuzz_target(paperset_window_placement SOURCES paperset_window_placement_fuzz.cpp DEPS paperset_editor)
endif()
