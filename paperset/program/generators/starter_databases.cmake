# The starter paper style and template databases beside the program, written at build time
# through the document model (their contents are ours; see
# paperset/resources/STARTER-DATABASES.md).
# Included once every folder exists: the generator stands above the model.
paperset_resource_generator(starter_database_generator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/starter_database_generator.cpp
  DEPS paperset_model
  OUTPUTS beaver.sty larchmere.sty southw.sty peacetr.sty printabl.sty
          Ppsetry.tpl Buscards.tpl Signs.tpl Certifs.tpl Logos.tpl WebSites.tpl)
# The model's tests read the starter databases back.
if(TARGET test-paperset-model)
  add_dependencies(test-paperset-model starter_database_generator-run)
endif()
