# The TWAIN source manager: the frames a SANE device sends, turned into the transfer's layout.
if(COMMAND project_fuzz_target)
  project_fuzz_target(twain_sane_frames SOURCES twain_sane_frames_fuzz.cpp DEPS win32_twain)
endif()
