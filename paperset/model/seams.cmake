# Tests of where the drawables and the projects meet.
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/model_seams_test.cpp)
