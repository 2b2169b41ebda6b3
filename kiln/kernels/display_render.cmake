# The display renderers: a level's tiles drawn into the bands of the display buffer.
list(APPEND FOLDER_SOURCES display_render.cpp)
list(APPEND FOLDER_DEPS kiln_color kiln_foundation kiln_tiles)
list(APPEND FOLDER_TESTS tests/display_render_test.cpp)
list(APPEND FOLDER_TEST_DEPS kiln_testing_tiles)
list(APPEND FOLDER_POOL_TESTS "DisplayRenderPoolTest.*")
