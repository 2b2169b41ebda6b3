// The red, green and blue of a swatch list's colours, to compare a list with values worked by
// hand, and three swatches with the palette file that holds them.
#pragma once

#include <array>
#include <vector>

#include "kiln/palettes/color_list.h"
#include "kiln/testing/files.h"

namespace palettes_test
{

using Rgb = std::array<int, 3>;

inline std::vector<Rgb> Colors(const CColorList& list)
{
    std::vector<Rgb> colors;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const CColor* c = list.GetColor(i);
        colors.push_back({c->m_values[0], c->m_values[1], c->m_values[2]});
    }
    return colors;
}

inline const std::vector<Rgb> kThree = {{255, 128, 0}, {1, 2, 3}, {254, 0, 171}};

// kThree as the palette writes it.
inline kiln_test::Bytes ThreeSwatchFile()
{
    return kiln_test::Bytes{
        0x00, 0x01, 0x00, 0x03,                                      // version 1, 3
        0x00, 0x00, 0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00,  // 255, 128, 0
        0x00, 0x00, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x00, 0x00,  // 1, 2, 3
        0x00, 0x00, 0xFE, 0xFE, 0x00, 0x00, 0xAB, 0xAB, 0x00, 0x00}; // 254, 0, 171
}

} // namespace palettes_test
