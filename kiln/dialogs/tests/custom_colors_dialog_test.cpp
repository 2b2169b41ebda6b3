// The Custom Colors dialog over colour books the tests write in a scratch program folder, with
// a real Picker palette: page turns by holding the button above or below the list, rows chosen
// by mouse and by the arrow keys of the list's key holder, books chosen in the combo box, and OK
// handing the chosen CMYK colour to the Picker in its own model.
#include <win32.h>
#include <win32_harness.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "kiln/color/color_books.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/custom_colors_dialog.h"
#include "kiln/dialogs/palette_dialog_answers.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/tests/colors_test_application.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "platform/win32/testing/message_box_script.h"

using namespace w32;

namespace
{

// Seven entries of three rows: pages 0 and 1 can be reached, the partial page 2 cannot.
const char* const SEVEN = "ACF 1.0\n"
                          "Seven Test Colors\n"
                          "Copyright: Seven notice\n"
                          "AboutMessage: About seven.\n"
                          "Names: Seven\n"
                          "Rows: 3\n"
                          "Entries: 7\n"
                          "Prefix: S\n"
                          "Suffix: X\n"
                          "Models: CMYK\n"
                          "Data:\n"
                          "0.2 0.4 0.6 0.8 One\n"
                          "0.5 0 0 0 Two\n"
                          "0 0.5 0 0 Three\n"
                          "0 0 0.5 0 Four\n"
                          "0 0 0 0.5 Five\n"
                          "0.25 0.25 0 0 Six\n"
                          "1 1 1 1 Seven\n";
// Fewer entries than one page holds.
const char* const SHORT = "ACF 1.0\n"
                          "Short Test Colors\n"
                          "Copyright: Short notice\n"
                          "Rows: 5\n"
                          "Entries: 2\n"
                          "Models: CMYK\n"
                          "Data:\n"
                          "0 0.6 0.6 0 Red\n"
                          "0.6 0.6 0 0 Blue\n";

class CustomColorsDialogTest : public kiln_test::CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteGroupHostTest::SetUp();
        SetProgramFolderOverride(m_program.Path().c_str());
        char folder[PATH_BUFFER];
        GetColorsFolder(folder);
        m_colors = folder;
        std::filesystem::create_directories(m_colors);
        w32test::ScriptMessageBoxes(&m_boxes);
        // The swatches show the books' inks through the separation model.
        BuildDefaultCmyToRgbTables();
        g_paletteApplicationService.Install(&m_application);
        m_group = new CPaletteGroupWindow(CIntRect(420, 20, 630, 250), true);
        m_picker = new CPickerPalette(PICKER_PALETTE_COMMAND);
        m_group->AddPalette(m_picker);
        m_picker->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        delete m_group;
        g_paletteApplicationService.Remove();
        g_paletteDialogsService.Remove();
        SetProgramFolderOverride(nullptr);
        CPaletteGroupHostTest::TearDown();
    }
    void WriteBook(const char* name, const char* text)
    {
        ASSERT_TRUE(kiln_test::WriteFileText(m_colors + name, text));
    }
    // The press inside the list at the row, `rests` moves at `to`, and the release there.
    static void Press(HWND dialog, CIntPoint at, CIntPoint to, int rests = 3)
    {
        POINT a{at.x, at.y};
        POINT b{to.x, to.y};
        ClientToScreen(dialog, &a);
        ClientToScreen(dialog, &b);
        HarnessMouseMove(a.x, a.y);
        HarnessMouseDown(a.x, a.y);
        for (int i = 0; i < rests; ++i)
            HarnessMouseMove(b.x, b.y);
        HarnessMouseUp(b.x, b.y);
        HarnessPumpUntilIdle();
    }
    static CIntPoint RowCentre(int row)
    {
        CIntRect r;
        EXPECT_TRUE(GetColorBookRowRect(row, &r));
        return CIntPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void ClickRow(HWND dialog, int row)
    {
        Press(dialog, RowCentre(row), RowCentre(row));
    }
    // Holds the button above (-1) or below (1) the list for `rests` looks at the mouse.
    static void HoldOutside(HWND dialog, int side, int rests)
    {
        CIntRect list;
        ASSERT_TRUE(GetCustomColorsListRect(&list));
        CIntPoint inside = RowCentre(0);
        CIntPoint outside(inside.x, side < 0 ? list.top - 6 : list.bottom + 6);
        Press(dialog, inside, outside, rests);
    }
    std::array<int, 4> PickerValues() const
    {
        std::array<int, 4> v{};
        m_picker->GetSliderValues(v.data());
        return v;
    }
    // The dialog opened with the Picker's colour; the script runs inside it.
    int Run(std::function<void(HWND)> script)
    {
        HarnessQueueDialogScript([script](const HarnessDialog& d) {
            EXPECT_EQ(d.m_caption, "Custom Colors");
            // A script that presses neither OK nor Cancel leaves the dialog to the screen's
            // Escape.
            script(d.m_hwnd);
        });
        CColor rgb;
        m_picker->GetColor(COLOR_MODE_RGB, &rgb);
        return ShowCustomColorsDialog(m_picker, rgb);
    }

    kiln_test::CScratchFolder m_program{"program"};
    std::string m_colors;
    std::vector<std::string> m_boxes;
    colors_test::CTestPaletteApplication m_application;
    CPaletteGroupWindow* m_group = nullptr;
    CPickerPalette* m_picker = nullptr;
};

