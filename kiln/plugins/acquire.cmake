# The acquire modules (".8BA"): the scan, the File > Acquire items, the run of a module and the
# row storage that the TWAIN acquisition shares.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/acquire_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/acquire_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/acquire_scan.cpp)
list(APPEND FOLDER_DEPS win32 kiln_resources kiln_foundation kiln_color kiln_tiles
     kiln_operations kiln_document kiln_ui)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/acquire_list_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)

# The test modules: one source, one kind a module (acquire_module_log.h).
set(_acquire_module ${CMAKE_CURRENT_LIST_DIR}/tests/modules/acquire_module.cpp)
foreach(_kind grey rgb cmyk bitmap indexed narrow again error empty zero_size negative_size
        wide_rect bad_planes short_rows no_name prepare_stop start_error deep advance user_stop)
  string(TOUPPER ${_kind} _upper)
  kiln_test_module(acquire_${_kind} SUFFIX .8BA FOLDER acquire SOURCES ${_acquire_module}
                   DEFINITIONS ACQ_KIND=ACQ_${_upper})
endforeach()
kiln_test_module(acquire_named_entry SUFFIX .8BA FOLDER acquire SOURCES ${_acquire_module}
                 DEFINITIONS ACQ_KIND=ACQ_NAMED_ENTRY ACQ_EXPORTS=1)
kiln_test_module(acquire_legacy SUFFIX .8BA FOLDER acquire SOURCES ${_acquire_module}
                 DEFINITIONS ACQ_KIND=ACQ_LEGACY ACQ_EXPORTS=2)
# More modules than the menu takes, the last in a sub-folder.
foreach(_index RANGE 1 11)
  set(_folder acquire-many)
  if(_index EQUAL 11)
    set(_folder acquire-many/deeper)
  endif()
  kiln_test_module(acquire_many_${_index} SUFFIX .8BA FOLDER ${_folder} SOURCES ${_acquire_module}
                   DEFINITIONS ACQ_KIND=ACQ_MANY ACQ_INDEX=${_index})
endforeach()
