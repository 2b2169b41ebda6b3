# What every part of the plug-in hosting shares: the module interface, the folder walk and
# property-list reader, and the host service.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/buffer_procs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin_host.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_tiles kiln_operations kiln_kernels
     kiln_document kiln_ui)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/module_scan_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
