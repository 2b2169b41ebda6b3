// Shared pieces of the window manager tests: a clean headless screen per test, and windows
// whose procedure writes every message it gets into a log.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/testing/headless_screen.h"

namespace wmtest
{

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

inline std::map<HWND, std::string>& Names()
{
    static std::map<HWND, std::string> names;
    return names;
}

// The name the window being created takes when its first message arrives.
inline std::string& PendingName()
{
    static std::string name;
    return name;
}

inline const char* MessageName(UINT m)
{
    switch (m)
    {
#define W32_NAME(x)                                                                                \
    case x:                                                                                        \
        return #x;
        W32_NAME(WM_CREATE)
        W32_NAME(WM_DESTROY)
        W32_NAME(WM_MOVE)
        W32_NAME(WM_SIZE)
        W32_NAME(WM_ACTIVATE)
        W32_NAME(WM_SETFOCUS)
        W32_NAME(WM_KILLFOCUS)
        W32_NAME(WM_ENABLE)
        W32_NAME(WM_PAINT)
        W32_NAME(WM_CLOSE)
        W32_NAME(WM_ERASEBKGND)
        W32_NAME(WM_SHOWWINDOW)
        W32_NAME(WM_ACTIVATEAPP)
        W32_NAME(WM_CANCELMODE)
        W32_NAME(WM_SETCURSOR)
        W32_NAME(WM_MOUSEACTIVATE)
        W32_NAME(WM_CHILDACTIVATE)
        W32_NAME(WM_GETMINMAXINFO)
        W32_NAME(WM_WINDOWPOSCHANGING)
        W32_NAME(WM_WINDOWPOSCHANGED)
        W32_NAME(WM_NCCREATE)
        W32_NAME(WM_NCDESTROY)
        W32_NAME(WM_NCCALCSIZE)
        W32_NAME(WM_NCHITTEST)
        W32_NAME(WM_NCPAINT)
        W32_NAME(WM_NCACTIVATE)
        W32_NAME(WM_NCMOUSEMOVE)
        W32_NAME(WM_NCLBUTTONDOWN)
        W32_NAME(WM_NCLBUTTONUP)
        W32_NAME(WM_NCLBUTTONDBLCLK)
        W32_NAME(WM_KEYDOWN)
        W32_NAME(WM_KEYUP)
        W32_NAME(WM_CHAR)
        W32_NAME(WM_SYSKEYDOWN)
        W32_NAME(WM_SYSKEYUP)
        W32_NAME(WM_SYSCHAR)
        W32_NAME(WM_COMMAND)
        W32_NAME(WM_SYSCOMMAND)
        W32_NAME(WM_TIMER)
        W32_NAME(WM_HSCROLL)
        W32_NAME(WM_VSCROLL)
        W32_NAME(WM_MOUSEMOVE)
        W32_NAME(WM_LBUTTONDOWN)
        W32_NAME(WM_LBUTTONUP)
        W32_NAME(WM_LBUTTONDBLCLK)
        W32_NAME(WM_RBUTTONDOWN)
        W32_NAME(WM_RBUTTONUP)
        W32_NAME(WM_RBUTTONDBLCLK)
        W32_NAME(WM_PARENTNOTIFY)
        W32_NAME(WM_CAPTURECHANGED)
        W32_NAME(WM_ENTERSIZEMOVE)
        W32_NAME(WM_EXITSIZEMOVE)
        W32_NAME(WM_SIZING)
        W32_NAME(WM_MOVING)
        W32_NAME(WM_STYLECHANGING)
        W32_NAME(WM_STYLECHANGED)
        W32_NAME(WM_DISPLAYCHANGE)
        W32_NAME(WM_CONTEXTMENU)
#undef W32_NAME
    default:
        return nullptr;
    }
}

// Messages that only show the window manager thinking (hit tests, cursors, text queries) stay out
// of the log unless asked for.
inline bool& LogNoise()
{
    static bool on = false;
    return on;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const char* name = MessageName(message);
    bool noise = message == WM_NCHITTEST || message == WM_SETCURSOR || message == WM_NCPAINT ||
                 message == WM_ERASEBKGND || message == WM_NCMOUSEMOVE ||
                 message == WM_GETMINMAXINFO || message == WM_NCCALCSIZE;
    if (name && (!noise || LogNoise()))
    {
        if (Names().find(hwnd) == Names().end() && !PendingName().empty())
        {
            Names()[hwnd] = PendingName();
            PendingName().clear();
        }
        auto it = Names().find(hwnd);
        std::string who = it != Names().end() ? it->second : "?";
        Log().push_back(who + ":" + name);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline const char* const LOG_CLASS = "WmTestLogging";
inline const char* const PLAIN_CLASS = "WmTestPlain";

inline void RegisterTestClasses()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.cbWndExtra = 16;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = LOG_CLASS;
    RegisterClassA(&wc);
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    plain.lpszClassName = PLAIN_CLASS;
    RegisterClassA(&plain);
    done = true;
}

inline HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                 DWORD exStyle = 0, UINT_PTR id = 0)
{
    PendingName() = name;
    HWND hwnd = CreateWindowExA(exStyle, LOG_CLASS, name, style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(id), nullptr, nullptr);
    PendingName().clear();
    if (hwnd)
        Names()[hwnd] = name;
    return hwnd;
}

inline std::vector<std::string> Take()
{
    std::vector<std::string> out;
    out.swap(Log());
    return out;
}

// The log entries of one window only.
inline std::vector<std::string> TakeFor(const std::string& who)
{
    std::vector<std::string> out;
    for (const std::string& e : Log())
        if (e.rfind(who + ":", 0) == 0)
            out.push_back(e.substr(who.size() + 1));
    Log().clear();
    return out;
}

inline void HarnessPumpUntilIdleForTest()
{
    w32::HarnessPumpUntilIdle();
}

// Moves the virtual clock without pumping, so that due timers wait in the queue.
inline void HarnessAdvanceClockNoPump(DWORD ms)
{
    w32::AdvanceTestClock(ms);
}

class WmTest : public w32test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        RegisterTestClasses();
        Log().clear();
        Names().clear();
        LogNoise() = false;
    }
    void TearDown() override
    {
        CHeadlessScreenTest::TearDown();
        Log().clear();
        Names().clear();
    }
};

} // namespace wmtest
