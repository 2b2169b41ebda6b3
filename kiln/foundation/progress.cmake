# Nested progress and the cancellation test.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/progress.cpp)
list(APPEND FOLDER_DEPS win32 kiln_resources)
list(APPEND FOLDER_TEST_DEPS kiln_testing)
