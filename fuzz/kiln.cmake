# Readers of outside bytes in kiln.
project_fuzz_target(tile_stream SOURCES tile_stream_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(channel_set SOURCES channel_set_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(state_stack SOURCES state_stack_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(tiled_image_stream SOURCES tiled_image_stream_fuzz.cpp DEPS fuzz_kiln_tiles)

project_fuzz_target(journal SOURCES journal_fuzz.cpp DEPS fuzz_kiln_tiles kiln_operations)
project_fuzz_target(journal_replay SOURCES journal_replay_fuzz.cpp DEPS fuzz_kiln_engine)
project_fuzz_target(lookup_table_store SOURCES lookup_table_store_fuzz.cpp DEPS fuzz_kiln_tiles kiln_operations)
project_fuzz_target(filter_run_record SOURCES filter_run_record_fuzz.cpp DEPS fuzz_kiln_tiles kiln_operations)

project_fuzz_target(kcb SOURCES kcb_fuzz.cpp DEPS kiln_color)
project_fuzz_target(ink_set SOURCES ink_set_fuzz.cpp DEPS kiln_color)
project_fuzz_target(color_book SOURCES color_book_fuzz.cpp DEPS kiln_color win32)
project_fuzz_target(color_table SOURCES color_table_fuzz.cpp DEPS fuzz_kiln_tiles kiln_color)
project_fuzz_target(string_list SOURCES string_list_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(named_color_list SOURCES named_color_list_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(settings SOURCES settings_fuzz.cpp DEPS kiln_foundation kiln_resources win32)
project_fuzz_target(polygon_list SOURCES polygon_list_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(text_block SOURCES text_block_fuzz.cpp DEPS fuzz_kiln_engine)

project_fuzz_seed_writer(kiln SOURCES seeds/kiln_seeds.cpp DEPS fuzz_kiln_engine kiln_color kiln_resources win32)
