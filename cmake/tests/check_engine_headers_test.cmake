cmake_minimum_required(VERSION 3.25)
# cmake -DCHECKER=<check_engine_headers.cmake> -DSCRATCH=<folder> -P check_engine_headers_test.cmake
# The engine header check on a planted tree: a header that reaches win32.h through another kiln
# header fails with the chain; the same tree without that include passes.
set(tree "${SCRATCH}/engine-headers")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/kiln/foundation/memory.h" "#pragma once\n#include <win32.h>\n")
file(WRITE "${tree}/kiln/foundation/values.h" "#pragma once\n#include <cstdint>\n")
file(WRITE "${tree}/kiln/tiles/tile.h" "#pragma once\n#include \"kiln/foundation/values.h\"\n")
file(WRITE "${tree}/kiln/tiles/level.h"
     "#pragma once\n#include \"kiln/tiles/tile.h\"\n#include \"kiln/foundation/memory.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DFOLDERS=tiles -P ${CHECKER}
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a header that reaches win32.h")
endif()
if(NOT err MATCHES "kiln/tiles/level.h -> kiln/foundation/memory.h -> win32.h")
  message(FATAL_ERROR "the chain is not named:\n${err}")
endif()
file(WRITE "${tree}/kiln/tiles/level.h" "#pragma once\n#include \"kiln/tiles/tile.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DFOLDERS=tiles -P ${CHECKER}
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed a clean tree:\n${err}")
endif()
