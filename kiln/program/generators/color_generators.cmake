# The colour data of the resource folder, made by the colour model's own builders: the
# separation key tables and ink set in kcb/, and a sample colour book in colors/.
kiln_resource_generator(color_separation_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/color_separation_generator.cpp
  DEPS kiln_color kiln_app
  OUTPUTS kcb/KilnCMY.kcb kcb/KilnRGB.kcb kcb/Default.inks)
kiln_resource_generator(color_book_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/color_book_generator.cpp
  DEPS kiln_color kiln_app
  OUTPUTS colors/KilnProcess.acf)