TEST_F(CustomColorsDialogTest, RowsAndPageTurnsStopAtTheLastWholePage)
{
    WriteBook("seven.acf", SEVEN);
    std::vector<std::string> seen;
    EXPECT_EQ(Run([&](HWND d) {
                  EXPECT_EQ(GetCustomColorsPage(), 0);
                  EXPECT_EQ(GetCustomColorsRow(), 0);
                  EXPECT_EQ(HarnessItemText(d, CUSTOM_NAME), "One");
                  EXPECT_EQ(HarnessItemText(d, CUSTOM_NOTICE), "Seven notice");
                  EXPECT_EQ(HarnessItemText(d, CUSTOM_CYAN), "20");
                  EXPECT_EQ(HarnessItemText(d, CUSTOM_BLACK), "80");
                  ClickRow(d, 2);
                  EXPECT_EQ(GetCustomColorsRow(), 2);
                  seen.push_back(HarnessItemText(d, CUSTOM_NAME));
                  HoldOutside(d, 1, 6);
                  EXPECT_EQ(GetCustomColorsPage(), 1) << "entries / rows - 1";
                  EXPECT_EQ(GetCustomColorsRow(), 2);
                  seen.push_back(HarnessItemText(d, CUSTOM_NAME));
                  HoldOutside(d, -1, 4);
                  EXPECT_EQ(GetCustomColorsPage(), 0);
                  seen.push_back(HarnessItemText(d, CUSTOM_NAME));
              }),
              1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Three", "Six", "Three"}));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CustomColorsDialogTest, TheArrowKeysMoveRowByRowAcrossThePages)
{
    WriteBook("seven.acf", SEVEN);
    std::vector<std::string> names;
    Run([&](HWND d) {
        ClickRow(d, 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, CUSTOM_KEYS)) << "the list's key holder";
        auto key = [&](UINT vk) {
            HarnessKeyPress(vk);
            HarnessPumpUntilIdle();
            names.push_back(std::to_string(GetCustomColorsPage()) + "/" +
                            std::to_string(GetCustomColorsRow()) + " " +
                            HarnessItemText(d, CUSTOM_NAME));
        };
        key(VK_UP);
        key(VK_UP);
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_UP);
        key(VK_UP);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"0/0 One", "0/0 One", "0/1 Two", "0/2 Three",
                                               "1/0 Four", "1/1 Five", "1/2 Six", "1/2 Six",
                                               "1/1 Five", "1/0 Four"}));
}

TEST_F(CustomColorsDialogTest, OkHandsTheCmykEntryToThePickerInItsOwnModel)
{
    WriteBook("seven.acf", SEVEN);
    m_picker->SetModel(PICKER_MODEL_CMYK);
    Run([&](HWND d) { HarnessClickItem(d, IDOK); });
    EXPECT_EQ(PickerValues(), (std::array<int, 4>{20, 40, 60, 80}));

    m_picker->SetModel(PICKER_MODEL_RGB);
    EXPECT_EQ(Run([&](HWND d) {
        ClickRow(d, 1);
        EXPECT_EQ(GetCustomColorsRow(), 1);
        HarnessClickItem(d, IDOK);
    }), 1);
    EXPECT_EQ(m_picker->GetModel(), PICKER_MODEL_RGB) << "the Picker keeps its model";
    CColorBooks books(m_colors.c_str());
    ASSERT_TRUE(books.IsLoaded());
    CColor expected;
    books.GetEntryColor(&expected, 1, COLOR_MODE_RGB);
    CColor shown;
    m_picker->GetColor(COLOR_MODE_RGB, &shown);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shown.GetChannel(c), expected.GetChannel(c), 1) << c;
}

