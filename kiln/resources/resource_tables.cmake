# The string table and the menu bar with its accelerators and command ids are written down in
# string_table.txt and command_table.txt; a generator of the build writes their id headers and
# C++ tables from them into KILN_GENERATED_DIR/kiln/resources.
set(KILN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${KILN_GENERATED_DIR}/kiln/resources)
add_library(kiln_resource_table_forms STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tables/resource_tables.cpp)
target_include_directories(kiln_resource_table_forms PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(kiln_resource_table_forms PRIVATE ${PROJECT_WARNINGS})
add_executable(resource_table_generator
  ${CMAKE_CURRENT_LIST_DIR}/tables/resource_table_generator.cpp)
target_compile_options(resource_table_generator PRIVATE ${PROJECT_WARNINGS})
target_link_libraries(resource_table_generator PRIVATE kiln_resource_table_forms)

# kiln_generated_resource_table(<strings|commands> <table.txt> <header> <source>)
# Writes the header and the source from the table at build time; the source joins the library.
function(kiln_generated_resource_table kind table header source)
  set(dir ${KILN_GENERATED_DIR}/kiln/resources)
  add_custom_command(
    OUTPUT ${dir}/${header} ${dir}/${source}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:resource_table_generator> ${kind} ${CMAKE_CURRENT_SOURCE_DIR}/${table}
            ${dir}/${header} ${dir}/${source} kiln/resources/${table}
    DEPENDS resource_table_generator ${CMAKE_CURRENT_SOURCE_DIR}/${table}
    COMMENT "Writing kiln/resources/${header} and ${source} from ${table}")
endfunction()
list(APPEND FOLDER_TEST_DEPS kiln_resource_table_forms)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/resource_tables_test.cpp)
