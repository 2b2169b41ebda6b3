# Readers of outside bytes in the platform layer.
project_fuzz_target(private_profile SOURCES private_profile_fuzz.cpp DEPS win32)
project_fuzz_target(dib_header SOURCES dib_header_fuzz.cpp DEPS win32)
project_fuzz_target(bitmap_resource SOURCES bitmap_resource_fuzz.cpp DEPS win32)
project_fuzz_target(clipboard_picture SOURCES clipboard_picture_fuzz.cpp DEPS win32)
project_fuzz_target(uri_list SOURCES uri_list_fuzz.cpp DEPS win32)
project_fuzz_seed_writer(platform SOURCES seeds/platform_seeds.cpp DEPS win32)
