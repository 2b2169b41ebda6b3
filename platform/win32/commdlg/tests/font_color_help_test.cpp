// The Font and Color dialogs through the harness, and WinHelp with and without a help file.
#include "platform/win32/commdlg/tests/commdlg_test_util.h"

#include <cstring>

using namespace cdtest;
using namespace w32;

namespace
{

class FontColorHelpTest : public CommonDialogTest
{
};

int ScreenDpi()
{
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

TEST_F(FontColorHelpTest, ChooseFontStartsFromTheLogFontAndGivesTheChoiceBack)
{
    LOGFONTA lf{};
    lf.lfHeight = -16; // 12 points at 96 dpi
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof(cf);
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    ASSERT_EQ(cf.Flags, 0x141u);
    cf.rgbColors = RGB(0, 0, 128);
    std::string face, style, size, color;
    LRESULT faces = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            EXPECT_EQ(HarnessCommonDialogKind(h), CommonDialogKind::Font);
            face = HarnessItemText(h, cmb1);
            style = HarnessItemText(h, cmb2);
            size = HarnessItemText(h, cmb3);
            color = ComboTextOf(h, cmb4);
            faces = SendDlgItemMessageA(h, cmb1, CB_GETCOUNT, 0, 0);
            SetDlgItemTextA(h, cmb3, "18");
            SendDlgItemMessageA(h, cmb4, CB_SETCURSEL, 9, 0); // Red
            RunSteps({[h] { HarnessClickItem(h, chx2); }, [h] { HarnessPressOk(h); }});
        });
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(style, "Bold");
    EXPECT_EQ(size, std::to_string(16 * 72 / ScreenDpi()));
    EXPECT_EQ(color, "Navy");
    EXPECT_GT(faces, 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -(18 * ScreenDpi() + 36) / 72);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(cf.iPointSize, 180);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
    EXPECT_NE(cf.nFontType & BOLD_FONTTYPE, 0);
}

TEST_F(FontColorHelpTest, PrinterFontsAreSizedForThePrinter)
{
    HDC printer = CreateDCA("WINSPOOL", PDF_PRINTER_NAME, nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 300);
    struct Case
    {
        DWORD fonts;
        LONG height; // 12 points
    };
    const Case cases[] = {{CF_BOTH, -50}, {CF_SCREENFONTS, -(12 * ScreenDpi() + 36) / 72}};
    for (const Case& c : cases)
    {
        LOGFONTA lf{};
        lf.lfHeight = c.height;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        CHOOSEFONTA cf{};
        cf.lStructSize = sizeof(cf);
        cf.hDC = printer;
        cf.lpLogFont = &lf;
        cf.Flags = c.fonts | CF_INITTOLOGFONTSTRUCT;
        std::string size;
        HarnessQueueDialogScript([&](const HarnessDialog& d)
                                 {
                                     size = HarnessItemText(d.m_hwnd, cmb3);
                                     HarnessPressOk(d.m_hwnd);
                                 });
        ASSERT_TRUE(ChooseFontA(&cf));
        EXPECT_EQ(size, "12");
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(cf.iPointSize, 120);
    }
    DeleteDC(printer);
}

TEST_F(FontColorHelpTest, ChooseFontRefusesASizeThatIsNoNumber)
{
    LOGFONTA lf{};
    std::strcpy(lf.lfFaceName, "Arial");
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof(cf);
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 SetDlgItemTextA(d.m_hwnd, cmb3, "big");
                                 HarnessPressOk(d.m_hwnd);
                             });
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text, "Size must be a number.");
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = 20;
    cf.nSizeMax = 10;
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
}

