// Shared pieces of the menu and MDI tests: a clean headless screen per test and a frame window
// whose procedure writes the menu messages it gets into a log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/user/menu_internal.h"

#include "platform/win32/testing/headless_screen.h"

namespace menutest
{

using Strings = std::vector<std::string>;

inline Strings& Log()
{
    static Strings log;
    return log;
}

// Called for every message the test frame gets, before the default procedure; returning true
// means "handled, answer 0".
inline std::function<bool(HWND, UINT, WPARAM, LPARAM)>& Reaction()
{
    static std::function<bool(HWND, UINT, WPARAM, LPARAM)> reaction;
    return reaction;
}

inline std::string Hex(ULONG_PTR v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%lx", static_cast<unsigned long>(v));
    return buffer;
}

inline LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITMENU:
        Log().push_back("WM_INITMENU");
        break;
    case WM_INITMENUPOPUP:
        Log().push_back("WM_INITMENUPOPUP " + std::to_string(LOWORD(lParam)) +
                        (HIWORD(lParam) ? " system" : ""));
        break;
    case WM_COMMAND:
        Log().push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)) +
                        (HIWORD(wParam) == 1 ? " accel" : ""));
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_KEYMENU && (wParam & 0xFFF0) != SC_MOUSEMENU)
            Log().push_back("WM_SYSCOMMAND " + Hex(wParam & 0xFFF0));
        break;
    case WM_ENTERMENULOOP:
        Log().push_back("WM_ENTERMENULOOP");
        break;
    case WM_EXITMENULOOP:
        Log().push_back("WM_EXITMENULOOP");
        break;
    default:
        break;
    }
    if (Reaction() && Reaction()(hwnd, message, wParam, lParam))
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline const char* const FRAME_CLASS = "MenuTestFrame";

inline void RegisterFrameClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FrameProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = FRAME_CLASS;
    RegisterClassA(&wc);
    done = true;
}

// Messages of one kind out of the log.
inline Strings Only(const std::string& prefix)
{
    Strings out;
    for (const std::string& e : Log())
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

inline Strings Take()
{
    Strings out;
    out.swap(Log());
    return out;
}

inline POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class MenuTest : public w32test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        // Other tests of the window manager put hooks of their own in place.
        w32::InstallMenuHooks();
        RegisterFrameClass();
        Log().clear();
        Reaction() = nullptr;
    }
    void TearDown() override
    {
        Reaction() = nullptr;
        CHeadlessScreenTest::TearDown();
        Log().clear();
    }

    HWND MakeFrame(HMENU menu, int width = 400, int height = 300)
    {
        HWND hwnd = CreateWindowExA(0, FRAME_CLASS, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                    20, width, height, nullptr, menu, nullptr, nullptr);
        w32::HarnessPumpUntilIdle();
        Log().clear();
        return hwnd;
    }
};

} // namespace menutest
