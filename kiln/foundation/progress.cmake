# Nested progress and the cancellation test; the window, key and mouse helpers.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_helpers.cpp)
list(APPEND FOLDER_DEPS win32 kiln_resources kiln_ui)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/progress_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/window_helpers_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
