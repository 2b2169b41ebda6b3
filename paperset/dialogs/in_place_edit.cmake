# The edit box the view lays over a text object for typing its text in place.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/in_place_edit.cpp)
list(APPEND FOLDER_DEPS paperset_model mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/in_place_edit_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
