# The colour swatch button of the text style bar and the property pages.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/swatch_button.cpp)
list(APPEND FOLDER_DEPS paperset_model mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/swatch_button_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
