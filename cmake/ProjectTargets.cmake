# Shared target helpers. Every folder is one static library; its tests are one GoogleTest
# program labelled by the folder's path ('-' for '/').

set(PROJECT_WARNINGS -Wall -Wextra)
# g++ 12 at -O3 reports std::string concatenations as overlapping copies (a known false
# positive of that release); it would bury real warnings in Release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND PROJECT_WARNINGS -Wno-restrict)
endif()

# project_library(<target> SOURCES <files...> [DEPS <targets...>])
function(project_library target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY PROJECT_FOLDER_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY PROJECT_LIBRARY_DIR_${target} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  endif()
endfunction()

# The label of the folder that calls: kiln/tiles -> kiln-tiles.
function(project_folder_label out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/tests$" "" rel "${rel}")
  string(REPLACE "/" "-" label "${rel}")
  set(${out} ${label} PARENT_SCOPE)
endfunction()

# project_test(SOURCES <files...> DEPS <targets...> [POOL_TESTS <gtest patterns>])
# Called from a folder's CMakeLists.txt; the sources normally live in tests/.
# TEST_DATA_DIR names the folder's tests/data, TEST_BINARY_DIR a scratch folder for the program;
# each run also gets private XDG_CONFIG_HOME and TMPDIR folders (cmake/test_main.cpp).
# POOL_TESTS (patterns joined by ':', as --gtest_filter takes them) names the tests that run
# passes on the worker pool; they are labelled `pool` as well, and the ThreadSanitizer tree
# (PROJECT_TSAN) runs them.
function(project_test)
  if(NOT PROJECT_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "POOL_TESTS" "SOURCES;DEPS" ${ARGN})
  project_folder_label(label)
  set(target test-${label})
  add_executable(${target} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp)
  set_property(GLOBAL APPEND PROPERTY PROJECT_TEST_PROGRAMS ${target})
  set_property(GLOBAL PROPERTY PROJECT_TEST_DIR_${target} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest Threads::Threads)
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${label})
  file(MAKE_DIRECTORY ${scratch}/config)
  target_compile_definitions(${target} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    TEST_BINARY_DIR="${scratch}"
    PROJECT_BINARY_ROOT="${CMAKE_BINARY_DIR}")
  # gtest_discover_tests of this CMake flattens a list given in PROPERTIES: an ENVIRONMENT of two
  # entries kept only its first, and a second label would become a property of its own. The
  # discovered tests get their list-valued properties from a script of ours, run after
  # discovery, instead.
  set(common WORKING_DIRECTORY ${scratch} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
             PROPERTIES TIMEOUT 600)
  if(A_POOL_TESTS)
    gtest_discover_tests(${target} ${common} TEST_FILTER "-${A_POOL_TESTS}")
    gtest_discover_tests(${target} ${common} TEST_FILTER "${A_POOL_TESTS}"
                         TEST_LIST ${target}_POOL_TESTS)
    add_dependencies(pool-tests ${target})
  else()
    gtest_discover_tests(${target} ${common})
  endif()
  set(environment "WIN32_HOST=headless;XDG_CONFIG_HOME=${scratch}/config")
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${properties}
    "foreach(name IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${name}\" PROPERTIES LABELS \"${label}\"\n"
    "    ENVIRONMENT \"${environment}\" ENVIRONMENT_MODIFICATION \"DISPLAY=unset:\")\n"
    "endforeach()\n"
    "foreach(name IN LISTS ${target}_POOL_TESTS)\n"
    "  set_tests_properties(\"\${name}\" PROPERTIES LABELS \"${label};pool\"\n"
    "    ENVIRONMENT \"${environment}\" ENVIRONMENT_MODIFICATION \"DISPLAY=unset:\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
endfunction()

# project_benchmark(<name> SOURCES <files...> DEPS <targets...>)
function(project_benchmark name)
  if(NOT PROJECT_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # kiln's benchmarks are programs without a user interface: they install its batch services
  # (kiln/app/batch_services.h) before they start the engine.
  foreach(dep ${A_DEPS})
    if(dep MATCHES "^kiln_")
      list(APPEND A_DEPS kiln_app)
      break()
    endif()
  endforeach()
  add_executable(bench-${name} ${A_SOURCES})
  target_include_directories(bench-${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench-${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# Add every listed sub-folder that has a CMakeLists.txt yet.
macro(project_add_folders)
  foreach(folder ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endmacro()

# A folder shared by several owners: each owner keeps a <name>.cmake fragment in the folder
# that appends to FOLDER_SOURCES, FOLDER_TESTS, FOLDER_DEPS and FOLDER_TEST_DEPS, and to
# FOLDER_POOL_TESTS the gtest patterns of its tests that run passes on the worker pool. The
# folder's CMakeLists.txt calls project_fragment_library(<target>).
macro(project_fragment_library target)
  set(FOLDER_SOURCES)
  set(FOLDER_TESTS)
  set(FOLDER_DEPS)
  set(FOLDER_TEST_DEPS)
  set(FOLDER_POOL_TESTS)
  file(GLOB _fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _fragments)
  foreach(_fragment ${_fragments})
    include(${_fragment})
  endforeach()
  if(FOLDER_SOURCES)
    list(REMOVE_DUPLICATES FOLDER_DEPS)
    project_library(${target} SOURCES ${FOLDER_SOURCES} DEPS ${FOLDER_DEPS})
    if(FOLDER_TESTS)
      list(REMOVE_DUPLICATES FOLDER_TEST_DEPS)
      list(JOIN FOLDER_POOL_TESTS ":" _pool_tests)
      project_test(SOURCES ${FOLDER_TESTS} DEPS ${target} ${FOLDER_TEST_DEPS}
                   POOL_TESTS "${_pool_tests}")
    endif()
  endif()
endmacro()

# project_fuzz_target(<name> SOURCES <files...> [DEPS <targets...>])
# Called from a fragment fuzz/<area>.cmake. With PROJECT_FUZZ (clang) it builds the libFuzzer
# program fuzz-<name>; in a test build it links the same function to a plain driver and
# registers a test (label `fuzz`) that runs it over every file of fuzz/corpus/<name>/.
function(project_fuzz_target name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # A target that reaches kiln code runs with kiln's batch services.
  foreach(dep ${A_DEPS})
    if(dep MATCHES "^(fuzz_)?kiln_")
      list(APPEND A_SOURCES ${PROJECT_SOURCE_DIR}/fuzz/support/kiln_services.cpp)
      list(APPEND A_DEPS kiln_app)
      break()
    endif()
  endforeach()
  if(PROJECT_FUZZ)
    set(target fuzz-${name})
    add_executable(${target} ${A_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  elseif(PROJECT_TESTS)
    set(target fuzz-${name})
    add_executable(${target} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/driver/regression_main.cpp)
  else()
    return()
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # A target's reads are its checks: one whose value goes unused is one the optimiser drops.
  target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS} -Werror=unused-value)
  target_link_libraries(${target} PRIVATE ${A_DEPS} fuzz_support Threads::Threads)
  if(PROJECT_TESTS)
    set(scratch ${CMAKE_BINARY_DIR}/test-scratch/fuzz-${name})
    file(MAKE_DIRECTORY ${scratch})
    if(PROJECT_FUZZ)
      # -runs=0 only replays the given inputs; the driver's checks for a missing or empty
      # corpus belong to the test build.
      set(command ${target} -runs=0 ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    else()
      set(command ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    endif()
    add_test(NAME fuzz-${name} COMMAND ${command} WORKING_DIRECTORY ${scratch})
    set_tests_properties(fuzz-${name} PROPERTIES
      LABELS fuzz
      TIMEOUT 600
      ENVIRONMENT "WIN32_HOST=headless;TMPDIR=${scratch};XDG_CONFIG_HOME=${scratch}"
      ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
  endif()
endfunction()

# project_fuzz_seed_writer(<name> SOURCES <files...> DEPS <targets...>)
# A small program, built in test builds and run by hand as `fuzz-seeds-<name> fuzz/corpus`,
# that writes seed inputs with the project's own writers; its output is committed.
function(project_fuzz_seed_writer name)
  if(NOT PROJECT_TESTS OR PROJECT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz-seeds-${name} ${A_SOURCES})
  target_include_directories(fuzz-seeds-${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(fuzz-seeds-${name} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(fuzz-seeds-${name} PRIVATE ${A_DEPS} fuzz_support Threads::Threads)
endfunction()