TEST_F(FontColorHelpTest, ChooseColorFullyOpenWithCustomColours)
{
    COLORREF custom[16];
    for (int i = 0; i < 7; ++i)
        custom[i] = RGB(10 * i, 20, 30);
    for (int i = 7; i < 16; ++i)
        custom[i] = RGB(255, 255, 255);
    COLORREF original[16];
    std::memcpy(original, custom, sizeof(custom));
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof(cc);
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN;
    bool rainbowShown = false;
    RECT frame{};
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            EXPECT_EQ(HarnessCommonDialogKind(h), CommonDialogKind::Color);
            GetWindowRect(h, &frame);
            RECT rainbow{};
            GetWindowRect(GetDlgItem(h, COLOR_RAINBOW), &rainbow);
            rainbowShown = rainbow.right <= frame.right && IsWindowVisible(GetDlgItem(h, COLOR_RAINBOW));
            RunSteps({[h] { HarnessClickItem(h, 0x2000 + 8); }, // the basic red
                      [h] { HarnessTypeIntoItem(h, COLOR_GREEN, "128"); },
                      [h] { HarnessClickItem(h, COLOR_ADD); },
                      [h] { HarnessPressOk(h); }});
        });
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_TRUE(rainbowShown);
    EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
    EXPECT_EQ(custom[0], RGB(255, 128, 0));
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(custom[i], original[i]) << i;

    // Cancel leaves the custom colours as they were, and the narrow form hides the mixer.
    std::memcpy(custom, original, sizeof(custom));
    cc.Flags = CC_RGBINIT;
    cc.rgbResult = RGB(1, 2, 3);
    int narrow = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            RECT r{}, rainbow{};
            GetWindowRect(d.m_hwnd, &r);
            GetWindowRect(GetDlgItem(d.m_hwnd, COLOR_RAINBOW), &rainbow);
            narrow = r.right <= rainbow.left;
            EXPECT_EQ(HarnessItemText(d.m_hwnd, COLOR_BLUE), "3");
            HWND h = d.m_hwnd;
            RunSteps({[h] { HarnessClickItem(h, COLOR_ADD); },
                      [h] { HarnessPressCancel(h); }});
        });
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_TRUE(narrow);
    EXPECT_EQ(std::memcmp(custom, original, sizeof(custom)), 0);
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
}

TEST_F(FontColorHelpTest, WinHelpWithoutAHelpFileAsksAndNeverCrashes)
{
    HarnessQueueMessageBoxAnswer(IDNO);
    EXPECT_FALSE(WinHelpA(nullptr, "kiln.hlp", HELP_CONTEXT, 1023));
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text,
              "Cannot find the kiln.hlp file. Do you want to try to find this file yourself?");
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_caption, "Windows Help");
    // Yes opens the Open dialog to look for it; Cancel there gives up.
    HarnessQueueMessageBoxAnswer(IDYES);
    std::string title;
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 title = d.m_caption;
                                 HarnessPressCancel(d.m_hwnd);
                             });
    EXPECT_FALSE(WinHelpA(nullptr, "kiln.hlp", HELP_CONTENTS, 0));
    EXPECT_EQ(title, "Find KILN.HLP");
    // HELP_QUIT does nothing at all.
    size_t boxes = HarnessMessageBoxLog().size();
    EXPECT_TRUE(WinHelpA(nullptr, "kiln.hlp", HELP_QUIT, 0));
    EXPECT_EQ(HarnessMessageBoxLog().size(), boxes);
    ASSERT_EQ(HarnessHelpLog().size(), 3u);
    EXPECT_EQ(HarnessHelpLog()[0].m_command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(HarnessHelpLog()[0].m_data, 1023u);
    EXPECT_FALSE(HarnessHelpLog()[0].m_found);
}

TEST_F(FontColorHelpTest, WinHelpFindsAHelpFileBesideTheProgram)
{
    char module[4096] = "";
    DWORD n = GetModuleFileNameA(nullptr, module, sizeof(module));
    ASSERT_GT(n, 0u);
    std::string folder(module, n);
    folder.resize(folder.rfind('/'));
    std::string help = folder + "/Present.HLP";
    WriteFile(help);
    EXPECT_TRUE(WinHelpA(nullptr, "present.hlp", HELP_CONTEXT, 0x20017));
    std::remove(help.c_str());
    EXPECT_TRUE(HarnessMessageBoxLog().empty());
    ASSERT_EQ(HarnessHelpLog().size(), 1u);
    EXPECT_TRUE(HarnessHelpLog()[0].m_found);
}

} // namespace
