# The plug-in filter operation's record as a document's journal holds it.
project_fuzz_target(plugin_filter_record SOURCES plugin_filter_record_fuzz.cpp
  DEPS fuzz_kiln_tiles kiln_plugins)
