# The composition of a document (its objects, composite image, named paths and selection), the
# outline mask recorders and the PXD document file.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/composition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_arrange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_copies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_indexed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_copies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_estimates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_tile_passes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outline_masks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pxd_file.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_color kiln_operations kiln_kernels)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_arrange_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_copies_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_indexed_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_render_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_selection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/composition_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_copies_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_estimates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pxd_file_test.cpp)
# Recomposited levels replay their objects on the worker pool.
list(APPEND FOLDER_POOL_TESTS "RenderTest.*")
