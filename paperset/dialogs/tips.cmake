# The quick-tips dialog (the About picture) and the framed picture button.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/quick_tips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_button.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/quick_tips_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/picture_button_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
