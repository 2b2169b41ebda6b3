# The Personal Information and Template Name dialogs.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/personal_dialogs.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/personal_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
