#include "kiln/kernels/color_range.h"

#include "kiln/color/color_modes.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <climits>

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

// Runs over the valid rectangle with distance(x, y offset into the planes) -> smallest
// distance to any reference colour.
template <int N, class Distance>
void RunColorRange(CTile* mask, CTile* const* planes, const std::uint8_t* bytes,
                   const CIntRect& validRect, Distance distance)
{
    const ColorRangeRecord record = ColorRangeRecord::Parse(bytes);
    const int left = std::max(0, validRect.left);
    const int top = std::max(0, validRect.top);
    const int right = std::min(TILE_SIZE, validRect.right);
    const int bottom = std::min(TILE_SIZE, validRect.bottom);
    if (right <= left || bottom <= top)
        return;
    const int width = right - left;
    const int t = record.m_tolerance;
    const int feather = record.m_feather;
    int references[COLOR_RANGE_MAX_COLORS][4];
    for (int i = 0; i < record.m_count; ++i)
        for (int c = 0; c < 4; ++c)
            references[i][c] = record.m_colors[i][c] & 255;

    std::uint8_t* m = mask->GetPixelPtr(left, top);
    const std::uint8_t* p[4] = {};
    for (int c = 0; c < N; ++c)
        p[c] = planes[c]->GetPixelPtr(left, top);
    for (int y = top; y < bottom; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int pixel[4] = {0, 0, 0, 0};
            for (int c = 0; c < N; ++c)
                pixel[c] = p[c][x];
            int d = INT_MAX;
            for (int i = 0; i < record.m_count; ++i)
                d = std::min(d, distance(references[i], pixel) * 50 / t);
            m[x] = static_cast<std::uint8_t>(d >= 255 ? 255 : feather * d / 100);
        }
        m += TILE_SIZE;
        for (int c = 0; c < N; ++c)
            p[c] += TILE_SIZE;
    }
}

} // namespace

ColorRangeRecord ColorRangeRecord::Parse(const std::uint8_t* bytes)
{
    ColorRangeRecord r{};
    for (int i = 0; i < COLOR_RANGE_MAX_COLORS; ++i)
        for (int c = 0; c < 4; ++c)
            r.m_colors[i][c] = ReadU16(bytes + i * 8 + c * 2);
    r.m_count = static_cast<std::int16_t>(
        std::clamp<int>(static_cast<std::int16_t>(ReadU16(bytes + 56)), 0, COLOR_RANGE_MAX_COLORS));
    int tolerance = static_cast<std::int16_t>(ReadU16(bytes + 58));
    r.m_tolerance = static_cast<std::int16_t>(tolerance < 1 ? 1 : tolerance);
    r.m_feather = static_cast<std::int16_t>(
        std::clamp<int>(static_cast<std::int16_t>(ReadU16(bytes + 60)), 0, 100));
    return r;
}

void ColorRangeRecord::Store(std::uint8_t* bytes) const
{
    for (int i = 0; i < COLOR_RANGE_MAX_COLORS; ++i)
        for (int c = 0; c < 4; ++c)
            WriteU16(bytes + i * 8 + c * 2, m_colors[i][c]);
    WriteU16(bytes + 56, static_cast<std::uint16_t>(m_count));
    WriteU16(bytes + 58, static_cast<std::uint16_t>(m_tolerance));
    WriteU16(bytes + 60, static_cast<std::uint16_t>(m_feather));
}

void ColorRangeKernelRgb(CTile* mask, CTile* const* planes, const std::uint8_t* record,
                         const CIntRect& validRect)
{
    RunColorRange<3>(mask, planes, record, validRect,
                     [](const int* r, const int* p)
                     { return ComputeRgbDistance(r[0], r[1], r[2], p[0], p[1], p[2]); });
}

void ColorRangeKernelCmyk(CTile* mask, CTile* const* planes, const std::uint8_t* record,
                          const CIntRect& validRect)
{
    RunColorRange<4>(mask, planes, record, validRect,
                     [](const int* r, const int* p) {
                         return ComputeCmykDistance(r[0], r[1], r[2], r[3], p[0], p[1], p[2], p[3]);
                     });
}

void ColorRangeKernelGray(CTile* mask, CTile* const* planes, const std::uint8_t* record,
                          const CIntRect& validRect)
{
    RunColorRange<1>(mask, planes, record, validRect,
                     [](const int* r, const int* p) { return ComputeGrayDistance(r[0], p[0]); });
}
