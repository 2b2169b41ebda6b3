# The object's compositing and mask methods: merges of another object and the mask recorders.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/object_compositing.cpp)
list(APPEND FOLDER_DEPS kiln_kernels)
