// A frame window and a UI shell for tests of palettes and their controls: the frame records
// the commands it receives and is the frame window service's; the shell answers a status bar of
// 20 pixels, the help text and a Picker colour.
#pragma once

#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/foundation/color_values.h"
#include "kiln/testing/engine_services.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/window_input.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/ui_shell.h"
#include "kiln/foundation/messages.h"
#include "kiln/ui/window_helpers.h"

namespace kiln_test
{

class CPaletteTestShell : public IUiShell
{
public:
    int GetStatusBarHeight() override { return 20; }
    void RefreshMenus() override { ++m_refreshes; }
    void ShowHelpText(const char* text) override { m_help = text ? text : ""; }
    void OnPointerOverPalette() override { ++m_pointerOverPalette; }
    bool GetPickerColor(int mode, CColor* color) override
    {
        m_pickerMode = mode;
        *color = m_picker;
        return m_hasPicker;
    }
    void SetPickerColor(int mode, const CColor& color) override
    {
        m_pickerMode = mode;
        m_picker = color;
    }
    void ShowPickerPalette() override { ++m_pickerShown; }
    void ShowToolPalettes() override { ++m_toolPalettesShown; }
    HWND GetSplashWindow() override { return m_splash; }
    HWND GetModelessDialog() override { return m_modeless; }
    void ForgetModelessDialog() override { m_modeless = nullptr; }

    HWND m_frame = nullptr;
    int m_refreshes = 0;
    std::string m_help;
    int m_pointerOverPalette = 0;
    std::vector<int> m_commands;
    bool m_hasPicker = true;
    CColor m_picker;
    int m_pickerMode = -1;
    int m_pickerShown = 0;
    int m_toolPalettesShown = 0;
    HWND m_splash = nullptr;
    HWND m_modeless = nullptr;
};

// A fresh headless screen with a 640 x 480 frame and the shell installed.
class CPaletteHostTest : public CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        LoadUiColorScheme();
        // The frame's class is the program's, so the palette walks find its children.
        char title[256] = "";
        LoadResString(IDS_PRODUCT_TITLE, title, sizeof(title));
        std::string frameClass = std::string(title) + ":Frame";
        WNDCLASSA wc{};
        if (!GetClassInfoA(GetModuleHandleA(nullptr), frameClass.c_str(), &wc))
        {
            wc.lpfnWndProc = FrameProc;
            wc.lpszClassName = frameClass.c_str();
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
            RegisterClassA(&wc);
        }
        m_shell.m_frame = CreateWindowExA(0, frameClass.c_str(), "", WS_POPUP | WS_VISIBLE, 0, 0,
                                          640, 480, nullptr, nullptr, nullptr, nullptr);
        TestServices().m_frameWindow.m_frame = m_shell.m_frame;
        Current() = &m_shell;
        g_uiShellService.Install(&m_shell);
    }
    void TearDown() override
    {
        g_uiShellService.Install(&GetNoUiShell());
        Current() = nullptr;
        TestServices().m_frameWindow.m_frame = nullptr;
        DestroyWindow(m_shell.m_frame);
        CHeadlessScreenTest::TearDown();
    }
    static CPaletteTestShell*& Current()
    {
        static CPaletteTestShell* shell = nullptr;
        return shell;
    }
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && Current())
            Current()->m_commands.push_back(LOWORD(wParam));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    CPaletteTestShell m_shell;
};

// The same with the group window the test makes in m_group (and deletes), driven at its client
// points; each input is then settled.
class CPaletteGroupHostTest : public CPaletteHostTest
{
protected:
    CIntPoint Screen(CIntPoint p) { return m_group->ClientToScreenPoint(p); }
    COLORREF At(CIntPoint p) { return PixelInWindow(m_group, p); }
    void Click(CIntPoint p)
    {
        ClickInWindow(m_group, p);
        w32::HarnessPumpUntilIdle();
    }
    void Drag(std::initializer_list<CIntPoint> points)
    {
        DragInWindow(m_group, points);
        w32::HarnessPumpUntilIdle();
    }

    CPaletteGroupWindow* m_group = nullptr;
};

} // namespace kiln_test
