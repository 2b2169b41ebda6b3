# The developer commands of the view: Revert to Letter, the TrueType download options, Fix
# Databases, AutoTest and Make Stamps, with what runs around the Edit Paper Style and Add
# Template dialogs.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_developer.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources paperset_dialogs mfc lead)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/view_developer_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
