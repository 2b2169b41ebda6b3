# The painting engine's brush descriptor record (brush set files and object brush tables).
project_fuzz_target(brush_descriptor SOURCES brush_descriptor_fuzz.cpp DEPS fuzz_kiln_tiles kiln_paint)
project_fuzz_seed_writer(brush_descriptor SOURCES seeds/brush_descriptor_seeds.cpp DEPS kiln_paint)
