// Logical fonts as GDI objects, and the realised font behind a DC's selected font.
#pragma once

#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/font_engine.h"
#include "platform/win32/gdi/gdi_object.h"

#include <memory>
#include <string>

namespace w32
{

class CFontObject : public GdiObject
{
public:
    explicit CFontObject(const LOGFONTA& font);

    GdiKind Kind() const override { return GdiKind::Font; }
    int GetObjectData(int size, void* out) const override;

    const LOGFONTA& LogFont() const { return m_logFont; }
    // The font realised for a request in device pixels; the last one is kept.
    std::shared_ptr<CRealizedFont> Realize(const FontRequest& request);

private:
    LOGFONTA m_logFont;
    std::string m_realizedKey;
    std::shared_ptr<CRealizedFont> m_realized;
};

// The font object of a handle, or null.
CFontObject* FindFontObject(HGDIOBJ handle);

// Logical to device scale of a DC's lengths (1 in MM_TEXT), and back.
struct DcScale
{
    double x = 1.0;
    double y = 1.0;

    static DcScale Of(DeviceContext* dc);
    int ToDeviceX(long logical) const;
    int ToDeviceY(long logical) const;
    int ToLogicalX(long device) const;
    int ToLogicalY(long device) const;
};

// The realised font that text on the DC uses: its selected font, or the system font when that
// handle is no longer a font. Null only when no face can be opened.
std::shared_ptr<CRealizedFont> RealizeDcFont(DeviceContext* dc);

// Copies text into a fixed buffer of `size` bytes (terminator included) without cutting a
// UTF-8 character in half; returns the bytes copied without the terminator.
int CopyTextWhole(const std::string& text, char* out, int size);

} // namespace w32
