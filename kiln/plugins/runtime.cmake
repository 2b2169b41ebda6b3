# The component run-time: its base objects, the Plix modules, registry and cache file. A library
# of this folder that nothing in the program starts; its tests and fuzz targets drive it.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/component_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_dictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plix_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plix_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plix_cache.cpp)
list(APPEND FOLDER_DEPS win32)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_pool_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_dictionary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/component_stream_test.cpp)
