# The operation classes that carry the image kernels into the replay (pixel callbacks, model,
# padded-tile, neighbourhood, distort, tone and channel-table operations), mode conversion and
# GCR/UCR, the mask operations and the 5 x 5 convolution, and their registrations.
list(APPEND FOLDER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/mask_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mode_conversion_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_callback_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tone_and_mask_registration.cpp)
list(APPEND FOLDER_DEPS kiln_foundation kiln_color kiln_tiles kiln_operations)
