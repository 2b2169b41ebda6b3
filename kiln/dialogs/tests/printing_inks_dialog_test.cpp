// The Printing Inks dialog opened, edited through the harness and confirmed or cancelled: the
// ink set file, the preview setting, the live preview on a CMYK document and Cancel giving the
// tables back; it leaves a screenshot in the build tree.
#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/printing_inks_dialog.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "color_dialog_fixture.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"

using namespace w32;

namespace
{

class CInksShell final : public IColorDialogShell
{
public:
    bool IsActiveDocumentCmyk() override { return m_cmyk; }
    void RedrawActiveDocument() override { ++m_redraws; }
    bool ChooseFileOfType(int type, int, char* path, int size) override
    {
        m_types.push_back(type);
        std::snprintf(path, static_cast<size_t>(size), "%s", m_choice.c_str());
        return !m_choice.empty();
    }
    bool m_cmyk = true;
    int m_redraws = 0;
    std::string m_choice;
    std::vector<int> m_types;
};

class PrintingInksDialogTest : public CColorDialogScreenTest
{
protected:
    IColorDialogShell* Shell() override { return &m_shell; }
    void SetUp() override
    {
        CColorDialogScreenTest::SetUp();
        WriteSettingBool(IDS_KEY_GENERAL_PREVIEW, 1);
    }
    static void ClickSwatch(HWND dialog, int index)
    {
        RECT r{};
        ASSERT_TRUE(GetInksDialogSwatch(index, &r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(dialog, &p);
        HarnessClick(p.x, p.y);
        HarnessPumpUntilIdle();
    }
    static void Type(HWND dialog, int id, const char* text)
    {
        HarnessTypeIntoItem(dialog, id, text);
        HarnessPumpUntilIdle();
    }

    CInksShell m_shell;
};

bool SameTables(const CGridSet& a, const CGridSet& b)
{
    return std::memcmp(&a, &b, sizeof(CGridSet)) == 0;
}

TEST_F(PrintingInksDialogTest, WithoutDefaultInksTheInksComeFromTheTablesAndOkWritesThem)
{
    const CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
    std::string red, gamma;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "Printing Inks");
        EXPECT_EQ(GetInksDialogSelectedSwatch(), 6) << "CMY starts selected";
        red = HarnessItemText(d.m_hwnd, INKS_RED);
        gamma = HarnessItemText(d.m_hwnd, INKS_CYAN_GAMMA);
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(HarnessSaveScreenshot("screenshots/printing_inks_dialog.png"));
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    EXPECT_TRUE(m_messages.empty()) << "a missing Default.inks is no error";
    EXPECT_EQ(red, std::to_string(edit.Grid(0, 8)[8][8]));
    EXPECT_EQ(gamma.substr(0, 3), "1.0");
    CInkFileRecord record{};
    ASSERT_EQ(ReadInkSetFile((m_kcb + "Default.inks").c_str(), &record), 1);
    EXPECT_EQ(record.m_inks[0][0], edit.Grid(0, 0)[0][8]) << "cyan ink at (row 0, column 8, slice 0)";
    EXPECT_EQ(ReadSettingBool(IDS_KEY_GENERAL_PREVIEW, 0), 1);
}

TEST_F(PrintingInksDialogTest, LivePreviewChangesTheTablesAndCancelGivesThemBack)
{
    CGridSet working = g_separationTables.m_cmyToRgb;
    CGridSet edit = g_separationTables.m_cmyToRgbEdit;
    bool changedWhileOpen = false;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        ClickSwatch(d.m_hwnd, 3); // CM
        EXPECT_EQ(GetInksDialogSelectedSwatch(), 3);
        Type(d.m_hwnd, INKS_RED, "128");
        changedWhileOpen = !SameTables(working, g_separationTables.m_cmyToRgb);
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    EXPECT_TRUE(changedWhileOpen) << "the preview rebuilt the tables";
    EXPECT_GE(m_shell.m_redraws, 2) << "the document was redrawn for the preview and the Cancel";
    EXPECT_TRUE(SameTables(working, g_separationTables.m_cmyToRgb));
    EXPECT_TRUE(SameTables(edit, g_separationTables.m_cmyToRgbEdit));
}

TEST_F(PrintingInksDialogTest, WithoutPreviewOrCmykDocumentTheTablesStayAndTheSettingIsKept)
{
    CGridSet working = g_separationTables.m_cmyToRgb;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d.m_hwnd, INKS_PREVIEW)));
        HarnessClickItem(d.m_hwnd, INKS_PREVIEW); // off
        HarnessPumpUntilIdle();
        Type(d.m_hwnd, INKS_GREEN, "17");
        EXPECT_TRUE(SameTables(working, g_separationTables.m_cmyToRgb));
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_GENERAL_PREVIEW, 1), 0);
    EXPECT_FALSE(SameTables(working, g_separationTables.m_cmyToRgb)) << "OK forces one rebuild";

    m_shell.m_cmyk = false;
    working = g_separationTables.m_cmyToRgb;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.m_hwnd, INKS_PREVIEW)));
        Type(d.m_hwnd, INKS_BLUE, "3");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    EXPECT_TRUE(SameTables(working, g_separationTables.m_cmyToRgb));
}

TEST_F(PrintingInksDialogTest, TypedGammasPlaceTheirThumbs)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        int position = 0, span = 0;
        const struct
        {
            const char* text;
            int (*want)(int span);
        } cases[] = {
            {"1", [](int s) { return s - s / 2; }},
            {"3", [](int s) { return s - s / 6; }},
            {"0", [](int) { return 0; }},
        };
        for (const auto& c : cases)
        {
            Type(d.m_hwnd, INKS_MAGENTA_GAMMA, c.text);
            ASSERT_TRUE(GetInksDialogGammaSlider(1, &position, &span));
            EXPECT_EQ(position, c.want(span)) << c.text;
        }
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
}

TEST_F(PrintingInksDialogTest, LoadSaveAndAFailedWriteOfDefaultInks)
{
    std::string mine = m_program / "press.ink";
    m_shell.m_choice = mine;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, INKS_RED, "201");
        HarnessClickItem(d.m_hwnd, INKS_SAVE);
        HarnessPumpUntilIdle();
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    CInkFileRecord record{};
    ASSERT_EQ(ReadInkSetFile(mine.c_str(), &record), 1);
    EXPECT_EQ(record.m_inks[6][0], 201);
    EXPECT_EQ(m_shell.m_types, std::vector<int>{22});

    std::string red;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        HarnessClickItem(d.m_hwnd, INKS_LOAD);
        HarnessPumpUntilIdle();
        red = HarnessItemText(d.m_hwnd, INKS_RED);
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    EXPECT_EQ(red, "201");

    // The kcb folder cannot take Default.inks: OK says so.
    std::filesystem::remove_all(m_kcb);
    kiln_test::WriteFileText(m_kcb.substr(0, m_kcb.size() - 1), "not a folder");
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDOK); });
    EXPECT_EQ(ShowPrintingInksDialog(), 1);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Cannot write file"});
}

} // namespace
