// A window class of the harness whose messages go to the toolkit window (CWindow) that holds
// the handle, as the program's own classes route them, for tests that make toolkit windows of
// their own.
#pragma once

#include "kiln/ui/window.h"

#include <win32.h>

namespace kiln_test
{

inline LRESULT CALLBACK ToolkitWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (CWindow* w = CWindow::FromHandle(hwnd))
        if (w->HandleMessage(message, wParam, lParam, &result))
            return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registers the class under `name` the first time.
inline void RegisterToolkitWindowClass(const char* name, UINT style = 0)
{
    WNDCLASSA wc{};
    if (GetClassInfoA(GetModuleHandleA(nullptr), name, &wc))
        return;
    wc.style = style;
    wc.lpfnWndProc = ToolkitWindowProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = name;
    wc.hInstance = GetModuleHandleA(nullptr);
    RegisterClassA(&wc);
}

} // namespace kiln_test
