# Pictures other programs put on the system clipboard.
project_fuzz_target(packed_dib SOURCES packed_dib_fuzz.cpp DEPS kiln_document)
