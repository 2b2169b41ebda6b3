# The levels file (.lvl) of the Levels dialog; its seeds come from the dialog's own writer.
project_fuzz_target(levels_file SOURCES levels_file_fuzz.cpp DEPS fuzz_kiln_tiles kiln_dialogs)
project_fuzz_seed_writer(levels SOURCES seeds/levels_seeds.cpp DEPS fuzz_kiln_tiles kiln_dialogs)
