#include "kiln/foundation/font_measure.h"

#include "kiln/foundation/gdi_wrappers.h"
#include "kiln/foundation/messages.h"

#include <cstring>

namespace
{
// The font of the flags selected into the screen DC for as long as it lives; every object it
// makes is released again, the font only after it has been selected out.
class CScreenFont
{
public:
    CScreenFont(int flags, int size)
    {
        LOGFONT font;
        std::memset(&font, 0, sizeof(font));
        font.lfHeight = -size;
        font.lfWeight = (flags & FONT_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = (flags & FONT_FLAG_ITALIC) ? 1 : 0;
        m_font = GdiCreateFontIndirect(&font);
        if (!m_font)
            return;
        m_dc = GdiGetDC(nullptr);
        if (m_dc)
            m_oldFont = SelectObject(m_dc, m_font);
    }

    ~CScreenFont()
    {
        if (m_dc)
        {
            if (m_oldFont)
                SelectObject(m_dc, m_oldFont);
            GdiReleaseDC(nullptr, m_dc);
        }
        if (m_font)
            GdiDeleteObject(m_font);
    }

    CScreenFont(const CScreenFont&) = delete;
    CScreenFont& operator=(const CScreenFont&) = delete;

    HDC Dc() const { return m_font && m_oldFont ? m_dc : nullptr; }

private:
    HFONT m_font = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

bool IsWin32s()
{
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32s;
}
} // namespace

int GetScreenDpiX()
{
    HDC dc = GdiGetDC(nullptr);
    if (!dc)
        return 0;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    GdiReleaseDC(nullptr, dc);
    return dpi;
}

int GetFontHeight(int flags, int size)
{
    CScreenFont font(flags, size);
    if (!font.Dc())
        return 0;
    TEXTMETRIC metrics;
    std::memset(&metrics, 0, sizeof(metrics));
    if (!GetTextMetrics(font.Dc(), &metrics))
        return 0;
    return metrics.tmHeight;
}

int GetTextWidth(const char* text, int flags, int size)
{
    if (!text)
        return 0;
    CScreenFont font(flags, size);
    if (!font.Dc())
        return 0;
    SIZE extent{0, 0};
    const int length = static_cast<int>(std::strlen(text));
    const BOOL measured = IsWin32s() ? GetTextExtentPoint(font.Dc(), text, length, &extent)
                                     : GetTextExtentPoint32(font.Dc(), text, length, &extent);
    return measured ? extent.cx : 0;
}

int GetStringWidth(UINT stringId, int flags, int size)
{
    char text[256];
    LoadResString(stringId, text, sizeof(text));
    return GetTextWidth(text, flags, size);
}
