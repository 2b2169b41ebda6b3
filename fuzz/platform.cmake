# Readers of outside bytes in the platform layer.
project_fuzz_target(private_profile SOURCES private_profile_fuzz.cpp DEPS win32)
project_fuzz_seed_writer(platform SOURCES seeds/platform_seeds.cpp DEPS win32)
