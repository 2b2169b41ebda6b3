# The start-up scan for filter modules and the Effects menu made of the filter registry.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/filter_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_menu.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/filter_scan_test.cpp)

set(_scan_modules ${CMAKE_CURRENT_LIST_DIR}/tests/modules)
kiln_test_module(scan_pipl SUFFIX .8BF FOLDER scan SOURCES ${_scan_modules}/scan_pipl.cpp)
kiln_test_module(scan_legacy SUFFIX .8BF FOLDER scan SOURCES ${_scan_modules}/scan_legacy.cpp)
kiln_test_module(scan_no_category SUFFIX .8BF FOLDER scan
  SOURCES ${_scan_modules}/scan_no_category.cpp)
kiln_test_module(scan_no_name SUFFIX .8BF FOLDER scan SOURCES ${_scan_modules}/scan_no_name.cpp)
kiln_test_module(scan_malformed SUFFIX .8BF FOLDER scan
  SOURCES ${_scan_modules}/scan_malformed.cpp)
kiln_test_module(scan_nested SUFFIX .8BF FOLDER scan/sub SOURCES ${_scan_modules}/scan_nested.cpp
  DEFINITIONS SCAN_CATEGORY="Nested" SCAN_NAME="Deep")
kiln_test_module(scan_hidden SUFFIX .8BF FOLDER scan/.hidden
  SOURCES ${_scan_modules}/scan_nested.cpp
  DEFINITIONS SCAN_CATEGORY="Hidden" SCAN_NAME="Ghost")
