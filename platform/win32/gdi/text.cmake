# Fonts and text: the font engine (fontconfig and FreeType) and the GDI text functions.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/font_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_output.cpp)
list(APPEND FOLDER_DEPS win32_headers win32_kernel Freetype::Freetype Fontconfig::Fontconfig)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_engine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/text_output_test.cpp)
