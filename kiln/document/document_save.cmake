# A document's Save, Save As, Export and Revert.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/document_save.cpp)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/document_save_rules_test.cpp)
