// The mask brush's settings: the mask colours a painted pixel is measured against, the tolerance
// that scales the distance and the feather that turns it into a mask value. The mask palette
// fills them per stroke; operation 11 stores them in the object for replay.
#pragma once

#include <cstdint>

constexpr int MASK_BRUSH_SETTINGS_BYTES = 62;
constexpr int MASK_BRUSH_MAX_COLORS = 7;

// The 62-byte record, little-endian: 7 colours of 4 channel values (0-255 in the document's
// colour mode; RGB uses the first three, grey the first), then the number of colours in use,
// the tolerance and the feather (percent each).
struct CMaskBrushSettings
{
    std::uint16_t m_colors[MASK_BRUSH_MAX_COLORS][4];
    std::int16_t m_colorCount;
    std::int16_t m_tolerance;
    std::int16_t m_feather;

    // Every byte as stored: a record read and written again is the same record.
    static CMaskBrushSettings Read(const std::uint8_t* bytes);
    void Write(std::uint8_t* bytes) const;

    // The colours the kernels visit: the count bounded to 0..7, so a damaged record cannot
    // reach past its colours.
    int GetUsedColorCount() const;
};
