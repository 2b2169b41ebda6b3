# The string table mechanism and the rows of the document model's projects and databases.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/string_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_strings.cpp)
list(APPEND PAPERSET_STRING_TABLES PapersetProjectStrings)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/string_table_test.cpp)
