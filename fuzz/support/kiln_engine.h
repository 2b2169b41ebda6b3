// What kiln's fuzz targets share: a running tile memory with its swap file in the scratch
// folder, optionally the operation registry with the built-in operations, and the input bytes
// opened as a file-layer handle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Product table, unit colour lists, tile memory and level globals, once per process; stopped
// again at exit.
void StartTileEngine();
// The same plus the registry and compound table filled with the tone, mask, channel and filter
// operations and the compositing services, as an object's replay needs them.
void StartOperationEngine();

// The input as a file in the scratch folder, opened for reading at its start; close it with
// FileClose.
int OpenInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
