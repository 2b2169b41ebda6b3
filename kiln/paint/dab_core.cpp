// The dab core's placement, smudge and record arithmetic, and the live stroke's module state.
#include "kiln/paint/dab_core.h"

#include "kiln/color/color_modes.h"

#include <algorithm>
#include <cmath>

CDabStrokeState g_dabStroke;
CServiceSlot<IDabStrokeShell> g_dabStrokeShellService("dab stroke shell");

int CutDabTile(CIntPoint p, int width, int height, int c, int r, CDabPiecePart parts[4])
{
    const int cx = p.x >> 7;
    const int cy = p.y >> 7;
    const int ox = p.x - 128 * cx;
    const int oy = p.y - 128 * cy;
    const int restW = width - 128 * c;
    const int restH = height - 128 * r;
    const bool right = ox + width >= 128;
    const bool below = oy + height >= 128;
    int n = 0;
    auto add = [&](int dx, int dy, CIntPoint dabOrigin, CIntPoint tileOrigin, int w, int h)
    {
        parts[n].m_tile = CIntPoint(cx + c + dx, cy + r + dy);
        parts[n].m_dabOrigin = dabOrigin;
        parts[n].m_tileOrigin = tileOrigin;
        parts[n].m_width = w;
        parts[n].m_height = h;
        ++n;
    };
    const int leftW = std::min(restW, 128 - ox);
    const int rightW = std::min(restW - (128 - ox), ox);
    const int topH = std::min(restH, 128 - oy);
    const int bottomH = std::min(restH - (128 - oy), oy);
    add(0, 0, CIntPoint(0, 0), CIntPoint(ox, oy), leftW, topH);
    if (right)
        add(1, 0, CIntPoint(128 - ox, 0), CIntPoint(0, oy), rightW, topH);
    if (below)
        add(0, 1, CIntPoint(0, 128 - oy), CIntPoint(ox, 0), leftW, bottomH);
    if (right && below)
        add(1, 1, CIntPoint(128 - ox, 128 - oy), CIntPoint(0, 0), rightW, bottomH);
    return n;
}

int ClampTipCount(int tips, int isStyle)
{
    if (isStyle)
        return 1;
    return std::clamp(tips, 1, DAB_MAX_TIPS);
}

int ScalePressure(int raw, int minimum, int maximum, int range)
{
    if (range < 1 || raw <= minimum)
        return 0;
    return static_cast<int>(static_cast<std::int64_t>(raw - minimum) * maximum / range);
}

int BleedByte(std::int32_t bleed)
{
    return ((bleed & 0xFFFF) * 255 / 100) & 0xFF;
}

int BleedBaseWeight(std::int32_t bleed)
{
    return static_cast<int>((0.1 - bleed / 1000.0) * 255);
}

int PercentByte(std::int32_t value)
{
    return ((value & 0xFFFF) * 255 / 100) & 0xFF;
}

void MixCarriedColor(std::uint16_t carried[4], const std::uint16_t tip[4],
                     const std::uint16_t average[4], int bleed, int baseWeight, int colorMode,
                     int channelCount)
{
    const int n = std::clamp(channelCount, 0, 4);
    int w = 255;
    if (colorMode == COLOR_MODE_CMYK)
    {
        int maxC = 0;
        int maxA = 0;
        for (int i = 0; i < n; ++i)
        {
            maxC = std::max(maxC, static_cast<int>(carried[i]));
            maxA = std::max(maxA, static_cast<int>(average[i]));
        }
        if (maxC > maxA)
            w += (maxC - maxA) * bleed * 10 / 255;
    }
    else
    {
        int minC = 255;
        int minA = 255;
        for (int i = 0; i < n; ++i)
        {
            minC = std::min(minC, static_cast<int>(carried[i]));
            minA = std::min(minA, static_cast<int>(average[i]));
        }
        if (minC < minA)
            w += (minA - minC) * bleed * 10 / 255;
    }
    const int total = baseWeight + w + bleed;
    for (int ch = 0; ch < 4; ++ch)
    {
        const int mixed = (tip[ch] * baseWeight + carried[ch] * w + average[ch] * bleed) / total;
        carried[ch] = static_cast<std::uint16_t>(mixed);
    }
}

CDabKernelChoice ChooseDabKernel(const CDabPieceFacts& f)
{
    CDabKernelChoice choice{DAB_PAINTS_NOTHING, DAB_FAMILY_BRUSH, GetDabGroup(f.m_colorMode),
                            GetDabVariant(f.m_hasMask != 0, f.m_textured != 0, f.m_inverted != 0)};
    switch (f.m_paintMode)
    {
    case PAINT_BRUSH:
        choice.m_kind = DAB_PAINTS_SCHEME;
        // Indexed pieces have no transparency kernels and take the brush family.
        if (f.m_hasTransparency && f.m_maskMode != MASK_MODE_QUICK && !f.m_isTransparencyChannel &&
            choice.m_group != DAB_GROUP_INDEXED)
            choice.m_family = DAB_FAMILY_TRANSPARENCY_BRUSH;
        break;
    case PAINT_ERASE_FROM_UNDO:
        if (f.m_hasRestore)
        {
            choice.m_kind = DAB_PAINTS_SCHEME;
            choice.m_family = DAB_FAMILY_ERASE;
        }
        break;
    case PAINT_MASK_BRUSH:
        if (f.m_colorMode == COLOR_MODE_RGB || f.m_colorMode == COLOR_MODE_CMYK ||
            f.m_colorMode == COLOR_MODE_GRAY)
            choice.m_kind = DAB_PAINTS_MASK_BRUSH;
        break;
    case PAINT_STAMP:
        if (!f.m_stampRectEmpty)
        {
            choice.m_kind = DAB_PAINTS_SCHEME;
            choice.m_family = DAB_FAMILY_STAMP;
        }
        break;
    default:
        break;
    }
    return choice;
}

DabKernel SelectDabKernel(const CDabKernelChoice& choice, int colorMode)
{
    if (choice.m_kind == DAB_PAINTS_SCHEME)
        return GetDabKernel(choice.m_family, choice.m_group, choice.m_variant);
    if (choice.m_kind == DAB_PAINTS_MASK_BRUSH)
        return GetMaskBrushKernel(colorMode);
    return nullptr;
}

CIntRect StrokeBoundsAtLevel0(const CRealRect& r, int sizeScale)
{
    return CRealRect::ScaleUpPow2(r, sizeScale).ToIntRectOutward();
}
