cmake_minimum_required(VERSION 3.25)
# cmake -DCHECKER=<check_layers.cmake> -DSCRATCH=<folder> -P check_layers_test.cmake
# The layer check on planted graphs: a clean one passes; a cycle, a link upwards, an include
# upwards, a link across programs, a library outside the declared layers, members defined in a
# library other than the one declaring the class, a template defaulting to a class of a library
# above and a test program that links a folder above its own each fail with their message, in
# the platform, kiln and paperset alike.
set(head "group platform win32_kernel win32_user
group kiln kiln_foundation kiln_tiles kiln_document kiln_testing
group paperset paperset_resources paperset_model paperset_editor
below platform kiln
below platform paperset
support kiln_testing
allowed test-kiln-foundation kiln_document
library win32_kernel
library win32_user
library kiln_foundation
library kiln_tiles
library kiln_document
library paperset_resources
library paperset_model
library paperset_editor
link win32_user win32_kernel
include win32_user win32_kernel platform/win32/user/windows.cpp
link kiln_foundation win32_user
link kiln_tiles kiln_foundation
include kiln_document kiln_tiles kiln/document/a.cpp
link paperset_model win32_kernel
link paperset_model paperset_resources
include paperset_editor paperset_model paperset/editor/view.h
declares win32_user CWindowList
defines win32_user CWindowList platform/win32/user/windows.cpp
declares kiln_tiles CTiledImage
defines kiln_tiles CTiledImage kiln/tiles/tiled_image.cpp
declares kiln_foundation CShared
declares kiln_document CShared
defines kiln_document CShared kiln/document/shared.cpp
defines kiln_document doc_view kiln/document/view_texts.cpp
declares paperset_model CPage
defines paperset_model CPage paperset/model/page.cpp
declares paperset_editor CPageView
names kiln_document CTiledImage kiln/document/list.h
names kiln_foundation CShared kiln/foundation/shared.h
names paperset_editor CPage paperset/editor/view.h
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
  "cycle in paperset%link paperset_resources paperset_model%cycle: paperset_(resources|model) -> paperset_"
  "upward link%link kiln_foundation kiln_tiles%kiln_foundation links kiln_tiles, which is declared above it"
  "upward link in the platform%link win32_kernel win32_user%win32_kernel links win32_user, which is declared above it"
  "upward include%include kiln_tiles kiln_document kiln/tiles/b.h%kiln_tiles includes \\(kiln/tiles/b.h\\) kiln_document, which is declared above it"
  "upward include in the platform%include win32_kernel win32_user platform/win32/kernel/x11/heap.h%win32_kernel includes \\(platform/win32/kernel/x11/heap.h\\) win32_user, which is declared above it"
  "upward include in paperset%include paperset_model paperset_editor paperset/model/page.cpp%paperset_model includes \\(paperset/model/page.cpp\\) paperset_editor, which is declared above it"
  "platform reaching up%link win32_user kiln_foundation%win32_user links kiln_foundation of kiln, which is not below platform"
  "across programs%link paperset_model kiln_foundation%paperset_model links kiln_foundation of kiln, which is not below paperset"
  "outside the layers%link kiln_tiles kiln_stray%kiln_stray has no place in the declared layers"
  "members defined upward%defines kiln_document CTiledImage kiln/document/render.cpp%kiln_document defines members of CTiledImage \\(kiln/document/render.cpp\\), which kiln_tiles declares"
  "members defined downward%defines win32_kernel CWindowList platform/win32/kernel/list.cpp%win32_kernel defines members of CWindowList \\(platform/win32/kernel/list.cpp\\), which win32_user declares"
  "members defined in paperset%defines paperset_editor CPage paperset/editor/page_view.cpp%paperset_editor defines members of CPage \\(paperset/editor/page_view.cpp\\), which paperset_model declares"
  "template defaulting upward%names kiln_foundation CTiledImage kiln/foundation/list.h%kiln_foundation has a template defaulting to CTiledImage \\(kiln/foundation/list.h\\), which only kiln_tiles above it declares"
  "template defaulting upward in the platform%names win32_kernel CWindowList platform/win32/kernel/list.h%win32_kernel has a template defaulting to CWindowList \\(platform/win32/kernel/list.h\\), which only win32_user above it declares"
  "template defaulting upward in paperset%names paperset_model CPageView paperset/model/page.h%paperset_model has a template defaulting to CPageView \\(paperset/model/page.h\\), which only paperset_editor above it declares"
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

# The same check reading a planted tree: the graph names only folders and sources, and the check
# reads their includes, the headers of the folders and their sub-folders, and the members the
# sources define.
set(tree "${SCRATCH}/layer-tree")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/platform/win32/kernel/heap.cpp" "#include \"platform/win32/kernel/include/heap.h\"\n")
file(WRITE "${tree}/platform/win32/kernel/include/heap.h" "#pragma once\n")
file(WRITE "${tree}/platform/win32/user/windows.cpp"
     "#include \"platform/win32/kernel/include/heap.h\"\nint CWindowList::Count() const\n")
file(WRITE "${tree}/platform/win32/user/windows.h" "#pragma once\nclass CWindowList\n{\n};\n")
file(WRITE "${tree}/kiln/tiles/tiled_image.h" "#pragma once\nclass CTiledImage : public CBase\n{\n};\n")
file(WRITE "${tree}/kiln/tiles/tiled_image.cpp"
     "#include \"kiln/tiles/tiled_image.h\"\nCTiledImage::CTiledImage() {}\nint CTiledImage::s_count = 0;\n")
file(WRITE "${tree}/kiln/tiles/tests/fixture.h" "#pragma once\n#include \"kiln/kernels/render.h\"\n")
file(WRITE "${tree}/kiln/kernels/render.h"
     "#pragma once\nclass CTiledImage;\nstruct CRender;\ntemplate <class TImage = CTiledImage, int N = 4> TImage* Pick();\n")
file(WRITE "${tree}/kiln/kernels/render.cpp"
     "#include \"kiln/kernels/render.h\"\n#include \"kiln/tiles/tiled_image.h\"\nconst int WHOLE = CTiledImage::Count(2);\nnamespace_name::Helper(int x)\n")
file(WRITE "${tree}/paperset/model/page.cpp" "#include \"paperset/model/page.h\"\n")
file(WRITE "${tree}/paperset/model/page.h" "#pragma once\nstruct CPage\n{\n};\n")
file(WRITE "${tree}/paperset/editor/view.cpp" "#include \"paperset/model/page.h\"\n")
set(graph "${tree}/layer_graph.txt")
set(tree_graph "group platform win32_kernel win32_user
group kiln kiln_tiles kiln_kernels
group paperset paperset_model paperset_editor
below platform kiln
below platform paperset
library win32_kernel
folder win32_kernel platform/win32/kernel
source win32_kernel platform/win32/kernel/heap.cpp
library win32_user
link win32_user win32_kernel
folder win32_user platform/win32/user
source win32_user platform/win32/user/windows.cpp
library kiln_tiles
folder kiln_tiles kiln/tiles
source kiln_tiles kiln/tiles/tiled_image.cpp
library kiln_kernels
link kiln_kernels kiln_tiles
folder kiln_kernels kiln/kernels
source kiln_kernels kiln/kernels/render.cpp
library paperset_model
folder paperset_model paperset/model
source paperset_model paperset/model/page.cpp
library paperset_editor
link paperset_editor paperset_model
folder paperset_editor paperset/editor
source paperset_editor paperset/editor/view.cpp
")
function(check_tree name expected)
  file(WRITE "${graph}" "${tree_graph}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph} -DROOT=${tree} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the check failed the clean tree:\n${err}")
      set(failures_in_trees 1 PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${name}: the check passed a planted fault")
    set(failures_in_trees 1 PARENT_SCOPE)
  elseif(NOT err MATCHES "${expected}")
    message(SEND_ERROR "${name}: expected '${expected}' in:\n${err}")
    set(failures_in_trees 1 PARENT_SCOPE)
  endif()
endfunction()
set(failures_in_trees 0)
check_tree("clean tree" "")
# Each planted fault is taken out again before the next.
macro(plant name file text expected)
  file(READ "${tree}/${file}" _before)
  file(APPEND "${tree}/${file}" "${text}")
  check_tree("${name}" "${expected}")
  file(WRITE "${tree}/${file}" "${_before}")
endmacro()
plant("a member defined in another folder" kiln/kernels/render.cpp
      "int CTiledImage::RenderToDib(int zoom)\n"
      "kiln_kernels defines members of CTiledImage [(]kiln/kernels/render.cpp[)], which kiln_tiles declares")
plant("a nested class defined in another folder" kiln/kernels/render.cpp
      "struct CTiledImage::CTarget\n"
      "kiln_kernels defines members of CTiledImage")
plant("an upward include in a sub-folder's header" platform/win32/kernel/include/heap.h
      "#include \"platform/win32/user/windows.h\"\n"
      "win32_kernel includes [(]platform/win32/kernel/include/heap.h[)] win32_user, which is declared above it")
plant("an upward include in a header no source includes" kiln/tiles/tiled_image.h
      "#include \"kiln/kernels/render.h\"\n"
      "kiln_tiles includes [(]kiln/tiles/tiled_image.h[)] kiln_kernels, which is declared above it")
plant("an upward include in paperset" paperset/model/page.cpp
      "  #  include \"paperset/editor/view.h\"\n"
      "paperset_model includes [(]paperset/model/page.cpp[)] paperset_editor, which is declared above it")
plant("a member defined in the platform" platform/win32/kernel/heap.cpp
      "void CWindowList::Add(int window)\n"
      "win32_kernel defines members of CWindowList [(]platform/win32/kernel/heap.cpp[)], which win32_user declares")
plant("a member defined in paperset" paperset/editor/view.cpp
      "CPage::~CPage()\n"
      "paperset_editor defines members of CPage [(]paperset/editor/view.cpp[)], which paperset_model declares")
plant("a template defaulting upward" platform/win32/kernel/include/heap.h
      "template <class T, typename TList = CWindowList>\nTList* FirstList(T* owner);\n"
      "win32_kernel has a template defaulting to CWindowList [(]platform/win32/kernel/include/heap.h[)], which only win32_user above it declares")
if(failures_in_trees)
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted graphs or trees judged wrongly")
endif()
