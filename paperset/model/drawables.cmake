# Drawables: geometry and host, attribute records, the drawable base and its rendering,
# text, headlines, shapes, clipart and the selection tracker.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawable_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawable_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headline.cpp)
list(APPEND FOLDER_DEPS mfc)
if(TARGET lead)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/clipart.cpp)
  list(APPEND FOLDER_DEPS lead)
endif()
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_attributes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_drawable_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_render_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_headline_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_shapes_test.cpp)
if(TARGET lead)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/drawables_clipart_test.cpp)
endif()
