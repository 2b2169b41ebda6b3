// Dialog templates as resources, the fixed base units of template fonts, and the mapping of
// dialog units to pixels.
#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/win32/dialogs/dialog_internal.h"

namespace w32
{

namespace
{

bool IsFixedPitchFace(const char* face)
{
    static const char* const fixedFaces[] = {"Courier",         "Courier New",    "Fixedsys",
                                             "Terminal",        "Lucida Console", "Liberation Mono",
                                             "DejaVu Sans Mono"};
    for (const char* f : fixedFaces)
        if (strcasecmp(face, f) == 0)
            return true;
    return false;
}

} // namespace

// The base height is the line height of the face at that size on a 96-dpi screen (1.6 pixels a
// point, rounded); the base width is the average character width of the classic faces, 46 % of
// the height (60 % for fixed-pitch faces). MS Sans Serif 8 gives the familiar 6 x 13.
SIZE DialogFontBaseUnits(const char* face, int pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    if (pointSize > 72)
        pointSize = 72;
    int height = (pointSize * 16 + 5) / 10;
    int percent = face && IsFixedPitchFace(face) ? 60 : 46;
    int width = (height * percent + 50) / 100;
    return SIZE{width < 1 ? 1 : width, height};
}

int MapDialogX(const SIZE& base, int v)
{
    return static_cast<int>((static_cast<long long>(v) * base.cx + (v < 0 ? -2 : 2)) / 4);
}

int MapDialogY(const SIZE& base, int v)
{
    return static_cast<int>((static_cast<long long>(v) * base.cy + (v < 0 ? -4 : 4)) / 8);
}

void RegisterDialogTemplate(HINSTANCE module, LPCSTR name, const DialogTemplate* dialogTemplate)
{
    if (!name || !dialogTemplate)
        return;
    RegisterResource(module, RT_DIALOG, name, dialogTemplate, sizeof(DialogTemplate));
}

} // namespace w32

using namespace w32;

LONG WINAPI GetDialogBaseUnits()
{
    return MAKELONG(8, 16);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!rect)
        return FALSE;
    CDialogInfo* info = FindDialogInfo(dialog);
    if (!info)
        return FALSE;
    SIZE base = info->m_baseUnits;
    rect->left = MapDialogX(base, rect->left);
    rect->right = MapDialogX(base, rect->right);
    rect->top = MapDialogY(base, rect->top);
    rect->bottom = MapDialogY(base, rect->bottom);
    return TRUE;
}
