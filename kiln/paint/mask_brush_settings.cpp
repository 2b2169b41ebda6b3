#include "kiln/paint/mask_brush_settings.h"

#include <algorithm>

namespace
{

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WriteU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 255);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

CMaskBrushSettings CMaskBrushSettings::Read(const std::uint8_t* bytes)
{
    CMaskBrushSettings s{};
    for (int k = 0; k < MASK_BRUSH_MAX_COLORS; ++k)
        for (int c = 0; c < 4; ++c)
            s.m_colors[k][c] = ReadU16(bytes + k * 8 + c * 2);
    s.m_colorCount = static_cast<std::int16_t>(ReadU16(bytes + 56));
    s.m_tolerance = static_cast<std::int16_t>(ReadU16(bytes + 58));
    s.m_feather = static_cast<std::int16_t>(ReadU16(bytes + 60));
    return s;
}

void CMaskBrushSettings::Write(std::uint8_t* bytes) const
{
    for (int k = 0; k < MASK_BRUSH_MAX_COLORS; ++k)
        for (int c = 0; c < 4; ++c)
            WriteU16(bytes + k * 8 + c * 2, m_colors[k][c]);
    WriteU16(bytes + 56, static_cast<std::uint16_t>(m_colorCount));
    WriteU16(bytes + 58, static_cast<std::uint16_t>(m_tolerance));
    WriteU16(bytes + 60, static_cast<std::uint16_t>(m_feather));
}

int CMaskBrushSettings::GetUsedColorCount() const
{
    return std::clamp<int>(m_colorCount, 0, MASK_BRUSH_MAX_COLORS);
}
