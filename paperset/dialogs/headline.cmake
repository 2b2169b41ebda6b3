# The Shape Text and Headline Parameters pages with the headline preview and shape list.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headline_controls.cpp
     ${CMAKE_CURRENT_LIST_DIR}/headline_pages.cpp)
list(APPEND FOLDER_DEPS paperset_model paperset_resources mfc)
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/headline_controls_test.cpp
     ${CMAKE_CURRENT_LIST_DIR}/tests/headline_pages_test.cpp)
list(APPEND FOLDER_TEST_DEPS win32_testing)
