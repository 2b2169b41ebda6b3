# The dab compositing kernels that live painting and stroke replay share, the mask brush
# settings, and the brush-style kernels with the level-wide style service.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dab_kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mask_brush_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style_kernels.cpp)
list(APPEND FOLDER_DEPS kiln_tiles kiln_color kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/dab_kernels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/style_kernels_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_tiles kiln_kernels)
