// Shell services: files dropped on a window from the desktop (WM_DROPFILES).
#pragma once

#include <string>
#include <vector>

#include "win32_types.h"

#define WM_DROPFILES 0x0233

// Marks the window as taking dropped files (WS_EX_ACCEPTFILES), or no longer.
void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise the file's path (UTF-8): with no buffer its
// length, else at most size - 1 bytes and a NUL, never cutting a character; returns the bytes
// copied. 0 for a bad handle or index.
UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
// Where the files were dropped, in the client coordinates of the window that got them; TRUE when
// that point is in its client area.
BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point);
// Frees the drop; its handle means nothing afterwards.
void WINAPI DragFinish(HDROP drop);

namespace w32
{

// Files dropped at a point of the screen: the window there, or the nearest of its parents, that
// takes files gets WM_DROPFILES with them, in order. False (and nothing posted) when no window
// there takes files or the list is empty.
bool DropFiles(POINT screen, const std::vector<std::string>& paths);

// The harness's drop, as a user dropping files from the desktop at (x, y).
bool HarnessDropFiles(int x, int y, const std::vector<std::string>& paths);

} // namespace w32
