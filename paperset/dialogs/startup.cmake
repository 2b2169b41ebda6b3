# The start-up chooser, its picture buttons and the picture painter.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/startup_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_button.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc lead)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/startup_dialog_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
