# The readers of the outside image formats, one target each, and the program that writes their
# seeds with kiln's own writers.
foreach(_reader bmp targa png jpeg tiff)
  project_fuzz_target(${_reader}_reader SOURCES ${_reader}_reader_fuzz.cpp DEPS kiln_formats kiln_app)
endforeach()
project_fuzz_seed_writer(formats SOURCES seeds/formats_seeds.cpp DEPS kiln_formats kiln_app)
