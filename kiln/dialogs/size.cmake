# The image size model, New Image, Resize Image, Palette Options and the object dialogs
# (Resize Object, New Object, Object Properties).
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/image_size_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/size_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_size_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_dialogs.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_operations kiln_document kiln_ui
     kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/image_size_model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/image_size_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
