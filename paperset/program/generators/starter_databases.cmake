# The starter paper style and template databases beside the program, the background
# pictures their styles name and the headline shapes' pictures, written at build time
# through the document model (their contents are ours; see
# paperset/resources/STARTER-DATABASES.md).
# Included once every folder exists: the generator stands above the model.
# A letterhead stock also has its envelope (.wm1) and card (.wm2) variant; a card stock is a
# sheet of cards (.wmf) and one card (.wm2).
set(starter_pictures notavail.wmf noenv.wmf nobcard.wmf nopaper.wmf)
foreach(stock beaver1 larch1 south1 peace1 print1)
  list(APPEND starter_pictures backgrnd/${stock}.wmf backgrnd/${stock}.wm1 backgrnd/${stock}.wm2)
endforeach()
foreach(stock beaver3 larch2 south3)
  list(APPEND starter_pictures backgrnd/${stock}.wmf backgrnd/${stock}.wm2)
endforeach()
foreach(stock beaver2 south2 peace2 print2 print3)
  list(APPEND starter_pictures backgrnd/${stock}.wmf)
endforeach()
# The Shape Text page lists the headline shapes by these pictures, one per built-in row.
foreach(row RANGE 17)
  list(APPEND starter_pictures Head${row}.bmp)
endforeach()
paperset_resource_generator(starter_database_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/starter_database_generator.cpp
          ${CMAKE_CURRENT_LIST_DIR}/starter_pictures.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headline_pictures.cpp
  DEPS paperset_model
  OUTPUTS beaver.sty larchmere.sty southw.sty peacetr.sty printabl.sty
          Ppsetry.tpl Buscards.tpl Signs.tpl Certifs.tpl Logos.tpl WebSites.tpl
          ${starter_pictures})
# The model's tests read the starter databases and pictures back.
if(TARGET test-paperset-model)
  add_dependencies(test-paperset-model starter_database_generator-run)
endif()
