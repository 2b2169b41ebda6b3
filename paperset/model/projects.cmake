# Projects, containers, selection, file names, colour names and the databases.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/container.cpp
  ${CMAKE_CURRENT_LIST_DIR}/group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filename.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paper_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paper_style_db.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_db.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paper_project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/business_card_project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fax_project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multi_project.cpp)
list(APPEND FOLDER_DEPS mfc paperset_resources)
list(APPEND FOLDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/projects_archive_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/projects_database_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/projects_container_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/projects_layout_test.cpp)
# The starter pictures and the headline shapes' pictures are read back through the clipart
# reader.
if(TARGET lead)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/projects_starter_pictures_test.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/tests/projects_headline_pictures_test.cpp)
endif()
