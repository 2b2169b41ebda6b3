# The colour table files (.ctb) of the Color Index Table dialog, read through the dialog's
# loader; its seeds are written in the dialog's own form.
project_fuzz_target(color_index_table SOURCES color_index_table_fuzz.cpp
  DEPS kiln_dialogs kiln_color)
