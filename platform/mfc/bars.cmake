# Control bars: tool bars, status bars, dialog bars, docking and the floating mini frames.
foreach(source
    bars_control.cpp bars_toolbar.cpp bars_status.cpp bars_dialog.cpp bars_docking.cpp
    bars_miniframe.cpp)
  list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
foreach(source
    bars_layout_test.cpp bars_docking_test.cpp)
  list(APPEND FOLDER_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/${source})
endforeach()
