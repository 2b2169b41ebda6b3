# The crop frame: its handles, hit test, cursor and the drags that make and adjust it.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/crop_frame.cpp)
list(APPEND FOLDER_DEPS kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/crop_frame_test.cpp)
