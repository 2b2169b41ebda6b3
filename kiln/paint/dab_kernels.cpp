#include "kiln/paint/dab_kernels.h"

#include "kiln/color/color_modes.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{

inline std::uint8_t Product(const std::uint8_t* table, int a, int b)
{
    return table[(a << 8) | b];
}

inline std::uint8_t Move(const std::uint8_t* table, std::uint8_t old, std::uint8_t v,
                         std::uint8_t a, std::uint8_t b, bool ink)
{
    // The reference u is the old value darkened by the blackness; the pixel moves from its
    // own value by the share a of the distance between u and the paint value.
    const int u = ink ? Product(table, old, 255 - b) : Product(table, 255 - b, old) + b;
    if (v < u)
    {
        const int d = Product(table, u - v, a);
        return static_cast<std::uint8_t>(d >= old ? 0 : old - d);
    }
    const int d = Product(table, v - u, a);
    return static_cast<std::uint8_t>(std::min(255, old + d));
}

inline std::uint8_t Reweight(const std::uint8_t* table, std::uint8_t old, std::uint8_t v,
                             std::uint8_t a, std::uint8_t alpha)
{
    const int x = std::min<int>(a, 255 - alpha);
    const int s = x + alpha;
    const int w = s == 0 ? 0 : x * 255 / s;
    if (w == 255)
        return v;
    if (w > 0)
        return static_cast<std::uint8_t>(Product(table, w, v) + Product(table, 255 - w, old));
    return old;
}

constexpr bool IsMasked(DabVariant v)
{
    return v == DAB_VARIANT_MASKED_TEXTURED || v == DAB_VARIANT_MASKED_INV_TEXTURED ||
           v == DAB_VARIANT_MASKED;
}

constexpr bool IsTextured(DabVariant v)
{
    return v == DAB_VARIANT_MASKED_TEXTURED || v == DAB_VARIANT_MASKED_INV_TEXTURED ||
           v == DAB_VARIANT_TEXTURED || v == DAB_VARIANT_INV_TEXTURED;
}

constexpr bool IsInverted(DabVariant v)
{
    return v == DAB_VARIANT_MASKED_INV_TEXTURED || v == DAB_VARIANT_INV_TEXTURED;
}

