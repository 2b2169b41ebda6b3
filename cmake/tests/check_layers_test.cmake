cmake_minimum_required(VERSION 3.25)
# cmake -DCHECKER=<check_layers.cmake> -DSCRATCH=<folder> -P check_layers_test.cmake
# The layer check on planted graphs: a clean one passes; a cycle, a link upwards, an include
# upwards, a link across programs, a library outside the declared layers and a test program that
# links a folder above its own each fail with their message.
set(head "group platform win32_kernel win32_user
group kiln kiln_foundation kiln_tiles kiln_document kiln_testing
group paperset paperset_model
below platform kiln
below platform paperset
support kiln_testing
allowed test-kiln-foundation kiln_document
library win32_kernel
library win32_user
library kiln_foundation
library kiln_tiles
library kiln_document
library paperset_model
link win32_user win32_kernel
link kiln_foundation win32_user
link kiln_tiles kiln_foundation
include kiln_document kiln_tiles kiln/document/a.cpp
link paperset_model win32_kernel
test test-kiln-tiles kiln_tiles
reach test-kiln-tiles kiln_foundation
reach test-kiln-tiles kiln_testing
reach test-kiln-tiles win32_user
test test-kiln-foundation kiln_foundation
reach test-kiln-foundation kiln_document
")
set(cases
  "clean%%"
  "cycle%link kiln_foundation kiln_document%cycle: kiln_(foundation|tiles|document) -> kiln_"
  "upward link%link kiln_foundation kiln_tiles%kiln_foundation links kiln_tiles, which is declared above it"
  "upward include%include kiln_tiles kiln_document kiln/tiles/b.h%kiln_tiles includes \\(kiln/tiles/b.h\\) kiln_document, which is declared above it"
  "platform reaching up%link win32_user kiln_foundation%win32_user links kiln_foundation of kiln, which is not below platform"
  "across programs%link paperset_model kiln_foundation%paperset_model links kiln_foundation of kiln, which is not below paperset"
  "outside the layers%link kiln_tiles kiln_stray%kiln_stray has no place in the declared layers"
  "test linking up%reach test-kiln-tiles kiln_document%test-kiln-tiles links kiln_document, which is declared above kiln_tiles"
  "test linking another program%reach test-kiln-tiles paperset_model%test-kiln-tiles links paperset_model of paperset, which is not below kiln"
  "test of no folder%test test-stray -%test-stray tests no folder library")
set(failures 0)
foreach(c ${cases})
  string(REPLACE "%" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 extra)
  list(GET parts 2 expected)
  set(graph "${SCRATCH}/planted-${failures}-${name}.txt")
  string(REPLACE " " "_" graph "${graph}")
  file(WRITE "${graph}" "${head}${extra}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the check failed on a clean graph:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${name}: the check passed a planted fault")
    math(EXPR failures "${failures} + 1")
  elseif(NOT err MATCHES "${expected}")
    message(SEND_ERROR "${name}: expected '${expected}' in:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted graphs judged wrongly")
endif()
