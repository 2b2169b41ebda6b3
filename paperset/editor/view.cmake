# The application object and its start-up, the view's core, screen drawing and printing, and the
# main frame.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/paperset_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paperset_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc lead)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/app_view_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
