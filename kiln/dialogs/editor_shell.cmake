# What the editor dialogs ask of the application: the document windows' live preview and
# lookup-table adjustments, and the modeless dialog's bracket.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/editor_dialog_shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette_dialog_answers.cpp)
list(APPEND FOLDER_DEPS win32 kiln_foundation kiln_document kiln_palettes)
