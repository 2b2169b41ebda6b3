# Filters and fills: noise, blur, emboss and lens kernels, neighbourhood filters, distortion and
# colour filters, gradient shapes, gradient and colour fills.
list(APPEND FOLDER_SOURCES
  noise_blur.cpp
  neighbourhood_filters.cpp
  distortion_filters.cpp
  gradients.cpp
  fills.cpp
  builtin_filters.cpp
  filter_operations.cpp)
# The kernels read their jobs and the objects' lookup-table stores.
list(APPEND FOLDER_DEPS kiln_tiles kiln_color kiln_foundation kiln_operations kiln_resources)
list(APPEND FOLDER_TESTS
  tests/noise_blur_test.cpp
  tests/neighbourhood_filters_test.cpp
  tests/distortion_filters_test.cpp
  tests/gradients_fills_test.cpp
  tests/builtin_filters_test.cpp
  tests/fast_kernels_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_operations)
