# The component run-time: its base objects, the Plix modules, registry and cache file. A library
# of this folder that nothing in the program starts; its tests and fuzz targets drive it.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/component_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_dictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plix_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plix_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plix_cache.cpp)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_pool_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_dictionary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_stream_test.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_plix_test.cpp)

# The sample module the registry tests load, and one that lacks an entry point. The ids it
# shares with the run-time come from the test program, which exports its symbols to the modules
# it loads (a second copy in the module would be a second definition of each).
kiln_test_module(runtime_sample SUFFIX .p32 FOLDER runtime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/runtime_sample_module.cpp)
kiln_test_module(runtime_partial SUFFIX .P32 FOLDER runtime-partial
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/runtime_sample_module.cpp
  DEFINITIONS SAMPLE_WITHOUT_CLASS_INFO)
# The sanitizer's vptr check in a module wants type information that only the program has.
if(PROJECT_SANITIZE AND TARGET test-module-runtime_sample)
  target_compile_options(test-module-runtime_sample PRIVATE -fno-sanitize=vptr)
  target_compile_options(test-module-runtime_partial PRIVATE -fno-sanitize=vptr)
endif()
