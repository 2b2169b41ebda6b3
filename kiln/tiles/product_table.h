// The product table shared by every blend of two bytes: built first at start-up, freed last. The
// current tile memory keeps it.
#pragma once

#include "kiln/tiles/tile_memory.h"

#include <cstdint>

// 256 x 256 bytes, entry [a * 256 + b] = a * b / 255 (integer division). A blend of two bytes by
// a weight w is T[(255 - w) * 256 + old] + T[w * 256 + new]. The table must have been built.
inline const std::uint8_t* ProductTable()
{
    return CTileMemory::CurrentProductTable();
}

// Builds the table in locked movable memory; 1 on success. A second call keeps the first table.
int BuildProductTable();
// Frees the table.
void FreeProductTable();

// T[a][b] of the table, for code that reads better with two indexes.
inline std::uint8_t ProductOf(int a, int b)
{
    return ProductTable()[(a << 8) | b];
}

// a * b / 255 for bytes, computed: the same byte as the table, in a form loops vectorise.
inline std::uint8_t ProductArith(unsigned a, unsigned b)
{
    // Every step fits 16 bits, which lets the vectoriser use 16-bit lanes.
    const std::uint16_t x = static_cast<std::uint16_t>(a * b);
    const std::uint16_t y = static_cast<std::uint16_t>(x + 1 + (x >> 8));
    return static_cast<std::uint8_t>(y >> 8);
}

// MixThroughMask computed without the table or branches: the same byte for every m.
inline std::uint8_t MixArith(unsigned oldValue, unsigned newValue, unsigned m)
{
    return static_cast<std::uint8_t>(ProductArith(255u - m, oldValue) + ProductArith(m, newValue));
}

// The blend of an old and a new byte by a mask or weight m: the new value for 255, the old one
// for 0, T[255 - m][old] + T[m][new] otherwise.
inline std::uint8_t MixThroughMask(int oldValue, int newValue, int m)
{
    if (m == 255)
        return static_cast<std::uint8_t>(newValue);
    if (m == 0)
        return static_cast<std::uint8_t>(oldValue);
    const std::uint8_t* table = ProductTable();
    return static_cast<std::uint8_t>(table[((255 - m) << 8) | oldValue] +
                                     table[(m << 8) | newValue]);
}
