# The texture set file (.txr) of the painting engine, and the seed writer of it and of the
# gradient set file.
project_fuzz_target(textures SOURCES textures_fuzz.cpp DEPS fuzz_kiln_tiles kiln_paint)
project_fuzz_seed_writer(textures SOURCES seeds/texture_seeds.cpp DEPS fuzz_kiln_tiles kiln_paint)
