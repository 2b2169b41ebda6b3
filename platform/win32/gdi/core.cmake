# GDI drawing: surfaces, device contexts, objects, regions, bitmaps, blits and shapes.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/blits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shapes.cpp)
list(APPEND FOLDER_DEPS win32_headers $<TARGET_NAME_IF_EXISTS:win32_kernel> PNG::PNG)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/core_blits_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/core_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/core_regions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/core_shapes_test.cpp)
list(APPEND FOLDER_TEST_DEPS PNG::PNG)
