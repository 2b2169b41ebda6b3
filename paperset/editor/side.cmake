# The side bars (clipart and paper) with their picture lists and tabs, the pop-out palettes and
# the navigator's floating frame.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/side_bars.cpp ${CMAKE_CURRENT_LIST_DIR}/preview_list_host.cpp)
list(APPEND FOLDER_DEPS paperset_dialogs paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/side_bars_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
