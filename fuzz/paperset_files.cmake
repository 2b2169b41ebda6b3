# Fuzz targets of paperset's editor file commands: logo files opened as logo projects and
# inserted into a page.
if(COMMAND project_fuzz_target AND TARGET paperset_editor)
  project_fuzz_target(paperset_logo SOURCES paperset_logo_fuzz.cpp DEPS paperset_editor fuzz_support)
endif()
