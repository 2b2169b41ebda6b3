# Running filter modules: the filter host, operation 13 and the test modules they are tried on.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/filter_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin_filter_operation.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/filter_host_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/plugin_filter_operation_test.cpp)

set(_filter_module ${CMAKE_CURRENT_LIST_DIR}/tests/modules/filter_invert.cpp)
kiln_test_module(Invert SUFFIX .8BF FOLDER filter SOURCES ${_filter_module})
kiln_test_module(Cancel SUFFIX .8BF FOLDER filter SOURCES ${_filter_module}
  DEFINITIONS FILTER_MENU_NAME="Cancel..." FILTER_PARAMETERS_RESULT=1)
kiln_test_module(Failing SUFFIX .8BF FOLDER filter SOURCES ${_filter_module}
  DEFINITIONS FILTER_MENU_NAME="Failing" FILTER_PREPARE_RESULT=-30100)
kiln_test_module(WildRects SUFFIX .8BF FOLDER filter SOURCES ${_filter_module}
  DEFINITIONS FILTER_MENU_NAME="Wild Rects" FILTER_WILD_RECTS=1)
# A module with a dialog of its own, for a user's trial as well: its window functions are the
# loading program's, which exports them.
kiln_test_module(Tint SUFFIX .8BF FOLDER filter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/modules/filter_tint.cpp)
function(kiln_filter_test_exports)
  if(TARGET test-kiln-plugins)
    set_target_properties(test-kiln-plugins PROPERTIES ENABLE_EXPORTS ON)
  endif()
endfunction()
if(PROJECT_TESTS)
  cmake_language(DEFER CALL kiln_filter_test_exports)
endif()

# The application's tests run the Effects command with two of them.
function(kiln_filter_modules_for_app_tests)
  if(TARGET test-kiln-app)
    add_dependencies(test-kiln-app test-module-Invert test-module-Cancel)
  endif()
endfunction()
if(PROJECT_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kiln_filter_modules_for_app_tests)
endif()
