# Fuzz target of the Foundation Classes stand-in: text read by dialog data exchange.
if(COMMAND project_fuzz_target)
  project_fuzz_target(mfc_ddx_text SOURCES mfc_ddx_text_fuzz.cpp DEPS mfc)
endif()
