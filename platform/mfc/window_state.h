// What the window core's sources share among themselves.
#pragma once

#include <mfc.h>

namespace afxwnd
{

// How many window procedure calls are running now (0 between messages).
int CallDepth();
// The end of an object's tie to its window after WM_NCDESTROY: the main window ends the loop,
// the object is detached and gets PostNcDestroy.
void FinishNcDestroy(CWnd* pWnd);
// The parent of a child window, the owner of any other.
HWND ParentOwner(HWND hWnd);

} // namespace afxwnd
