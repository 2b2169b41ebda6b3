# Font measurement on the screen for palette and dialog layout.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_measure.cpp)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/font_measure_test.cpp)
