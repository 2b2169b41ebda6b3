# The creation hook (WH_CBT) and deferred window positions; the sources live with the core.
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/hooks_test.cpp)
