# Readers of path files: the ".pth" record and the list forms PXD and LRG embed.
project_fuzz_target(path_file SOURCES path_file_fuzz.cpp DEPS kiln_document)
project_fuzz_seed_writer(paths SOURCES seeds/path_seeds.cpp DEPS kiln_document)
