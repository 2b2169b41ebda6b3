# The gradient set file (.grd) of the painting engine; its seeds come from the textures' seed
# writer.
project_fuzz_target(gradients SOURCES gradients_fuzz.cpp DEPS fuzz_kiln_tiles kiln_paint)
