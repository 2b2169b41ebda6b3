# Device contexts of printers: the page bitmap and capabilities of a device behind a memory DC.
list(APPEND FOLDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_dc.cpp)
