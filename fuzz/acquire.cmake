# The blocks of pixels an acquire module hands over, stored into a new object.
project_fuzz_target(acquire_blocks SOURCES acquire_blocks_fuzz.cpp
  DEPS fuzz_kiln_tiles kiln_plugins kiln_document)
