# The view's mouse and keyboard, and the guidelines drawn and dragged on the view.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_input.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/view_input_test.cpp)
