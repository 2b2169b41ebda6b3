# The page dialogs of the multi-page projects and the file dialogs with their prompts.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/page_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/page_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/file_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
