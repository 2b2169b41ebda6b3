# The marquees, the lasso and the Line tool: target, combine mode, the marquee's constraints and
# the outline recorded into the target's selection mask.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/selection_tools.cpp)
list(APPEND FOLDER_DEPS kiln_document kiln_tiles kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/selection_tools_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_document)
