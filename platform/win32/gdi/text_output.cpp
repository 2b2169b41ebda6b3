#include "platform/win32/gdi/text_output.h"

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/font_object.h"
#include "platform/win32/gdi/path.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace w32
{

namespace
{
RECT DeviceRect(DeviceContext* dc, const RECT& logical)
{
    const POINT a = DcLogicalToDevice(dc, POINT{logical.left, logical.top});
    const POINT b = DcLogicalToDevice(dc, POINT{logical.right, logical.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        r = RECT{0, 0, 0, 0};
    return r;
}

void PaintMask(DeviceContext* dc, const TextMask& mask, COLORREF color)
{
    if (!mask.Empty())
        DcPaintMask(dc, mask.x, mask.y, mask.width, mask.height, mask.bits.data(), mask.width,
                    color);
}
} // namespace

RunOptions DcSpacing(DeviceContext* dc)
{
    const TextState& state = DcTextState(dc);
    const DcScale scale = DcScale::Of(dc);
    RunOptions options;
    options.charExtra = scale.ToDeviceX(state.charExtra);
    if (state.breakCount > 0)
    {
        options.breakExtra = scale.ToDeviceX(state.breakExtra);
        options.breakCount = state.breakCount;
    }
    return options;
}

bool DrawRun(DeviceContext* dc, int x, int y, const std::vector<DecodedChar>& chars,
             const RunOptions& spacing, const RunDrawing& drawing)
{
    std::shared_ptr<CRealizedFont> font = RealizeDcFont(dc);
    const TextState& state = DcTextState(dc);
    const bool updateCp = (drawing.align & TA_UPDATECP) != 0;
    POINT reference{x, y};
    if (updateCp)
        reference = DcCurrentPosition(dc);

    RECT deviceRect{0, 0, 0, 0};
    if (drawing.rect)
        deviceRect = DeviceRect(dc, *drawing.rect);
    const bool intoPath = PathRecording(dc);
    if ((drawing.options & ETO_OPAQUE) && drawing.rect && !intoPath)
        DcFillDeviceRect(dc, deviceRect, state.bkColor);
    if (!font)
        return false;

    const FontMetrics& metrics = font->Metrics();
    const TextRun run = LayoutRun(*font, chars, spacing);
    const DcScale scale = DcScale::Of(dc);

    // Where the run's baseline starts, from the alignment of the reference point.
    const UINT align = drawing.align;
    double along = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        along = -run.extent / 2;
    else if (align & TA_RIGHT)
        along = -run.extent;
    double across = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (align & TA_BOTTOM)
        across = -metrics.descent;
    else
        across = metrics.ascent;
    const POINT device = DcLogicalToDevice(dc, reference);
    const double c = std::cos(font->Angle()), s = std::sin(font->Angle());
    const int originX = static_cast<int>(device.x + std::lround(along * c + across * s));
    const int originY = static_cast<int>(device.y + std::lround(-along * s + across * c));

    if (updateCp)
    {
        // The current position follows the text: past its end for left alignment, before its
        // start for right alignment, unchanged when centred.
        double move = 0;
        if ((align & TA_CENTER) == TA_CENTER)
            move = 0;
        else if (align & TA_RIGHT)
            move = -run.extent;
        else
            move = run.extent;
        POINT cp = reference;
        cp.x += scale.ToLogicalX(std::lround(move * c));
        cp.y -= scale.ToLogicalY(std::lround(move * s));
        DcSetCurrentPosition(dc, cp);
    }

    if (intoPath)
    {
        // An open path takes the glyph outlines and the font's own lines; nothing is drawn.
        if (drawing.glyphs)
        {
            PathAddRun(dc, *font, run, originX, originY);
            for (const Band& b : FontLineBands(metrics, run.extent))
            {
                std::vector<POINT> corners;
                for (const auto& [along, across] :
                     {std::pair<int, int>{b.start, b.top}, {b.end, b.top}, {b.end, b.bottom},
                      {b.start, b.bottom}})
                    corners.push_back(
                        POINT{static_cast<LONG>(std::lround(originX + along * c + across * s)),
                              static_cast<LONG>(std::lround(originY - along * s + across * c))});
                PathAddFigure(dc, corners, true);
            }
        }
        return true;
    }

    RECT clip;
    if (!DcGetClipBoxDevice(dc, &clip))
        return true;
    if ((drawing.options & ETO_CLIPPED) && drawing.rect)
        clip = Intersect(clip, deviceRect);
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return true;

    if (state.bkMode == OPAQUE && run.extent != 0)
    {
        const Band cell{std::min(0, run.extent), std::max(0, run.extent), -metrics.ascent,
                        metrics.descent};
        PaintMask(dc, ComposeRun(*font, run, originX, originY, {cell}, clip, false), state.bkColor);
    }

    std::vector<Band> bands;
    if (drawing.glyphs)
        bands = FontLineBands(metrics, run.extent);
    if (!drawing.underlined.empty())
    {
        // A prefix underline that the font's own underline does not already cover.
        for (int index : drawing.underlined)
        {
            if (index < 0 || index >= static_cast<int>(run.glyphs.size()))
                continue;
            const RunGlyph& g = run.glyphs[index];
            if (g.advance <= 0 || (metrics.underline && drawing.glyphs))
                continue;
            bands.push_back({g.pen, g.pen + g.advance, metrics.underlineTop,
                             metrics.underlineTop + metrics.underlineThickness});
        }
    }
    PaintMask(dc, ComposeRun(*font, run, originX, originY, bands, clip, drawing.glyphs),
              state.textColor);
    return true;
}

} // namespace w32

using namespace w32;

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || c > static_cast<UINT>(INT_MAX) || (c > 0 && !lpString))
        return FALSE;
    const int count = static_cast<int>(c);
    const std::vector<DecodedChar> chars = DecodeText(lpString, count);
    RunOptions spacing = DcSpacing(dc);
    std::vector<int> deviceDx;
    if (lpDx && count > 0)
    {
        const DcScale scale = DcScale::Of(dc);
        deviceDx.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            deviceDx[i] = scale.ToDeviceX(lpDx[i]);
        spacing.dx = deviceDx.data();
        spacing.dxCount = count;
    }
    RunDrawing drawing;
    drawing.align = DcTextState(dc).textAlign;
    drawing.options = options;
    drawing.rect = lprect;
    if (count == 0)
    {
        // Only the rectangle: filling it is the common use.
        if ((options & ETO_OPAQUE) && lprect)
            DrawRun(dc, x, y, chars, spacing, drawing);
        return TRUE;
    }
    return DrawRun(dc, x, y, chars, spacing, drawing) ? TRUE : FALSE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !lptm)
        return FALSE;
    std::shared_ptr<CRealizedFont> font = RealizeDcFont(dc);
    if (!font)
        return FALSE;
    const FontMetrics& m = font->Metrics();
    const DcScale scale = DcScale::Of(dc);
    TEXTMETRICA tm{};
    tm.tmHeight = scale.ToLogicalY(m.height);
    tm.tmAscent = scale.ToLogicalY(m.ascent);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = scale.ToLogicalY(m.internalLeading);
    tm.tmExternalLeading = scale.ToLogicalY(m.externalLeading);
    tm.tmAveCharWidth = scale.ToLogicalX(m.aveCharWidth);
    tm.tmMaxCharWidth = scale.ToLogicalX(m.maxCharWidth);
    tm.tmWeight = m.weight;
    tm.tmOverhang = 0;
    const int dpi = DcLogPixelsY(dc);
    tm.tmDigitizedAspectX = dpi;
    tm.tmDigitizedAspectY = dpi;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic ? 1 : 0;
    tm.tmUnderlined = m.underline ? 1 : 0;
    tm.tmStruckOut = m.strikeOut ? 1 : 0;
    tm.tmPitchAndFamily = m.pitchAndFamily;
    tm.tmCharSet = m.charSet;
    *lptm = tm;
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !psizl || c < 0 || (c > 0 && !lpString))
        return FALSE;
    std::shared_ptr<CRealizedFont> font = RealizeDcFont(dc);
    if (!font)
        return FALSE;
    const TextRun run = LayoutRun(*font, DecodeText(lpString, c), DcSpacing(dc));
    const DcScale scale = DcScale::Of(dc);
    psizl->cx = scale.ToLogicalX(run.extent);
    psizl->cy = scale.ToLogicalY(font->Metrics().height);
    return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz)
{
    return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !lpBuffer || iFirst > iLast || iLast > 0x10FFFF)
        return FALSE;
    std::shared_ptr<CRealizedFont> font = RealizeDcFont(dc);
    if (!font)
        return FALSE;
    const DcScale scale = DcScale::Of(dc);
    for (UINT code = iFirst; code <= iLast; ++code)
        lpBuffer[code - iFirst] = scale.ToLogicalX(font->Advance(CharacterOfCode(code)));
    return TRUE;
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    return GetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    std::shared_ptr<CRealizedFont> font = RealizeDcFont(dc);
    if (!font)
        return 0;
    const std::string& face = font->FamilyName();
    if (!lpName)
        return static_cast<int>(face.size()) + 1;
    if (c <= 0)
        return 0;
    return CopyTextWhole(face, lpName, c) + 1;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return GDI_ERROR;
    TextState& state = DcTextState(dc);
    const UINT previous = state.textAlign;
    state.textAlign = align & TA_MASK;
    return previous;
}

UINT WINAPI GetTextAlign(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return GDI_ERROR;
    return DcTextState(dc).textAlign;
}

BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    TextState& state = DcTextState(dc);
    if (count <= 0)
    {
        state.breakExtra = 0;
        state.breakCount = 0;
        return TRUE;
    }
    state.breakExtra = extra;
    state.breakCount = count;
    return TRUE;
}
