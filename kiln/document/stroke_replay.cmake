# Recorded strokes replayed by the image objects through the stroke operations.
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/stroke_replay_test.cpp)
