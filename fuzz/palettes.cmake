# The palette file (.pal) of the Swatches palette; its seeds are written by hand.
project_fuzz_target(palette_file SOURCES palette_file_fuzz.cpp DEPS fuzz_kiln_tiles kiln_palettes)
