# Readers of outside bytes in kiln.
add_library(fuzz_kiln_tiles STATIC support/kiln_tile_engine.cpp)
target_link_libraries(fuzz_kiln_tiles PUBLIC fuzz_support kiln_tiles kiln_foundation)
target_compile_options(fuzz_kiln_tiles PRIVATE ${PROJECT_WARNINGS})

project_fuzz_target(tile_stream SOURCES tile_stream_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(channel_set SOURCES channel_set_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(state_stack SOURCES state_stack_fuzz.cpp DEPS fuzz_kiln_tiles)
project_fuzz_target(tiled_image_stream SOURCES tiled_image_stream_fuzz.cpp DEPS fuzz_kiln_tiles)

project_fuzz_seed_writer(kiln SOURCES seeds/kiln_seeds.cpp DEPS fuzz_kiln_tiles)
