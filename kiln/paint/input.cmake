# The stroke sampler, the drawing tablet behind its pressure and the walk from samples to dabs.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stroke_dabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroke_palettes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroke_sampler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablet.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_foundation kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/stroke_dabs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/stroke_sampler_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/tablet_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
