// Mouse cursors by number, loaded once, with a nesting busy cursor that gives back the cursor
// chosen last when the outermost busy period ends.
#pragma once

#include <win32.h>

#include "kiln/ui/ui_shell.h"

constexpr CursorId CURSOR_ARROW = 1;
constexpr CursorId CURSOR_EYEDROPPER = 14;
constexpr CursorId CURSOR_WAIT = 20;
constexpr CursorId CURSOR_BLACK_POINT = 34;
constexpr CursorId CURSOR_MID_POINT = 35;
constexpr CursorId CURSOR_WHITE_POINT = 36;
constexpr CursorId LAST_CURSOR_ID = 42;

// Always 1; a cursor resource the program lacks leaves its handle null.
int LoadCursors();
void DestroyCursors();
// The handle that shows the id (null outside 1..42 or when its resource is missing).
HCURSOR GetCursorHandle(CursorId id);

void SetCursorById(CursorId id);
void PushBusyCursor();
void PopBusyCursor();
void EnableCursorChanges(int flag);
void OnBusyBegin();
void OnBusyEnd();

// The state the busy nesting keeps (for the window procedures and tests).
CursorId GetCurrentCursorId();
int GetBusyDepth();
// Back to the state of a fresh start, handles included (tests).
void ResetCursorState();
