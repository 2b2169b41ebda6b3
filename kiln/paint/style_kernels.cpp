#include "kiln/paint/style_kernels.h"

#include "kiln/color/color_conversion.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/dab_kernels.h"
#include "kiln/paint/paint_random.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cstdint>

namespace
{

inline std::uint8_t Product(const std::uint8_t* table, int a, int b)
{
    return table[(a << 8) | b];
}

inline std::uint8_t Mix(const std::uint8_t* table, int s, int value, int p)
{
    return static_cast<std::uint8_t>(Product(table, s, value) + Product(table, 255 - s, p));
}

// The program-wide 15-bit generator the brush dynamics draw from.
inline int DrawStyleRandom()
{
    return NextPaintRandom();
}

// The planes of the processed channels of both states, locked together.
struct CStylePlanes
{
    int m_count = 0;
    int m_channels[MAX_TILE_CHANNELS] = {};
    CTile* m_tiles[2 * MAX_TILE_CHANNELS] = {};

    CTile* Previous(int k) const { return m_tiles[k]; }
    CTile* Current(int k) const { return m_tiles[m_count + k]; }
    void Add(int channel) { m_channels[m_count++] = channel; }
    int Lock(CTileChannelSet* current, CTileChannelSet* previous)
    {
        // Previous planes first, then the current ones, in one list.
        CTile* previousTiles[MAX_TILE_CHANNELS];
        for (int k = 0; k < m_count; ++k)
        {
            previousTiles[k] = previous->GetPlane(m_channels[k]);
            m_tiles[m_count + k] = current->GetPlane(m_channels[k]);
        }
        for (int k = 0; k < m_count; ++k)
            m_tiles[k] = previousTiles[k];
        return LockTiles(m_tiles, 2 * m_count);
    }
    void Finish()
    {
        for (int k = 0; k < m_count; ++k)
            Current(k)->MarkDirty();
        UnlockTiles(m_tiles, 2 * m_count);
    }
};

void AddSelectedChannels(const CTileChannelSet* current, CStylePlanes* planes)
{
    const int n = std::min(current->GetChannelCount(), MAX_TILE_CHANNELS);
    for (int ch = 0; ch < n; ++ch)
        if (current->IsChannelSelected(ch))
            planes->Add(ch);
}

// Cyan, Magenta and Yellow all selected in a CMYK tile: those three alone, Black left alone.
bool UsesCmyRule(const CTileChannelSet* current)
{
    return current->GetColorMode() == COLOR_MODE_CMYK && current->GetChannelCount() >= 3 &&
           current->IsChannelSelected(0) && current->IsChannelSelected(1) &&
           current->IsChannelSelected(2);
}

void AddCmyRuleChannels(const CTileChannelSet* current, CStylePlanes* planes)
{
    if (UsesCmyRule(current))
    {
        for (int ch = 0; ch < 3; ++ch)
            planes->Add(ch);
        return;
    }
    AddSelectedChannels(current, planes);
}

// The colour planes of an RGB or CMYK tile whose colour channels are all selected; false when
// the style has nothing to do.
bool AddColorPlanes(const CTileChannelSet* current, CStylePlanes* planes)
{
    const int mode = current->GetColorMode();
    if (mode != COLOR_MODE_RGB && mode != COLOR_MODE_CMYK)
        return false;
    const int n = GetModeChannelCount(mode);
    if (current->GetChannelCount() < n || !current->AreColorChannelsSelected())
        return false;
    for (int ch = 0; ch < n; ++ch)
        planes->Add(ch);
    return true;
}

// The walk over the rectangle common to every style: pixel(x, y, strength) recomputes one
// pixel in every processed channel. Groups of four aligned columns are read together and
// skipped when all four are 0 or all four are 255; a pixel of coverage 0 is never touched.
template <class Pixel>
int WalkCoverage(CTileChannelSet* current, CStylePlanes& planes, CTileChannelSet* previous,
                 const CIntRect& area, std::uint8_t opacity, Pixel pixel)
{
    if (!current->EnsureCoveragePlane())
        return 1;
    CTile* coverage = current->GetCoveragePlane();
    if (coverage->IsSolidZero())
        return 1;
    const CIntRect rect = CIntRect::Intersect(area, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return 1;
    if (!coverage->Lock())
        return 0;
    if (!planes.Lock(current, previous))
    {
        coverage->Unlock();
        return 0;
    }

    int middleLeft = (rect.left + 3) & ~3;
    int middleRight = rect.right & ~3;
    if (middleRight <= middleLeft)
        middleLeft = middleRight = rect.right;
    auto single = [&](int x, int y, std::uint8_t* c)
    {
        if (*c == 0 || *c == COVERAGE_FULL_APPLIED)
            return;
        pixel(x, y, StyleStrength(opacity, *c));
        if (*c == COVERAGE_FULL_PENDING)
            *c = COVERAGE_FULL_APPLIED;
    };
    for (int y = rect.top; y < rect.bottom; ++y)
    {
        std::uint8_t* row = coverage->GetPixelPtr(0, y);
        for (int x = rect.left; x < middleLeft; ++x)
            single(x, y, row + x);
        for (int x = middleLeft; x < middleRight; x += 4)
        {
            std::uint8_t* c = row + x;
            const bool allZero = (c[0] | c[1] | c[2] | c[3]) == 0;
            const bool allApplied = (c[0] & c[1] & c[2] & c[3]) == COVERAGE_FULL_APPLIED;
            if (allZero || allApplied)
                continue;
            for (int k = 0; k < 4; ++k)
                if (c[k] != 0)
                    pixel(x + k, y, StyleStrength(opacity, c[k]));
            if (c[0] == COVERAGE_FULL_PENDING && c[1] == COVERAGE_FULL_PENDING &&
                c[2] == COVERAGE_FULL_PENDING && c[3] == COVERAGE_FULL_PENDING)
                c[0] = c[1] = c[2] = c[3] = COVERAGE_FULL_APPLIED;
        }
        for (int x = middleRight; x < rect.right; ++x)
            single(x, y, row + x);
    }

    planes.Finish();
    coverage->MarkDirty();
    coverage->Unlock();
    return 1;
}

// The pixel of every processed plane at (x, y): previous values in, current values out.
struct CPixelRef
{
    const CStylePlanes& m_planes;
    int m_x;
    int m_y;
    std::uint8_t Previous(int k) const { return m_planes.Previous(k)->GetPixel(m_x, m_y); }
    void Set(int k, std::uint8_t v) const { m_planes.Current(k)->SetPixel(m_x, m_y, v); }
};

// A table style (Shading, Contrast): one lookup per channel at row s.
int ApplyTableStyle(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                    std::uint8_t opacity, const CStylePlanes& chosen, int tableIndex)
{
    std::uint8_t* const* table = GetContrastTable(tableIndex);
    if (!table)
        return 0;
    CStylePlanes planes = chosen;
    return WalkCoverage(current, planes, previous, rect, opacity,
                        [&](int x, int y, int s)
                        {
                            const CPixelRef px{planes, x, y};
                            for (int k = 0; k < planes.m_count; ++k)
                                px.Set(k, table[s][px.Previous(k)]);
                        });
}

// The colour-model styles read and write a whole RGB or CMYK pixel through HLS or YIQ.
struct CColorPixel
{
    std::uint16_t m_v[4] = {0, 0, 0, 0};
};

void ToHls(bool cmyk, const CColorPixel& p, std::uint16_t* h, std::uint16_t* l, std::uint16_t* s)
{
    if (cmyk)
        CmykToHls(p.m_v[0], p.m_v[1], p.m_v[2], p.m_v[3], h, l, s);
    else
        RgbToHls(p.m_v[0], p.m_v[1], p.m_v[2], h, l, s);
}

CColorPixel FromHls(bool cmyk, std::uint16_t h, std::uint16_t l, std::uint16_t s)
{
    CColorPixel out;
    if (cmyk)
        HlsToCmyk(h, l, s, &out.m_v[0], &out.m_v[1], &out.m_v[2], &out.m_v[3]);
    else
        HlsToRgb(h, l, s, &out.m_v[0], &out.m_v[1], &out.m_v[2]);
    return out;
}

// An HLS style: change(l, s, strength) edits lightness and saturation in place.
template <class Change>
int ApplyHlsStyle(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                  std::uint8_t opacity, Change change)
{
    CStylePlanes planes;
    if (!AddColorPlanes(current, &planes))
        return 1;
    const bool cmyk = current->GetColorMode() == COLOR_MODE_CMYK;
    return WalkCoverage(current, planes, previous, rect, opacity,
                        [&](int x, int y, int s)
                        {
                            const CPixelRef px{planes, x, y};
                            CColorPixel in;
                            for (int k = 0; k < planes.m_count; ++k)
                                in.m_v[k] = px.Previous(k);
                            std::uint16_t h = 0;
                            std::uint16_t l = 0;
                            std::uint16_t sat = 0;
                            ToHls(cmyk, in, &h, &l, &sat);
                            change(&l, &sat, s);
                            const CColorPixel out = FromHls(cmyk, h, l, sat);
                            for (int k = 0; k < planes.m_count; ++k)
                                px.Set(k, static_cast<std::uint8_t>(out.m_v[k]));
                        });
}

// The first selected channel past the colour channels whose coverage bit is set.
int FindStyleTransparencyChannel(const CTileChannelSet* current)
{
    const int n = std::min(current->GetChannelCount(), MAX_TILE_CHANNELS);
    for (int ch = GetModeChannelCount(current->GetColorMode()); ch < n; ++ch)
        if (current->TestChannelBit0(ch) && current->IsChannelSelected(ch))
            return ch;
    return -1;
}

} // namespace

std::uint8_t StyleStrength(std::uint8_t opacity, std::uint8_t coverage)
{
    const int c = coverage == COVERAGE_FULL_PENDING ? 255 : coverage;
    return Product(ProductTable(), opacity, c);
}

int ApplyFastStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                       std::uint8_t opacity, const CColor& color, ColorMode colorMode,
                       std::uint8_t grey)
{
    const int mode = current->GetColorMode();
    CColor converted;
    ConvertColor(colorMode, color, mode, &converted);
    const bool allColor = current->AreColorChannelsSelected();
    const int colorChannels = GetModeChannelCount(mode);
    const int transparency = allColor ? FindStyleTransparencyChannel(current) : -1;

    CStylePlanes planes;
    AddSelectedChannels(current, &planes);
    std::uint8_t values[MAX_TILE_CHANNELS] = {};
    int transparencySlot = -1;
    for (int k = 0; k < planes.m_count; ++k)
    {
        const int ch = planes.m_channels[k];
        if (ch == transparency)
        {
            values[k] = 255;
            transparencySlot = k;
        }
        else
            values[k] = allColor && ch < colorChannels
                            ? static_cast<std::uint8_t>(converted.m_values[ch] & 255)
                            : grey;
    }
    const std::uint8_t* table = ProductTable();
    return WalkCoverage(current, planes, previous, rect, opacity,
                        [&](int x, int y, int s)
                        {
                            const CPixelRef px{planes, x, y};
                            if (transparencySlot < 0)
                            {
                                for (int k = 0; k < planes.m_count; ++k)
                                    px.Set(k, Mix(table, s, values[k], px.Previous(k)));
                                return;
                            }
                            const std::uint8_t a = px.Previous(transparencySlot);
                            for (int k = 0; k < planes.m_count; ++k)
                            {
                                if (k == transparencySlot)
                                    continue;
                                const std::uint8_t p = ReweightUnderTransparency(
                                    px.Previous(k), values[k], static_cast<std::uint8_t>(s), a);
                                px.Set(k, Mix(table, s, values[k], p));
                            }
                            px.Set(transparencySlot, Mix(table, s, 255, a));
                        });
}

int ApplyShadingStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                          std::uint8_t opacity, int dodge)
{
    CStylePlanes planes;
    AddCmyRuleChannels(current, &planes);
    // Ink runs the other way: lightening CMY takes the darkening table.
    const bool swap = UsesCmyRule(current);
    const bool lighten = (dodge != 0) != swap;
    return ApplyTableStyle(current, previous, rect, opacity, planes,
                           lighten ? CONTRAST_TABLE_DODGE : CONTRAST_TABLE_BURN);
}

int ApplyContrastStyleTile(CTileChannelSet* current, CTileChannelSet* previous,
                           const CIntRect& rect, std::uint8_t opacity, int increase)
{
    CStylePlanes planes;
    AddCmyRuleChannels(current, &planes);
    return ApplyTableStyle(current, previous, rect, opacity, planes,
                           increase ? CONTRAST_TABLE_INCREASE : CONTRAST_TABLE_DECREASE);
}

int ApplyNoiseStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                        std::uint8_t opacity, int level)
{
    CStylePlanes planes;
    AddSelectedChannels(current, &planes);
    return WalkCoverage(current, planes, previous, rect, opacity,
                        [&](int x, int y, int s)
                        {
                            const CPixelRef px{planes, x, y};
                            const int m = s >> (level + 1);
                            for (int k = 0; k < planes.m_count; ++k)
                            {
                                const int p = px.Previous(k);
                                if (m == 0)
                                {
                                    px.Set(k, static_cast<std::uint8_t>(p));
                                    continue;
                                }
                                const int v = p + DrawStyleRandom() % (2 * m) - m;
                                px.Set(k, static_cast<std::uint8_t>(std::clamp(v, 0, 255)));
                            }
                        });
}

