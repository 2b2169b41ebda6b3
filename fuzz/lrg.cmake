# The LRG reader, and the program that writes its seeds with kiln's own LRG writer.
project_fuzz_target(lrg_reader SOURCES lrg_reader_fuzz.cpp DEPS kiln_formats fuzz_kiln_tiles)
project_fuzz_seed_writer(lrg SOURCES seeds/lrg_seeds.cpp DEPS kiln_formats fuzz_kiln_tiles)
