# The brush set file (.brs) of the painting engine.
project_fuzz_target(brush_sets SOURCES brush_sets_fuzz.cpp DEPS fuzz_kiln_tiles kiln_paint)
project_fuzz_seed_writer(brush_sets SOURCES seeds/brush_set_seeds.cpp DEPS fuzz_kiln_tiles kiln_paint)
