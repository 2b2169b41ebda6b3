// paperset's cursor table and cursor setter (InitCursorTable at start-up, SetCursorById
// wherever a cursor is shown), and the view's choice of cursor for its mouse mode and hover
// code, which its OnSetCursor hands to SetCursorById.
#pragma once

#include "paperset/resources/resource_ids.h"

#include <mfc.h>

enum CursorRole {
    CURSOR_ARROW,
    CURSOR_VIEW_DEFAULT,
    CURSOR_WAIT,
    CURSOR_SIZE_NWSE,
    CURSOR_SIZE_NESW,
    CURSOR_SIZE_NS,
    CURSOR_SIZE_WE,
    CURSOR_ROTATE,
    CURSOR_VERT_GUIDE,
    CURSOR_HORZ_GUIDE,
    CURSOR_PLACING,
    CURSOR_DRAG_1,
    CURSOR_DRAG_2,
    CURSOR_ROLE_COUNT
};

// The cursor id of each role; 0 until InitCursorTable has run.
extern UINT g_cursorIds[CURSOR_ROLE_COUNT];
void InitCursorTable();

// IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
// IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL and IDC_NO come from the system.
BOOL IsSystemCursorId(UINT id);
// The cursor of an id: a system cursor from the system, any other id from the program's
// resources (registered by RegisterPapersetResources); null when the program has no such cursor.
HCURSOR LoadCursorById(UINT id);
// Makes the cursor of the id current. A cursor the program lacks leaves the current one
// showing (rather than hiding the pointer) and answers FALSE.
BOOL SetCursorById(UINT id);

// The view's cursor for its mouse mode (MouseMode 0-9) and hover code (0-12); `horizontalGuide`
// tells which kind of guideline a guide drag moves. 0 when the framework's default handling
// should choose (modes above 9).
UINT GetViewCursorId(int mode, int hoverCode, BOOL horizontalGuide);
