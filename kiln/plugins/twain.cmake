# TWAIN acquisition: the source manager's commands, the event hook of the main loop and the
# buffered memory transfer into a new document.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/twain_acquire.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/twain_acquire_test.cpp)
