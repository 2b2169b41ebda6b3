# The Bezier path model: anchors, paths and path collections with their file record, the ".pth"
# file and the EPS clip text; the outlines mask records draw; the curve editor's nodes.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/path_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outline_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curve_node.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_tiles kiln_kernels)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/path_model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/outline_mask_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/curve_node_test.cpp)