// The scheme every brush, transparency brush, erase and stamp kernel runs; the template
// arguments leave the inner loop without tests of the mode, the mask or the texture.
template <DabFamily F, DabGroup G, DabVariant V>
void RunDabScheme(const CDabPiece& p)
{
    constexpr bool masked = IsMasked(V);
    constexpr bool textured = IsTextured(V);
    constexpr bool inverted = IsInverted(V);
    const std::uint8_t* table = ProductTable();

    int x0 = 0;
    int y0 = 0;
    int x1 = p.m_width;
    int y1 = p.m_height;
    if constexpr (F == DAB_FAMILY_STAMP)
    {
        x0 = std::max(x0, p.m_stampRect.left);
        y0 = std::max(y0, p.m_stampRect.top);
        x1 = std::min(x1, p.m_stampRect.right);
        y1 = std::min(y1, p.m_stampRect.bottom);
    }
    if (x1 <= x0 || y1 <= y0)
        return;
    const int width = x1 - x0;
    // Erasing pulls back to the previous pixels exactly; it never darkens.
    const std::uint8_t blackness = F == DAB_FAMILY_ERASE ? 0 : p.m_blackness;

    for (int j = y0; j < y1; ++j)
    {
        std::uint8_t* out = p.m_channelTile->GetPixelPtr(p.m_tileX + x0, p.m_tileY + j);
        const std::uint8_t* cover = p.m_coverageTile->GetPixelPtr(p.m_dabX + x0, p.m_dabY + j);
        const std::uint8_t* fringe = nullptr;
        const std::uint8_t* texture = nullptr;
        const std::uint8_t* mask = nullptr;
        const std::uint8_t* alpha = nullptr;
        const std::uint8_t* source = nullptr;
        if constexpr (textured)
        {
            fringe = p.m_fringeTile->GetPixelPtr(p.m_dabX + x0, p.m_dabY + j);
            texture = p.m_textureTile->GetPixelPtr(p.m_tileX + x0, p.m_tileY + j);
        }
        if constexpr (masked)
            mask = p.m_maskTile->GetPixelPtr(p.m_tileX + x0, p.m_tileY + j);
        if constexpr (F == DAB_FAMILY_TRANSPARENCY_BRUSH)
            alpha = p.m_transparencyTile->GetPixelPtr(p.m_tileX + x0, p.m_tileY + j);
        if constexpr (F == DAB_FAMILY_ERASE)
            source = p.m_restoreTile->GetPixelPtr(p.m_tileX + x0, p.m_tileY + j);
        if constexpr (F == DAB_FAMILY_STAMP)
            source = p.m_sourceTile->GetPixelPtr(x0, j);

        for (int i = 0; i < width; ++i)
        {
            int t = 0;
            if constexpr (textured)
            {
                t = inverted ? 255 - texture[i] : texture[i];
                if (!PassesFringeGate(fringe[i], p.m_fringeTable[t]))
                    continue;
            }
            int c = cover[i];
            if constexpr (masked)
                c = Product(table, c, mask[i]);
            if (c == 0)
                continue;
            std::uint8_t v = p.m_value;
            if constexpr (F == DAB_FAMILY_ERASE || F == DAB_FAMILY_STAMP)
                v = source[i];
            if constexpr (G == DAB_GROUP_INDEXED)
            {
                if constexpr (textured)
                    c = Product(table, c, p.m_textureTable[t]);
                if (PaintsIndexedPixel(static_cast<std::uint8_t>(c)))
                    out[i] = v;
                continue;
            }
            else
            {
                int a = Product(table, c, p.m_concentration);
                if constexpr (textured)
                    a = Product(table, a, p.m_textureTable[t]);
                std::uint8_t old = out[i];
                if constexpr (F == DAB_FAMILY_TRANSPARENCY_BRUSH)
                    old = Reweight(table, old, v, static_cast<std::uint8_t>(a), alpha[i]);
                out[i] = Move(table, old, v, static_cast<std::uint8_t>(a), blackness,
                              G == DAB_GROUP_CMYK);
            }
        }
    }
}

// The colour planes of the mask brush at a piece row; N is the mode's channel count.
template <int N, class Distance>
void RunMaskBrush(const CDabPiece& p, Distance distance)
{
    const CMaskBrushSettings& s = *p.m_maskSettings;
    const int count = s.GetUsedColorCount();
    for (int j = 0; j < p.m_height; ++j)
    {
        std::uint8_t* out = p.m_channelTile->GetPixelPtr(p.m_tileX, p.m_tileY + j);
        const std::uint8_t* cover = p.m_coverageTile->GetPixelPtr(p.m_dabX, p.m_dabY + j);
        const std::uint8_t* planes[N];
        for (int n = 0; n < N; ++n)
            planes[n] = p.m_colorPlanes[n]->GetPixelPtr(p.m_tileX, p.m_tileY + j);
        for (int i = 0; i < p.m_width; ++i)
        {
            if (cover[i] == 0)
                continue;
            int pixel[4] = {0, 0, 0, 0};
            for (int n = 0; n < N; ++n)
                pixel[n] = planes[n][i];
            int smallest = INT_MAX;
            for (int k = 0; k < count; ++k)
                smallest = std::min(
                    smallest, ScaleMaskDistance(distance(s.m_colors[k], pixel), s.m_tolerance));
            out[i] = MaskBrushValue(smallest, s.m_feather, out[i], p.m_shiftDown);
        }
    }
}

} // namespace

std::uint8_t ResolveDabPaintValue(int channel, int channelCount, int allColorSelected,
                                  std::uint8_t colorChannelValue, std::uint8_t otherValue)
{
    if (channel >= 0 && channel < channelCount && allColorSelected)
        return colorChannelValue;
    return otherValue;
}

