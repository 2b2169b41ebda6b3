# The string table: every text, settings-key name, file and folder name of kiln by id.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/string_table.cpp)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/string_table_test.cpp)
