# The application shell's menu bar, accelerators and dialog templates. The menu bar and the
# accelerators are written down in command_table.txt; the build writes command_ids.h and their
# tables from it.
kiln_generated_resource_table(commands command_table.txt command_ids.h command_rows.cpp)
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_resources.cpp
     ${KILN_GENERATED_DIR}/kiln/resources/command_rows.cpp
     ${KILN_GENERATED_DIR}/kiln/resources/command_ids.h)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/shell_resources_test.cpp)
