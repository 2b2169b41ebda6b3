# The acquire modules (".8BA"): the scan, the File > Acquire items, the run of a module and the
# row storage that the TWAIN acquisition shares.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/acquire_list.cpp)
list(APPEND FOLDER_DEPS win32 kiln_resources kiln_foundation kiln_color kiln_tiles
     kiln_operations kiln_document kiln_ui)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/acquire_list_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
