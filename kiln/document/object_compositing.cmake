# The compositing of objects into levels (the pending maps, the passes that replay and
# composite the objects under a tile, the colour fill of new tiles) and the object's compositing
# and mask methods: merges of another object and the mask recorders.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/compositing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_compositing.cpp)
list(APPEND FOLDER_DEPS kiln_kernels)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/compositing_test.cpp)
list(APPEND FOLDER_POOL_TESTS "CompositingTest.*")