int ApplyNoiseStyleTileHueProtected(CTileChannelSet* current, CTileChannelSet* previous,
                                    const CIntRect& rect, std::uint8_t opacity, int level)
{
    return ApplyHlsStyle(current, previous, rect, opacity,
                         [level](std::uint16_t* l, std::uint16_t*, int s)
                         {
                             const int m = s << (7 - level);
                             if (m == 0)
                                 return;
                             const int v = *l + DrawStyleRandom() % (2 * m) - m;
                             *l = static_cast<std::uint16_t>(std::clamp(v, 0, 65535));
                         });
}

int ApplySpongeStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                         std::uint8_t opacity, int saturate)
{
    return ApplyHlsStyle(current, previous, rect, opacity,
                         [saturate](std::uint16_t*, std::uint16_t* sat, int s)
                         {
                             const int m = s << 6;
                             if (m == 0 || *sat == 0)
                                 return;
                             const int v =
                                 saturate ? std::min(*sat + m, 65535) : std::max(*sat - m, 0);
                             *sat = static_cast<std::uint16_t>(v);
                         });
}

int ApplyTintStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                       std::uint8_t opacity, const CColor& color, ColorMode colorMode)
{
    CStylePlanes planes;
    if (!AddColorPlanes(current, &planes))
        return 1;
    const bool cmyk = current->GetColorMode() == COLOR_MODE_CMYK;
    CColor converted;
    ConvertColor(colorMode, color, current->GetColorMode(), &converted);
    const std::uint16_t* c = converted.m_values;
    std::uint16_t dabY = 0;
    std::uint16_t dabI = 0;
    std::uint16_t dabQ = 0;
    if (cmyk)
        CmykToYiq(c[0] & 255, c[1] & 255, c[2] & 255, c[3] & 255, &dabY, &dabI, &dabQ);
    else
        RgbToYiq(c[0] & 255, c[1] & 255, c[2] & 255, &dabY, &dabI, &dabQ);
    const std::uint8_t* table = ProductTable();
    return WalkCoverage(current, planes, previous, rect, opacity,
                        [&](int x, int y, int s)
                        {
                            const CPixelRef px{planes, x, y};
                            std::uint16_t p[4] = {0, 0, 0, 0};
                            for (int k = 0; k < planes.m_count; ++k)
                                p[k] = px.Previous(k);
                            std::uint16_t yy = 0;
                            std::uint16_t ii = 0;
                            std::uint16_t qq = 0;
                            std::uint16_t tinted[4] = {0, 0, 0, 0};
                            if (cmyk)
                            {
                                CmykToYiq(p[0], p[1], p[2], p[3], &yy, &ii, &qq);
                                YiqToCmyk(yy, dabI, dabQ, &tinted[0], &tinted[1], &tinted[2],
                                          &tinted[3]);
                            }
                            else
                            {
                                RgbToYiq(p[0], p[1], p[2], &yy, &ii, &qq);
                                YiqToRgb(yy, dabI, dabQ, &tinted[0], &tinted[1], &tinted[2]);
                            }
                            for (int k = 0; k < planes.m_count; ++k)
                                px.Set(k, Mix(table, s, tinted[k] & 255, p[k]));
                        });
}

