// The pictures of the headline shapes the Shape Text page lists: a word laid out in each
// built-in shape by the headline model itself, black on white, as an uncompressed 24-bit
// Windows bitmap named after its row (Head0.bmp, ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headline_pictures
{

constexpr int WIDTH = 160;
constexpr int HEIGHT = 64;

// The bitmap file of one built-in shape; empty when the shape drew nothing at all.
std::vector<uint8_t> ShapePicture(int row);

// Every built-in shape's picture, into the folder.
bool WriteShapePictures(const std::string& folder);

} // namespace headline_pictures
