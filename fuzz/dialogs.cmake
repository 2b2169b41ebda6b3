# Readers of outside bytes in kiln's dialogs.
project_fuzz_target(curve_list SOURCES curve_list_fuzz.cpp DEPS kiln_dialogs kiln_app)
project_fuzz_seed_writer(dialogs SOURCES seeds/dialogs_seeds.cpp DEPS kiln_dialogs kiln_app)
