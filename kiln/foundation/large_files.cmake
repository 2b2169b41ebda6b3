# Positions of the file layer past 4 GB, on sparse files.
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/large_file_test.cpp)
