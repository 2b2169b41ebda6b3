# The brush descriptor with its 268-byte record, the dynamics formulas and the program's random
# generator as painting draws from it.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/brush_descriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brush_dynamics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint_random.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_operations kiln_kernels)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/brush_descriptor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/brush_dynamics_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
