// PackBits, the run-length packing of Macintosh rows (PICT and Photoshop files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Unpacks one packed row of inSize bytes into exactly outSize bytes, the counts being of units
// of `unit` bytes (1, or 2 for the word packing of 16-bit PICT pixels). False when the packed
// bytes run out first or would write past the row; out is never written beyond outSize.
bool UnpackBitsRow(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                   std::size_t outSize, std::size_t unit = 1);
// Appends the packing of one row to out.
void PackBitsRow(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out);
