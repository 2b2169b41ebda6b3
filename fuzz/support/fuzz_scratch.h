// A private scratch folder for fuzz targets that must touch files (profile files, the settings
// store). The first call makes it under $TMPDIR and points TMPDIR and XDG_CONFIG_HOME into it,
// so nothing a target writes lands outside; it is removed when the process exits.
#pragma once

#include <string>

namespace fuzz {

const std::string& ScratchFolder();

// Writes bytes to a file of that name in the scratch folder and returns its full path.
std::string WriteScratchFile(const char* name, const void* data, size_t size);

}  // namespace fuzz
