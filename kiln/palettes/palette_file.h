// The palette file (".pal", file type 17) and "Palette.pal", the Swatches palette's own file in
// the resource folder's "kcb" sub-folder. Big-endian 16-bit values: the version 1, the record
// count, then 10-byte records of colour space (0 = RGB), red, green and blue (each the 8-bit
// value in both bytes) and a 0.
#pragma once

#include <string>

class CColorList;

constexpr int PALETTE_FILE_VERSION = 1;
constexpr int PALETTE_RECORD_BYTES = 10;
// The record count is 16-bit: a longer list cannot be written.
constexpr int PALETTE_MAX_COLORS = 65535;

// Reads a palette file from the open file's position and appends the colours of its RGB
// records (other colour spaces are skipped). 1 on success; 0 for a wrong version, a short
// header or records, or memory running out, and the list is left as it was.
int ReadPaletteFile(int file, CColorList& list);
// Writes the list as a palette file at the open file's position; 0 when a write fails, memory
// runs out or the list holds more than PALETTE_MAX_COLORS colours (then nothing is written).
int WritePaletteFile(int file, const CColorList& list);

// The same on a path. The save goes through a temporary beside the file, so a failed save keeps
// the previous file whole; a list too long for the file is refused before the file is touched.
int LoadPaletteFile(const char* path, CColorList& list);
int SavePaletteFile(const char* path, const CColorList& list);

// The path of "Palette.pal" in the resource folder's "kcb" sub-folder.
std::string GetSwatchesFilePath();
// The start-up swatches: "Palette.pal" appended to the list, or the default swatches when it
// cannot be read. 0 only when memory runs out for the defaults.
int LoadSwatches(CColorList& list);
// Writes the list to "Palette.pal"; 0 on failure.
int SaveSwatches(const CColorList& list);
