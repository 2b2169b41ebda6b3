# The component run-time's binary forms: the key table, the dictionary and the registry's cache
# file "OvoCacheWin32_32". One source, one reader per target.
project_fuzz_target(component_key_table SOURCES component_runtime_fuzz.cpp DEPS kiln_plugins)
project_fuzz_target(component_dictionary SOURCES component_runtime_fuzz.cpp DEPS kiln_plugins)
project_fuzz_target(plix_cache SOURCES component_runtime_fuzz.cpp DEPS kiln_plugins)
foreach(_target component_key_table component_dictionary)
  if(TARGET fuzz-${_target})
    string(TOUPPER ${_target} _define)
    string(REPLACE "COMPONENT_" "COMPONENT_FUZZ_" _define ${_define})
    target_compile_definitions(fuzz-${_target} PRIVATE ${_define})
  endif()
endforeach()
