# The document window's input apart from the window: stylus eraser, the object pop-up menu's
# items and routes, Shift+F4/F5 and the key state after a key.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/input_rules.cpp)
list(APPEND FOLDER_DEPS kiln_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/input_rules_test.cpp)