TEST_F(CustomColorsDialogTest, CancelAfterBrowsingBooksLeavesThePicker)
{
    WriteBook("seven.acf", SEVEN);
    WriteBook("short.acf", SHORT);
    m_picker->SetModel(PICKER_MODEL_CMYK);
    m_picker->SetColor(COLOR_MODE_CMYK, CColor());
    std::array<int, 4> before = PickerValues();
    std::vector<std::string> notices;
    Run([&](HWND d) {
        HWND combo = GetDlgItem(d, CUSTOM_BOOKS);
        ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
        int other = 1 - GetCustomColorsBook();
        SendMessageA(combo, CB_SETCURSEL, other, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(CUSTOM_BOOKS, CBN_CLOSEUP),
                     reinterpret_cast<LPARAM>(combo));
        HarnessPumpUntilIdle();
        EXPECT_EQ(GetCustomColorsBook(), other);
        notices.push_back(HarnessItemText(d, CUSTOM_NOTICE));
        SendMessageA(combo, CB_SETCURSEL, 1 - other, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(CUSTOM_BOOKS, CBN_CLOSEUP),
                     reinterpret_cast<LPARAM>(combo));
        HarnessPumpUntilIdle();
        notices.push_back(HarnessItemText(d, CUSTOM_NOTICE));
        ClickRow(d, 1);
        HarnessClickItem(d, IDCANCEL);
    });
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0], notices[1]);
    EXPECT_EQ(PickerValues(), before);
}

TEST_F(CustomColorsDialogTest, ABookShorterThanOnePageKeepsItsOnlyPage)
{
    WriteBook("short.acf", SHORT);
    m_picker->SetModel(PICKER_MODEL_CMYK);
    Run([&](HWND d) {
        EXPECT_EQ(HarnessItemText(d, CUSTOM_NAME), "Red");
        HoldOutside(d, 1, 3);
        EXPECT_EQ(GetCustomColorsPage(), 0);
        EXPECT_EQ(HarnessItemText(d, CUSTOM_NAME), "Red");
        ClickRow(d, 4);
        EXPECT_EQ(GetCustomColorsRow(), 0) << "a row without an entry is not chosen";
        ClickRow(d, 1);
        EXPECT_EQ(HarnessItemText(d, CUSTOM_NAME), "Blue");
        HarnessClickItem(d, IDOK);
    });
    EXPECT_EQ(PickerValues(), (std::array<int, 4>{60, 60, 0, 0}));
}

TEST_F(CustomColorsDialogTest, AboutShowsTheNoteAndNoBookOpensAnEmptyDialog)
{
    WriteBook("seven.acf", SEVEN);
    Run([&](HWND d) {
        HarnessClickItem(d, CUSTOM_ABOUT);
        HarnessPumpUntilIdle();
    });
    ASSERT_FALSE(HarnessMessageBoxLog().empty());
    EXPECT_EQ(HarnessMessageBoxLog().back().m_caption, "Process Color Note");
    EXPECT_EQ(HarnessMessageBoxLog().back().m_text.rfind("About seven.", 0), 0u);

    std::filesystem::remove(m_colors + "seven.acf");
    m_boxes.clear();
    m_picker->SetModel(PICKER_MODEL_CMYK);
    std::array<int, 4> before = PickerValues();
    EXPECT_EQ(Run([&](HWND d) {
                  EXPECT_EQ(GetCustomColorsPage(), -1);
                  EXPECT_EQ(HarnessItemText(d, CUSTOM_NAME), "");
                  HarnessClickItem(d, IDOK);
              }),
              1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "No Color Information found.  Check the resource folder.");
    EXPECT_EQ(PickerValues(), before);
}

TEST_F(CustomColorsDialogTest, ThePickersCustomColorsItemOpensTheDialog)
{
    WriteBook("seven.acf", SEVEN);
    g_paletteDialogsService.Install(&GetPaletteDialogAnswers());
    m_picker->SetModel(PICKER_MODEL_CMYK);
    std::string caption;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        caption = d.m_caption;
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(HarnessSaveScreenshot("screenshots/custom_colors_dialog.png"));
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    size_t beeps = HarnessBeepLog().size();
    m_picker->OnMenuCommand(IDS_CUSTOM_COLORS);
    EXPECT_EQ(caption, "Custom Colors");
    EXPECT_EQ(HarnessBeepLog().size(), beeps);
    EXPECT_EQ(m_picker->GetModel(), PICKER_MODEL_CMYK);
    EXPECT_EQ(PickerValues(), (std::array<int, 4>{20, 40, 60, 80}));
}

} // namespace
