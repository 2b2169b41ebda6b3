# The readers of the prepress formats, one target each; their seeds come from the formats seed
# writer (seeds/formats_seeds.cpp).
foreach(_reader eps gif photocd psd pict scitex)
  project_fuzz_target(${_reader}_reader SOURCES ${_reader}_reader_fuzz.cpp DEPS kiln_formats kiln_app)
endforeach()
