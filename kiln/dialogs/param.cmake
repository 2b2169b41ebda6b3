# The parameter dialog of the built-in filters and adjustments, Selective Color and Channel
# Options, and the objects' modified flags the previewing dialogs give back on Cancel.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/parameter_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selective_color_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_options_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_modified_flags.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_color kiln_operations kiln_kernels
     kiln_document kiln_ui kiln_palettes)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/parameter_dialogs_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_document kiln_kernels kiln_operations kiln_testing_ui)
