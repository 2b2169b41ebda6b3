# The counted GDI wrappers and their live counts.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_wrappers.cpp)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/gdi_wrappers_test.cpp)
