# The readers of the prepress formats, and the program that writes their seeds with kiln's own
# writers.
foreach(_reader gif psd pict scitex)
  project_fuzz_target(${_reader}_reader SOURCES ${_reader}_reader_fuzz.cpp DEPS kiln_formats kiln_app)
endforeach()
project_fuzz_seed_writer(prepress SOURCES seeds/prepress_seeds.cpp DEPS kiln_formats kiln_app)
