// A small reader of Targa pictures for the resource image cache: uncompressed and run-length
// true-colour, grey and colour-mapped files of 8, 15, 16, 24 and 32 bits, either origin.
#pragma once

#include <cstddef>
#include <cstdint>

class CRgbaBitmap;

// The largest side a resource picture may have.
constexpr int MAX_TARGA_SIDE = 4096;

// A new picture the caller owns, or null when the bytes are not a Targa picture this reader
// takes (a malformed file never reads past the bytes given).
CRgbaBitmap* ReadTargaBytes(const std::uint8_t* bytes, std::size_t size);
// The same for a file; null when it cannot be read.
CRgbaBitmap* ReadTargaFile(const char* path);

// An uncompressed 32-bit top-down Targa of the picture, for the icon generator and the tests;
// false when the file cannot be written (it is written through a temporary file).
bool WriteTargaFile(const char* path, const CRgbaBitmap& picture);
