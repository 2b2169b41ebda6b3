# The application shell's menu bar, accelerators and dialog templates.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_resources.cpp)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/shell_resources_test.cpp)
