# The colour picker pop-up that colour swatches open.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/color_picker.cpp)
list(APPEND FOLDER_DEPS paperset_model mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/color_picker_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
