# The object tools' geometry: the Resize, Rotate and Skew steps, their outlines and readouts,
# the scale of a resize to a size and the commit of a finished transform.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/object_tools.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_color kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_tools_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document)
