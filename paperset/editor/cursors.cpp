#include "cursors.h"

UINT g_cursorIds[CURSOR_ROLE_COUNT] = {};

namespace
{
UINT SystemId(LPCSTR resource)
{
    return (UINT)(ULONG_PTR)resource;
}
} // namespace

void InitCursorTable()
{
    g_cursorIds[CURSOR_ARROW] = SystemId(IDC_ARROW);
    g_cursorIds[CURSOR_VIEW_DEFAULT] = SystemId(IDC_ARROW);
    g_cursorIds[CURSOR_WAIT] = SystemId(IDC_WAIT);
    g_cursorIds[CURSOR_SIZE_NWSE] = SystemId(IDC_SIZENWSE);
    g_cursorIds[CURSOR_SIZE_NESW] = SystemId(IDC_SIZENESW);
    g_cursorIds[CURSOR_SIZE_NS] = SystemId(IDC_SIZENS);
    g_cursorIds[CURSOR_SIZE_WE] = SystemId(IDC_SIZEWE);
    g_cursorIds[CURSOR_ROTATE] = IDC_ROTATE;
    g_cursorIds[CURSOR_VERT_GUIDE] = IDC_VERT_GUIDELINE;
    g_cursorIds[CURSOR_HORZ_GUIDE] = IDC_HORZ_GUIDELINE;
    g_cursorIds[CURSOR_PLACING] = IDC_PLACING;
    g_cursorIds[CURSOR_DRAG_1] = IDC_DRAG_CLIPART;
    g_cursorIds[CURSOR_DRAG_2] = IDC_DRAG_PAPER;
}

BOOL IsSystemCursorId(UINT id)
{
    static const LPCSTR system[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,   IDC_UPARROW, IDC_SIZENWSE,
                                    IDC_SIZENESW, IDC_SIZEWE,   IDC_SIZENS, IDC_SIZEALL, IDC_NO};
    for (LPCSTR s : system)
        if (SystemId(s) == id)
            return TRUE;
    return FALSE;
}

HCURSOR LoadCursorById(UINT id)
{
    if (IsSystemCursorId(id))
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(id));
    return LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

BOOL SetCursorById(UINT id)
{
    HCURSOR cursor = LoadCursorById(id);
    if (cursor == nullptr)
        return FALSE;
    SetCursor(cursor);
    return TRUE;
}

UINT GetViewCursorId(int mode, int hoverCode, BOOL horizontalGuide)
{
    switch (mode)
    {
    case 0: // idle
    case 3: // objects selected
        switch (hoverCode)
        {
        case 1:
        case 5: return SystemId(IDC_SIZENWSE);
        case 2:
        case 6: return SystemId(IDC_SIZENS);
        case 3:
        case 7: return SystemId(IDC_SIZENESW);
        case 4:
        case 8: return SystemId(IDC_SIZEWE);
        case 9: return IDC_ROTATE;
        case 11: return IDC_HORZ_GUIDELINE;
        case 12: return IDC_VERT_GUIDELINE;
        default: return SystemId(IDC_ARROW);
        }
    case 7: return horizontalGuide ? IDC_HORZ_GUIDELINE : IDC_VERT_GUIDELINE;
    case 8: return IDC_PLACING;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9: return SystemId(IDC_ARROW);
    default: return 0;
    }
}
