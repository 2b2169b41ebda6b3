# Dialogs, data exchange, the control classes and the common-dialog classes.
foreach(source
    dialog_dialog.cpp dialog_data_exchange.cpp dialog_property_sheet.cpp control_classes.cpp
    control_bitmap_button.cpp commdlg_dialogs.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
foreach(source dialog_exchange_test.cpp dialog_controls_test.cpp dialog_sheet_test.cpp
    dialog_commdlg_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
# The initial data of a dialog's list and combo boxes.
list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/dialog_init_test.cpp)
