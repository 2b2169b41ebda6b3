# The painting engine's brush descriptor record (brush set files and object brush tables).
project_fuzz_target(brush_descriptor SOURCES brush_descriptor_fuzz.cpp DEPS fuzz_kiln_tiles kiln_paint)
project_fuzz_seed_writer(stroke_records SOURCES seeds/stroke_record_seeds.cpp DEPS kiln_paint)
# The stroke records of a journal as the stroke operations read them.
project_fuzz_target(stroke_operations SOURCES stroke_operations_fuzz.cpp DEPS fuzz_kiln_tiles kiln_operations)
