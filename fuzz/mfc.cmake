# Fuzz target of the Foundation Classes stand-in: archive reading.
if(COMMAND project_fuzz_target)
  project_fuzz_target(mfc_archive
    SOURCES mfc_archive_fuzz.cpp ${PROJECT_SOURCE_DIR}/platform/mfc/tests/test_classes.cpp
    DEPS mfc)
endif()
