# The Border page with its preview, style list and colour combo.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/border_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/border_page.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/border_page_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
