// Shared pieces of the window core tests: a clean headless screen per test and a framework
// window class to create windows of.
#pragma once

#include <mfc.h>

#include <gtest/gtest.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "platform/win32/testing/headless_screen.h"

namespace wndtest
{

using Strings = std::vector<std::string>;

class CWindowTest : public w32test::CDialogScreenTest
{
protected:
    void TearDown() override
    {
        w32::HarnessSetIdleHook(nullptr);
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        w32test::CDialogScreenTest::TearDown();
    }

    // A white-backed class with double clicks.
    static LPCTSTR WhiteClass()
    {
        return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW),
                                   (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }

    // A visible top-level window of pWnd at (x, y), size cx x cy.
    static bool MakeTop(CWnd& wnd, int x = 20, int y = 20, int cx = 320, int cy = 240,
                        DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        return wnd.CreateEx(0, WhiteClass(), "Test", style, x, y, cx, cy, NULL, NULL) != FALSE;
    }

    // The centre of a child window in screen coordinates.
    static CPoint ScreenCentre(HWND hWnd)
    {
        RECT r;
        ::GetWindowRect(hWnd, &r);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static void Pump() { w32::HarnessPumpUntilIdle(); }
};

} // namespace wndtest
