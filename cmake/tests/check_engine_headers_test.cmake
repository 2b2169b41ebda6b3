cmake_minimum_required(VERSION 3.25)
# cmake -DCHECKER=<check_engine_headers.cmake> -DSCRATCH=<folder> -P check_engine_headers_test.cmake
# The engine header check on planted trees: headers of two folders that reach win32.h, directly
# or through another kiln header, fail with their chains; a folder that does not exist and a
# count of headers below what exists fail; the tree without those includes passes.
set(tree "${SCRATCH}/engine-headers")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/kiln/foundation/memory.h" "#pragma once\n#include <win32.h>\n")
file(WRITE "${tree}/kiln/foundation/values.h" "#pragma once\n#include <cstdint>\n")
file(WRITE "${tree}/kiln/tiles/tile.h" "#pragma once\n#include \"kiln/foundation/values.h\"\n")
file(WRITE "${tree}/kiln/tiles/level.h"
     "#pragma once\n#include \"kiln/tiles/tile.h\"\n#include \"kiln/foundation/memory.h\"\n")
file(WRITE "${tree}/kiln/document/sub/window.h" "#pragma once\n#include \"win32_gdi.h\"\n")
file(WRITE "${tree}/kiln/document/tests/fixture.h" "#pragma once\n#include <win32.h>\n")

set(failures 0)
function(run_check folders expected out_result out_err)
  set(args -DROOT=${tree} -DFOLDERS=${folders})
  if(NOT expected STREQUAL "")
    list(APPEND args -DEXPECTED=${expected})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_err} "${err}${out}" PARENT_SCOPE)
endfunction()
macro(expect_failure name folders expected pattern)
  run_check("${folders}" "${expected}" result err)
  if(result EQUAL 0)
    message(SEND_ERROR "${name}: the check passed a planted fault")
    math(EXPR failures "${failures} + 1")
  elseif(NOT err MATCHES "${pattern}")
    message(SEND_ERROR "${name}: expected '${pattern}' in:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

expect_failure("two folders" "tiles,document" "3"
               "kiln/tiles/level.h -> kiln/foundation/memory.h -> win32.h")
expect_failure("the second folder" "tiles,document" "3" "kiln/document/sub/window.h -> win32_gdi.h")
expect_failure("a missing folder" "tiles,kernels" "" "no folder kiln/kernels")

file(WRITE "${tree}/kiln/tiles/level.h" "#pragma once\n#include \"kiln/tiles/tile.h\"\n")
file(WRITE "${tree}/kiln/document/sub/window.h" "#pragma once\n")
run_check("tiles,document" "3" result err)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the check failed a clean tree:\n${err}")
  math(EXPR failures "${failures} + 1")
endif()
# A test header's platform include is the test's own business and is not counted.
expect_failure("fewer headers than exist" "tiles,document" "4" "checked 3 headers of the 4")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted trees judged wrongly")
endif()
