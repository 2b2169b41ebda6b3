# The object transform engine: lazy transforms bound to an untransformed copy, the rewrite of
# recorded geometry, Untransform.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/object_transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_flips.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_operations)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/object_transform_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/object_flips_test.cpp)