std::uint8_t ResolveDabBlackness(DabFamily family, int channel, int channelCount,
                                 std::uint8_t blackness)
{
    switch (family)
    {
    case DAB_FAMILY_BRUSH:
    case DAB_FAMILY_TRANSPARENCY_BRUSH:
        return channel >= 0 && channel < channelCount ? blackness : 0;
    case DAB_FAMILY_STAMP:
        return blackness;
    default:
        return 0;
    }
}

int ScaleMaskDistance(int distance, int tolerance)
{
    if (tolerance == 0)
        tolerance = 1;
    const long long scaled = static_cast<long long>(distance) * 50 / tolerance;
    return static_cast<int>(std::clamp<long long>(scaled, INT_MIN, INT_MAX));
}

std::uint8_t MaskBrushValue(int smallestDistance, int feather, std::uint8_t old, int shiftDown)
{
    std::uint8_t m = 255;
    if (smallestDistance < 255)
        m = static_cast<std::uint8_t>(static_cast<long long>(feather) * smallestDistance / 100);
    if (shiftDown && old < m)
        m = old;
    return m;
}

std::uint8_t MoveTowardsPaint(std::uint8_t old, std::uint8_t v, std::uint8_t a, std::uint8_t b,
                              bool ink)
{
    return Move(ProductTable(), old, v, a, b, ink);
}

std::uint8_t ReweightUnderTransparency(std::uint8_t old, std::uint8_t v, std::uint8_t a,
                                       std::uint8_t alpha)
{
    return Reweight(ProductTable(), old, v, a, alpha);
}

DabGroup GetDabGroup(int colorMode)
{
    if (colorMode == COLOR_MODE_CMYK)
        return DAB_GROUP_CMYK;
    if (colorMode == COLOR_MODE_INDEXED)
        return DAB_GROUP_INDEXED;
    return DAB_GROUP_COLOR;
}

DabVariant GetDabVariant(bool masked, bool textured, bool inverted)
{
    if (textured)
    {
        if (masked)
            return inverted ? DAB_VARIANT_MASKED_INV_TEXTURED : DAB_VARIANT_MASKED_TEXTURED;
        return inverted ? DAB_VARIANT_INV_TEXTURED : DAB_VARIANT_TEXTURED;
    }
    return masked ? DAB_VARIANT_MASKED : DAB_VARIANT_PLAIN;
}

