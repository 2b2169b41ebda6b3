# The string table: every text, settings-key name, file and folder name of kiln by id, written
# down in string_table.txt; the build writes string_ids.h and the table's rows from it.
kiln_generated_resource_table(strings string_table.txt string_ids.h string_rows.cpp)
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/string_table.cpp
     ${KILN_GENERATED_DIR}/kiln/resources/string_rows.cpp
     ${KILN_GENERATED_DIR}/kiln/resources/string_ids.h)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/string_table_test.cpp)
