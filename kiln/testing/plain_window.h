// A plain top-level window of the harness: what owns the clipboard in a test, or stands for
// another program. The caller destroys it.
#pragma once

#include <win32.h>

namespace kiln_test
{

inline HWND MakePlainWindow(const char* title)
{
    static bool registered = false;
    if (!registered)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KilnTestPlainWindow";
        RegisterClassA(&wc);
        registered = true;
    }
    return CreateWindowExA(0, "KilnTestPlainWindow", title, WS_OVERLAPPED, 0, 0, 50, 50,
                           nullptr, nullptr, nullptr, nullptr);
}

} // namespace kiln_test