DabKernel GetDabKernel(DabFamily family, DabGroup group, DabVariant variant)
{
#define KILN_DAB_ROW(PREFIX)                                                                       \
    {                                                                                              \
        &PREFIX##MaskedTextured, &PREFIX##MaskedInvTextured, &PREFIX##Masked, &PREFIX##Textured,   \
            &PREFIX##InvTextured, &PREFIX                                                          \
    }
    static const DabKernel KERNELS[DAB_FAMILY_COUNT][DAB_GROUP_COUNT][DAB_VARIANT_COUNT] = {
        {KILN_DAB_ROW(BrushDabCmyk), KILN_DAB_ROW(BrushDabColor), KILN_DAB_ROW(BrushDabIndexed)},
        {KILN_DAB_ROW(TransparencyBrushDabCmyk),
         KILN_DAB_ROW(TransparencyBrushDabColor),
         {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {KILN_DAB_ROW(EraseDabCmyk), KILN_DAB_ROW(EraseDabColor), KILN_DAB_ROW(EraseDabIndexed)},
        {KILN_DAB_ROW(StampDabCmyk), KILN_DAB_ROW(StampDabColor), KILN_DAB_ROW(StampDabIndexed)},
    };
#undef KILN_DAB_ROW
    if (family < 0 || family >= DAB_FAMILY_COUNT || group < 0 || group >= DAB_GROUP_COUNT ||
        variant < 0 || variant >= DAB_VARIANT_COUNT)
        return nullptr;
    return KERNELS[family][group][variant];
}

DabKernel GetMaskBrushKernel(int colorMode)
{
    switch (colorMode)
    {
    case COLOR_MODE_RGB:
        return &MaskBrushDabRgb;
    case COLOR_MODE_CMYK:
        return &MaskBrushDabCmyk;
    case COLOR_MODE_GRAY:
        return &MaskBrushDabGray;
    default:
        return nullptr;
    }
}

void MaskBrushDabRgb(const CDabPiece& piece)
{
    RunMaskBrush<3>(piece, [](const std::uint16_t* k, const int* px)
                    { return ComputeRgbDistance(k[0], k[1], k[2], px[0], px[1], px[2]); });
}

void MaskBrushDabCmyk(const CDabPiece& piece)
{
    RunMaskBrush<4>(
        piece, [](const std::uint16_t* k, const int* px)
        { return ComputeCmykDistance(k[0], k[1], k[2], k[3], px[0], px[1], px[2], px[3]); });
}

void MaskBrushDabGray(const CDabPiece& piece)
{
    RunMaskBrush<1>(piece, [](const std::uint16_t* k, const int* px)
                    { return ComputeGrayDistance(k[0], px[0]); });
}

// The named members.
#define KILN_DAB_MEMBERS(PREFIX, FAMILY, GROUP)                                                    \
    void PREFIX##MaskedTextured(const CDabPiece& piece)                                            \
    {                                                                                              \
        RunDabScheme<FAMILY, GROUP, DAB_VARIANT_MASKED_TEXTURED>(piece);                           \
    }                                                                                              \
    void PREFIX##MaskedInvTextured(const CDabPiece& piece)                                         \
    {                                                                                              \
        RunDabScheme<FAMILY, GROUP, DAB_VARIANT_MASKED_INV_TEXTURED>(piece);                       \
    }                                                                                              \
    void PREFIX##Masked(const CDabPiece& piece)                                                    \
    {                                                                                              \
        RunDabScheme<FAMILY, GROUP, DAB_VARIANT_MASKED>(piece);                                    \
    }                                                                                              \
    void PREFIX##Textured(const CDabPiece& piece)                                                  \
    {                                                                                              \
        RunDabScheme<FAMILY, GROUP, DAB_VARIANT_TEXTURED>(piece);                                  \
    }                                                                                              \
    void PREFIX##InvTextured(const CDabPiece& piece)                                               \
    {                                                                                              \
        RunDabScheme<FAMILY, GROUP, DAB_VARIANT_INV_TEXTURED>(piece);                              \
    }                                                                                              \
    void PREFIX(const CDabPiece& piece)                                                            \
    {                                                                                              \
        RunDabScheme<FAMILY, GROUP, DAB_VARIANT_PLAIN>(piece);                                     \
    }

KILN_DAB_MEMBERS(BrushDabCmyk, DAB_FAMILY_BRUSH, DAB_GROUP_CMYK)
KILN_DAB_MEMBERS(BrushDabColor, DAB_FAMILY_BRUSH, DAB_GROUP_COLOR)
KILN_DAB_MEMBERS(BrushDabIndexed, DAB_FAMILY_BRUSH, DAB_GROUP_INDEXED)
KILN_DAB_MEMBERS(TransparencyBrushDabCmyk, DAB_FAMILY_TRANSPARENCY_BRUSH, DAB_GROUP_CMYK)
KILN_DAB_MEMBERS(TransparencyBrushDabColor, DAB_FAMILY_TRANSPARENCY_BRUSH, DAB_GROUP_COLOR)
KILN_DAB_MEMBERS(EraseDabCmyk, DAB_FAMILY_ERASE, DAB_GROUP_CMYK)
KILN_DAB_MEMBERS(EraseDabColor, DAB_FAMILY_ERASE, DAB_GROUP_COLOR)
KILN_DAB_MEMBERS(EraseDabIndexed, DAB_FAMILY_ERASE, DAB_GROUP_INDEXED)
KILN_DAB_MEMBERS(StampDabCmyk, DAB_FAMILY_STAMP, DAB_GROUP_CMYK)
KILN_DAB_MEMBERS(StampDabColor, DAB_FAMILY_STAMP, DAB_GROUP_COLOR)
KILN_DAB_MEMBERS(StampDabIndexed, DAB_FAMILY_STAMP, DAB_GROUP_INDEXED)

#undef KILN_DAB_MEMBERS
