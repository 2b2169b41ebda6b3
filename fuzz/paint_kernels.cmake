# The painting kernels over stored settings: the mask brush record of a journal.
project_fuzz_target(mask_brush SOURCES mask_brush_fuzz.cpp DEPS fuzz_kiln_tiles kiln_paint)
