# The Text Effects sheet's Color Fill, Shadow and Background pages.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/effect_pages.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/effect_pages_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
