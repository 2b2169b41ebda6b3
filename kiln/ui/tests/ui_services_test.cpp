// The start-up status line, the modeless dialog and the interface switched off around a modal
// job.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_services.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace w32;

namespace
{

class UiServicesTest : public kiln_test::CPaletteHostTest
{
};

TEST_F(UiServicesTest, SplashStatusDrawsOnAWhiteBandOfTheStartupWindow)
{
    ShowSplashStatus(IDS_READING_CMYK_TABLES); // no start-up window: nothing happens
    m_shell.m_splash = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 20, 20, 300, 240,
                                       nullptr, nullptr, nullptr, nullptr);
    HBRUSH grey = CreateSolidBrush(RGB(0, 0, 128));
    HDC dc = GetDC(m_shell.m_splash);
    RECT all{0, 0, 300, 240};
    FillRect(dc, &all, grey);
    ReleaseDC(m_shell.m_splash, dc);
    DeleteObject(grey);
    GetSplashStatusLine().ShowSplashStatus(IDS_READING_CMYK_TABLES);
    // The band is white where no text is, and its text is dark; outside it nothing changed.
    EXPECT_EQ(HarnessScreenPixel(20 + 259, 20 + 208), RGB(255, 255, 255));
    EXPECT_EQ(HarnessScreenPixel(20 + 10, 20 + 220), RGB(255, 255, 255));
    EXPECT_EQ(HarnessScreenPixel(20 + 9, 20 + 208), RGB(0, 0, 128));
    EXPECT_EQ(HarnessScreenPixel(20 + 10, 20 + 221), RGB(0, 0, 128));
    int dark = 0;
    for (int x = 10; x < 200; ++x)
        for (int y = 208; y < 221; ++y)
            dark += HarnessScreenPixel(20 + x, 20 + y) == RGB(0, 0, 0);
    EXPECT_GT(dark, 20);
    DestroyWindow(m_shell.m_splash);
}

TEST_F(UiServicesTest, ModalJobsSwitchPalettesAndMenusOffAndNestedOnesWait)
{
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 100, "File");
    AppendMenuA(bar, MF_STRING, 101, "Edit");
    SetMenu(m_shell.m_frame, bar);
    CPaletteGroupWindow group(CIntRect(10, 10, 100, 100), false);
    DisableUiForModal();
    DisableUiForModal();
    EXPECT_TRUE(IsUiDisabledForModal());
    EXPECT_FALSE(IsWindowEnabled(group.GetHandle()));
    EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    EnableUiAfterModal();
    EXPECT_FALSE(IsWindowEnabled(group.GetHandle())); // the outer job still runs
    EnableUiAfterModal();
    EXPECT_TRUE(IsWindowEnabled(group.GetHandle()));
    EXPECT_FALSE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    EnableUiAfterModal(); // one too many changes nothing
    EXPECT_FALSE(IsUiDisabledForModal());
}

TEST_F(UiServicesTest, DestroyModelessDialogForgetsIt)
{
    DestroyModelessDialog(); // none: nothing happens
    HWND dialog = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    m_shell.m_modeless = dialog;
    DestroyModelessDialog();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(m_shell.m_modeless, nullptr);
}

} // namespace
