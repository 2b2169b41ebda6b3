# Printing: the print dialogs, the application's printer, the view's print loop and print
# preview.
foreach(source print_dialog.cpp print_app.cpp print_view.cpp preview_dc.cpp preview_view.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
foreach(source print_dialog_test.cpp print_preview_dc_test.cpp print_view_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
