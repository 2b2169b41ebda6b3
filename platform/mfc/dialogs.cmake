# Dialogs, data exchange, the control classes and the common-dialog classes.
foreach(source
    dialog_dialog.cpp dialog_data_exchange.cpp dialog_property_sheet.cpp control_classes.cpp
    control_bitmap_button.cpp commdlg_dialogs.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
