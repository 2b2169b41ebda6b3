# The curve files of the Curves dialog.
project_fuzz_target(curve_file SOURCES curve_file_fuzz.cpp DEPS kiln_dialogs kiln_app)
project_fuzz_seed_writer(curves SOURCES seeds/curves_seeds.cpp DEPS kiln_dialogs kiln_app)
