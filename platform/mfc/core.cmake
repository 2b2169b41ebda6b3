# The non-window half: object model, strings, collections, files, the archive, the application
# profile and the GDI wrappers.
foreach(source
    core.cpp strings.cpp exceptions.cpp geometry.cpp collections.cpp files.cpp archive.cpp
    application.cpp gdi_objects.cpp device_context.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
list(APPEND FOLDER_DEPS win32)
foreach(source
    core_test.cpp strings_test.cpp geometry_test.cpp collections_test.cpp files_test.cpp
    archive_test.cpp archive_damage_test.cpp application_test.cpp gdi_test.cpp
    fuzz_seeds_test.cpp test_classes.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
list(APPEND FOLDER_TEST_DEPS win32_testing)
