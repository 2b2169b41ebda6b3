# The host's component services: the host classes and entries, the pixel and mask access over
# the level being filtered, the pixel-filter registration callback and the shut-down release of
# the plug-in lists.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/host_component_classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_component_handles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_component_pixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_component_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_component_shutdown.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles kiln_operations kiln_ui)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/host_component_test.cpp)
# The release of the plug-in lists frees the Effects command map of the filter menu.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/filter_menu.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/host_component_shutdown_test.cpp)
endif()
list(APPEND FOLDER_TEST_DEPS kiln_testing_ui)
