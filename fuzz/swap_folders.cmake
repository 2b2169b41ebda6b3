# The mount table behind the Memory Preferences' swap folder lists.
project_fuzz_target(mount_table SOURCES mount_table_fuzz.cpp
                    ${PROJECT_SOURCE_DIR}/kiln/dialogs/swap_folders.cpp)
