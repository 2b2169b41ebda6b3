#include "kiln/palettes/label_width.h"

#include <win32.h>

#include <string>

#include "kiln/foundation/messages.h"

int LabelTextWidth(const char* text)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 0;
    // The face CLabel draws with.
    LOGFONTA lf{};
    GetObjectA(GetStockObject(OEM_FIXED_FONT), sizeof(lf), &lf);
    lf.lfHeight = -9;
    lf.lfWidth = 0;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    std::string s = text ? text : "";
    GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

int LabelStringWidth(int stringId)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(stringId), text, sizeof(text));
    return LabelTextWidth(text);
}
