# Fuzz target of the framework's printing: the printer records a printer DC is made from.
if(COMMAND project_fuzz_target)
  project_fuzz_target(mfc_printer_records SOURCES mfc_printer_records_fuzz.cpp DEPS mfc)
endif()
