# Where a TWAIN source's memory-transfer block lands in the image.
project_fuzz_target(twain_block SOURCES twain_block_fuzz.cpp DEPS kiln_plugins)
# The TWAIN source manager: the frames a SANE device sends, turned into the transfer's layout.
project_fuzz_target(twain_sane_frames SOURCES twain_sane_frames_fuzz.cpp DEPS win32_twain)
