# Format > Text Effects: the property sheet on a clone of the first selected object.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_effects.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_dialogs paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/view_effects_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
