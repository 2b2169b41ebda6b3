# The tool dispatch of the document window's input: tool keys, nudges, zoom steps, brush-size
# keys, the click table by tool and modifiers and the Hand's clamped scroll.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tool_dispatch.cpp)
list(APPEND FOLDER_DEPS kiln_foundation)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/tool_dispatch_test.cpp)
