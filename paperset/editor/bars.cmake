# The main frame's tool bars, its bar switching and the two rulers.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/frame_bars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rulers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ruler_guide_target.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_dialogs paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_bars_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/rulers_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
