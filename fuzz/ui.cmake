# Readers of outside bytes in kiln's UI toolkit.
project_fuzz_target(curve_list SOURCES curve_list_fuzz.cpp DEPS kiln_ui kiln_app)
project_fuzz_seed_writer(ui SOURCES seeds/ui_seeds.cpp DEPS kiln_ui kiln_app)
