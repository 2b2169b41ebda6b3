# Fuzz target of the Foundation Classes stand-in: recent-file entries from the profile.
if(COMMAND project_fuzz_target)
  project_fuzz_target(mfc_recent_files SOURCES mfc_recent_files_fuzz.cpp DEPS mfc)
endif()
