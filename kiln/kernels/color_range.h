// Colour-range selection: a mask value from each pixel's distance to the nearest of up to seven
// reference colours, scaled by a tolerance and a feather percentage.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CTile;

// The 62-byte record kept byte for byte in journals: seven colours of four little-endian uint16
// channels (bytes in the low halves), then int16 count, tolerance and feather percentage.
constexpr int COLOR_RANGE_RECORD_BYTES = 62;
constexpr int COLOR_RANGE_MAX_COLORS = 7;

struct ColorRangeRecord
{
    std::uint16_t m_colors[COLOR_RANGE_MAX_COLORS][4];
    std::int16_t m_count;
    std::int16_t m_tolerance;
    std::int16_t m_feather;

    // Reads the record's bytes; count, tolerance and feather come out bounded (count 0..7,
    // tolerance at least 1, feather 0..100), so a damaged record cannot reach outside its
    // colours or give values beyond a byte.
    static ColorRangeRecord Parse(const std::uint8_t* bytes);
    // The record's bytes as written.
    void Store(std::uint8_t* bytes) const;
};

// Each kernel overwrites the mask inside the valid rectangle (tile coordinates); the planes are
// locked by the caller, colour planes in channel order.
void ColorRangeKernelRgb(CTile* mask, CTile* const* planes, const std::uint8_t* record,
                         const CIntRect& validRect);
void ColorRangeKernelCmyk(CTile* mask, CTile* const* planes, const std::uint8_t* record,
                          const CIntRect& validRect);
void ColorRangeKernelGray(CTile* mask, CTile* const* planes, const std::uint8_t* record,
                          const CIntRect& validRect);
