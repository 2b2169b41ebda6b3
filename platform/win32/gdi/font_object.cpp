#include "platform/win32/gdi/font_object.h"

#include "platform/win32/gdi/text_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace w32
{

namespace
{
struct StockFontEntry
{
    int index;
    LONG height;
    LONG weight;
    BYTE charSet;
    BYTE pitchAndFamily;
    const char* face;
};

// The old system fonts by their own names; the face-name map finds their stand-ins.
const StockFontEntry STOCK_FONTS[] = {
    {OEM_FIXED_FONT, 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"},
    {ANSI_FIXED_FONT, 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {ANSI_VAR_FONT, 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {SYSTEM_FONT, 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, 15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
};

void SetFaceName(LOGFONTA* font, const char* face)
{
    std::memset(font->lfFaceName, 0, sizeof(font->lfFaceName));
    if (face)
        CopyTextWhole(std::string(face, strnlen(face, 4096)), font->lfFaceName, LF_FACESIZE);
}
} // namespace

int CopyTextWhole(const std::string& text, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int limit = size - 1;
    int n = 0;
    const int length = static_cast<int>(std::min<size_t>(text.size(), 1u << 30));
    while (n < length)
    {
        char32_t code = 0;
        int step = Utf8SequenceLength(bytes + n, length - n, &code);
        if (step == 0)
            step = 1; // a stray byte stands alone
        if (n + step > limit)
            break;
        n += step;
    }
    std::memcpy(out, text.data(), static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}

CFontObject::CFontObject(const LOGFONTA& font) : m_logFont(font)
{
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

int CFontObject::GetObjectData(int size, void* out) const
{
    if (!out)
        return static_cast<int>(sizeof(LOGFONTA));
    if (size <= 0)
        return 0;
    const int n = std::min<int>(size, static_cast<int>(sizeof(LOGFONTA)));
    std::memcpy(out, &m_logFont, static_cast<size_t>(n));
    return n;
}

std::shared_ptr<CRealizedFont> CFontObject::Realize(const FontRequest& request)
{
    const std::string key = request.Key();
    if (m_realized && key == m_realizedKey)
        return m_realized;
    m_realized = CFontEngine::Instance().Realize(request);
    m_realizedKey = m_realized ? key : std::string();
    return m_realized;
}

CFontObject* FindFontObject(HGDIOBJ handle)
{
    return static_cast<CFontObject*>(FindGdiObject(handle, GdiKind::Font));
}

DcScale DcScale::Of(DeviceContext* dc)
{
    DcScale scale;
    const int unit = 1 << 16;
    const int x = DcLogicalWidthToDevice(dc, unit);
    const int y = DcLogicalHeightToDevice(dc, unit);
    if (x != 0)
        scale.x = std::abs(double(x)) / unit;
    if (y != 0)
        scale.y = std::abs(double(y)) / unit;
    return scale;
}

int DcScale::ToDeviceX(long logical) const
{
    return x == 1.0 ? static_cast<int>(logical) : static_cast<int>(std::lround(logical * x));
}

int DcScale::ToDeviceY(long logical) const
{
    return y == 1.0 ? static_cast<int>(logical) : static_cast<int>(std::lround(logical * y));
}

int DcScale::ToLogicalX(long device) const
{
    return x == 1.0 ? static_cast<int>(device) : static_cast<int>(std::lround(device / x));
}

int DcScale::ToLogicalY(long device) const
{
    return y == 1.0 ? static_cast<int>(device) : static_cast<int>(std::lround(device / y));
}

std::shared_ptr<CRealizedFont> RealizeDcFont(DeviceContext* dc)
{
    CFontObject* object = FindFontObject(DcTextState(dc).font);
    if (!object)
        object = FindFontObject(StockFont(SYSTEM_FONT));
    if (!object)
        return nullptr;
    FontRequest request = FontRequest::FromLogFont(object->LogFont());
    const DcScale scale = DcScale::Of(dc);
    if (scale.y != 1.0)
        request.height = request.height < 0 ? -scale.ToDeviceY(-request.height)
                                            : scale.ToDeviceY(request.height);
    if (scale.x != 1.0)
        request.width = scale.ToDeviceX(std::abs(request.width));
    return object->Realize(request);
}

HFONT StockFont(int stockIndex)
{
    static HFONT fonts[32] = {};
    for (const StockFontEntry& entry : STOCK_FONTS)
    {
        if (entry.index != stockIndex)
            continue;
        HFONT& slot = fonts[stockIndex];
        if (!slot)
        {
            LOGFONTA font{};
            font.lfHeight = entry.height;
            font.lfWeight = entry.weight;
            font.lfCharSet = entry.charSet;
            font.lfPitchAndFamily = entry.pitchAndFamily;
            SetFaceName(&font, entry.face);
            slot = static_cast<HFONT>(AddStockGdiObject(std::make_unique<CFontObject>(font)));
        }
        return slot;
    }
    return nullptr;
}

} // namespace w32

using namespace w32;

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (!lplf)
        return nullptr;
    return static_cast<HFONT>(AddGdiObject(std::make_unique<CFontObject>(*lplf)));
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA font{};
    font.lfHeight = cHeight;
    font.lfWidth = cWidth;
    font.lfEscapement = cEscapement;
    font.lfOrientation = cOrientation;
    font.lfWeight = cWeight;
    font.lfItalic = static_cast<BYTE>(bItalic);
    font.lfUnderline = static_cast<BYTE>(bUnderline);
    font.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    font.lfCharSet = static_cast<BYTE>(iCharSet);
    font.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    font.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    font.lfQuality = static_cast<BYTE>(iQuality);
    font.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    SetFaceName(&font, pszFaceName);
    return CreateFontIndirectA(&font);
}

int WINAPI EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam)
{
    if (!lpProc || !DcFromHandle(hdc))
        return 0;
    CFontEngine& engine = CFontEngine::Instance();
    const std::vector<FontFamilyInfo>& families = engine.Families();
    const std::string wanted = lpLogfont ? std::string(lpLogfont, strnlen(lpLogfont, 4096)) : "";
    int result = 1;
    auto report = [&](const FontFamilyInfo& family, const MatchedFace& face)
    {
        const bool bold = face.fcWeight >= FC_WEIGHT_DEMIBOLD;
        const bool italic = face.fcSlant != FC_SLANT_ROMAN;
        FontRequest request;
        request.height = 16;
        request.weight = std::clamp(FcWeightToOpenType(face.fcWeight), 1, 1000);
        request.italic = italic;
        request.faceName = family.family;
        std::shared_ptr<CRealizedFont> font = engine.Realize(request);
        if (!font)
            return true;
        const FontMetrics& m = font->Metrics();

        ENUMLOGFONTA elf{};
        LOGFONTA& lf = elf.elfLogFont;
        lf.lfHeight = m.height;
        lf.lfWidth = m.aveCharWidth;
        lf.lfWeight = request.weight;
        lf.lfItalic = italic ? 1 : 0;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        const bool fixed = !(m.pitchAndFamily & TMPF_FIXED_PITCH);
        lf.lfPitchAndFamily =
            static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | (m.pitchAndFamily & 0xF0));
        CopyTextWhole(family.family, lf.lfFaceName, LF_FACESIZE);
        std::string full = family.family;
        if (!face.style.empty() && face.style != "Regular" && face.style != "Book")
            full += " " + face.style;
        CopyTextWhole(full, reinterpret_cast<char*>(elf.elfFullName), LF_FULLFACESIZE);
        CopyTextWhole(face.style, reinterpret_cast<char*>(elf.elfStyle), LF_FACESIZE);

        NEWTEXTMETRICA tm{};
        tm.tmHeight = m.height;
        tm.tmAscent = m.ascent;
        tm.tmDescent = m.descent;
        tm.tmInternalLeading = m.internalLeading;
        tm.tmExternalLeading = m.externalLeading;
        tm.tmAveCharWidth = m.aveCharWidth;
        tm.tmMaxCharWidth = m.maxCharWidth;
        tm.tmWeight = m.weight;
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFF;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmItalic = italic ? 1 : 0;
        tm.tmPitchAndFamily = m.pitchAndFamily;
        tm.tmCharSet = ANSI_CHARSET;
        tm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0);
        if (!bold && !italic)
            tm.ntmFlags = NTM_REGULAR;
        tm.ntmSizeEM = m.unitsPerEm;
        tm.ntmCellHeight = m.cellUnits;
        tm.ntmAvgWidth = m.averageWidthUnits;

        result = lpProc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&tm),
                        TRUETYPE_FONTTYPE, lParam);
        return result != 0;
    };

    for (const FontFamilyInfo& family : families)
    {
        if (family.styles.empty())
            continue;
        if (lpLogfont)
        {
            if (strcasecmp(family.family.c_str(), wanted.c_str()) != 0)
                continue;
            for (const MatchedFace& face : family.styles)
                if (!report(family, face))
                    return result;
            return result;
        }
        // One call per family, with its most regular style.
        const MatchedFace* regular = &family.styles.front();
        auto distance = [](const MatchedFace& f)
        { return std::abs(f.fcWeight - FC_WEIGHT_REGULAR) + (f.fcSlant != FC_SLANT_ROMAN) * 1000; };
        for (const MatchedFace& face : family.styles)
            if (distance(face) < distance(*regular))
                regular = &face;
        if (!report(family, *regular))
            return result;
    }
    return result;
}
