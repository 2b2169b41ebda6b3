# The mean of an object's pixels under a dab, and the tests of recorded strokes against their
# replay.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/nib_sampling.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_tiles kiln_color kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/nib_sampling_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/stroke_replay_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_paint)