int PackStyleColor(const CColor& color)
{
    return static_cast<int>((color.m_values[0] & 255u) | ((color.m_values[1] & 255u) << 8) |
                            ((color.m_values[2] & 255u) << 16) |
                            ((color.m_values[3] & 255u) << 24));
}

CColor UnpackStyleColor(int packed)
{
    const auto u = static_cast<std::uint32_t>(packed);
    return CColor(static_cast<int>(u & 255), static_cast<int>((u >> 8) & 255),
                  static_cast<int>((u >> 16) & 255), static_cast<int>(u >> 24));
}

int CBrushStyleKernels::ApplyStyle(int style, CTileChannelSet* current, CTileChannelSet* previous,
                                   const CIntRect& rect, const int* parameters)
{
    const auto opacity = static_cast<std::uint8_t>(parameters[0]);
    switch (style)
    {
    case 0:
        return ApplyNoiseStyleTileHueProtected(current, previous, rect, opacity, parameters[1]);
    case BRUSH_STYLE_FAST:
        return ApplyFastStyleTile(current, previous, rect, opacity, UnpackStyleColor(parameters[1]),
                                  parameters[2], static_cast<std::uint8_t>(parameters[3]));
    case BRUSH_STYLE_SHADING:
        return ApplyShadingStyleTile(current, previous, rect, opacity, parameters[1]);
    case BRUSH_STYLE_SPONGE:
        return ApplySpongeStyleTile(current, previous, rect, opacity, parameters[1]);
    case BRUSH_STYLE_NOISE:
        return ApplyNoiseStyleTile(current, previous, rect, opacity, parameters[1]);
    case BRUSH_STYLE_TINT:
        return ApplyTintStyleTile(current, previous, rect, opacity, UnpackStyleColor(parameters[1]),
                                  parameters[2]);
    case BRUSH_STYLE_CONTRAST:
        return ApplyContrastStyleTile(current, previous, rect, opacity, parameters[1]);
    default:
        return 1;
    }
}

CBrushStyleKernels* GetBrushStyleKernels()
{
    static CBrushStyleKernels kernels;
    return &kernels;
}
