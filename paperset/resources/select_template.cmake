# The rows of the Select Template dialog.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_template_strings.cpp)
list(APPEND PAPERSET_STRING_TABLES PapersetSelectTemplateStrings)
list(APPEND FOLDER_DEPS win32)
