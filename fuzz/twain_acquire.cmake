# TWAIN acquisition: where a source's memory-transfer block lands in the image.
project_fuzz_target(twain_block SOURCES twain_block_fuzz.cpp DEPS kiln_plugins)
