# The plug-in hosting's readers of module bytes.
project_fuzz_target(pipl_reader SOURCES pipl_reader_fuzz.cpp DEPS kiln_plugins)
