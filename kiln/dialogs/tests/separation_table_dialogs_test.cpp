// The separation table dialogs opened, edited through the harness (board clicks, slice buttons,
// typed values, arrow keys, an eyedropper pick) and confirmed or cancelled, with the grid sets
// and the table files checked afterwards; each leaves a screenshot in the build tree.
#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color_dialog_fixture.h"
#include "color_pick_shell_stand_in.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/separation_table_dialogs.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"

using namespace w32;

namespace
{

class CTableShell final : public kiln_test::CColorPickShellStandIn
{
public:
    std::vector<int> m_asked;

protected:
    void RecordFileAsked(int, int save) override { m_asked.push_back(save); }
};

class SeparationTableDialogsTest : public CColorDialogScreenTest
{
protected:
    IColorDialogShell* Shell() override { return &m_shell; }
    void SetUp() override
    {
        CColorDialogScreenTest::SetUp();
        std::memset(&g_separationTables.m_rgbToCmy, 0, sizeof(CGridSet));
    }
    static void Screenshot(const char* name)
    {
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(HarnessSaveScreenshot((std::string("screenshots/") + name + ".png").c_str()));
    }
    // A click at the centre of cell i or slice swatch i, in the dialog's client area.
    static void ClickCell(HWND dialog, int i)
    {
        CTableDialogLayout l{};
        ASSERT_TRUE(GetTableDialogLayout(&l));
        POINT p{l.m_boardLeft + (i % 9) * l.m_cellWidth + l.m_cellWidth / 2,
                l.m_boardTop + (i / 9) * l.m_cellHeight + l.m_cellHeight / 2};
        ClientToScreen(dialog, &p);
        HarnessClick(p.x, p.y);
        HarnessPumpUntilIdle();
    }
    static void ClickSlice(HWND dialog, int i, bool releaseInside = true)
    {
        CTableDialogLayout l{};
        ASSERT_TRUE(GetTableDialogLayout(&l));
        POINT p{l.m_sliceLeft + i * l.m_sliceWidth + l.m_sliceWidth / 2, l.m_sliceTop + l.m_sliceHeight / 2};
        ClientToScreen(dialog, &p);
        HarnessMouseDown(p.x, p.y);
        int away = releaseInside ? 0 : 200;
        HarnessMouseMove(p.x + away, p.y - away);
        HarnessMouseUp(p.x + away, p.y - away);
        HarnessPumpUntilIdle();
    }
    static void Type(HWND dialog, int id, const char* text)
    {
        HarnessTypeIntoItem(dialog, id, text);
        HarnessPumpUntilIdle();
    }
    std::string KcbPath(const char* name) const { return m_kcb + name; }

    CTableShell m_shell;
};

int Selected()
{
    int cell = -1, slice = -1;
    GetTableDialogSelection(&cell, &slice);
    return cell;
}

TEST_F(SeparationTableDialogsTest, MissingRgbTableWarnsWithTheModeAndEditsDefaultsThatOkWrites)
{
    std::string readout0;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "RGB to CMY Table");
        EXPECT_EQ(m_shell.m_tool, 12) << "the eyedropper while the dialog is open";
        // Cell 0 of slice 0 holds (252, 252, 255): its sliders show percent of 255.
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_0), "98");
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_2), "100");
        ClickCell(d.m_hwnd, 80);
        EXPECT_EQ(Selected(), 80);
        readout0 = HarnessItemText(d.m_hwnd, TABLE_READOUT_0);
        Type(d.m_hwnd, TABLE_OUTPUT_0, "50");
        Screenshot("rgb_to_cmy_table_dialog");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Cannot read RGB color table.  Color conversions will not be accurate.");
    EXPECT_EQ(readout0, "255") << "row 8 reads 255";
    const CGridSet& g = g_separationTables.m_rgbToCmy;
    EXPECT_EQ(g.Grid(0, 0)[8][8], 127) << "typed 50 stores trunc(50 x 255 / 100)";
    EXPECT_EQ(g.Grid(1, 0)[8][8], 28);
    EXPECT_EQ(g.Grid(0, 0)[0][0], 252);
    EXPECT_EQ(g.Grid(2, 8)[0][0], 0);
    EXPECT_TRUE(std::filesystem::exists(KcbPath("KilnRGB.kcb")));
    EXPECT_EQ(m_shell.m_tool, 4) << "the tool is given back";
    EXPECT_EQ(m_shell.m_pick, nullptr);
}

TEST_F(SeparationTableDialogsTest, SelectingCellsAloneNeverChangesTheTable)
{
    CGridSet& g = g_separationTables.m_rgbToCmy;
    for (int o = 0; o < 3; ++o)
        for (int s = 0; s < 9; ++s)
            std::memset(g.Grid(o, s), 200, sizeof(CSeparationGrid));
    ASSERT_TRUE(WriteKcbRgbFile(KcbPath("KilnRGB.kcb").c_str()));
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_0), "78");
        for (int cell : {1, 10, 40, 80})
            ClickCell(d.m_hwnd, cell);
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(g.Grid(0, 0)[0][1], 200) << "not cut to whole percent (198)";
    EXPECT_EQ(g.Grid(2, 0)[8][8], 200);
}

TEST_F(SeparationTableDialogsTest, ArrowKeysWalkTheBoardAndWrapAround)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const struct
        {
            UINT key;
            int want;
        } steps[] = {{VK_LEFT, 80}, {VK_RIGHT, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 80}, {'A', 80}};
        for (const auto& s : steps)
        {
            SendMessageA(d.m_hwnd, WM_KEYDOWN, s.key, 0);
            EXPECT_EQ(Selected(), s.want) << s.key;
        }
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
}

TEST_F(SeparationTableDialogsTest, CmyReadoutsSliceButtonsAndCancelKeepTheEditSet)
{
    ASSERT_TRUE(WriteKcbCmyFile(KcbPath("KilnCMY.kcb").c_str()));
    CGridSet before = g_separationTables.m_cmyToRgbEdit;
    std::string readouts;
    int sliceAfterMiss = -1;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "CMY to RGB Table");
        ClickSlice(d.m_hwnd, 4, false); // released outside: nothing
        int cell = 0;
        GetTableDialogSelection(&cell, &sliceAfterMiss);
        ClickSlice(d.m_hwnd, 8);
        ClickCell(d.m_hwnd, 5 * 9 + 3);
        readouts = HarnessItemText(d.m_hwnd, TABLE_READOUT_0) + " " +
                   HarnessItemText(d.m_hwnd, TABLE_READOUT_1) + " " +
                   HarnessItemText(d.m_hwnd, TABLE_READOUT_2);
        Type(d.m_hwnd, TABLE_OUTPUT_1, "17");
        Screenshot("cmy_to_rgb_table_dialog");
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowCmyToRgbTableDialog(), 1);
    EXPECT_EQ(sliceAfterMiss, 0);
    EXPECT_EQ(readouts, "37 62 100");
    EXPECT_EQ(std::memcmp(&before, &g_separationTables.m_cmyToRgbEdit, sizeof(CGridSet)), 0);
}

TEST_F(SeparationTableDialogsTest, EyedropperPickFillsTheCellInTheDialogsMode)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        ASSERT_NE(m_shell.m_pick, nullptr);
        m_shell.m_pick(COLOR_MODE_CMYK, CColor(10, 20, 30, 40), CColor(), 0); // does not count
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_0), "98");
        m_shell.m_pick(COLOR_MODE_CMYK, CColor(51, 102, 153, 40), CColor(), 1);
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_0), "20");
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_1), "40");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    EXPECT_EQ(g_separationTables.m_rgbToCmy.Grid(0, 0)[0][0], 51);
    EXPECT_EQ(g_separationTables.m_rgbToCmy.Grid(2, 0)[0][0], 153);
}

TEST_F(SeparationTableDialogsTest, SaveAndLoadGoThroughTheChosenFileAndFailedWritesAreReported)
{
    std::string saved = m_program / "mine.kcb";
    m_shell.m_choice = saved;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, TABLE_OUTPUT_2, "0");
        HarnessClickItem(d.m_hwnd, TABLE_SAVE);
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(g_separationTables.m_rgbToCmy.Grid(2, 0)[0][0], 0) << "Save... stores the cells";
    EXPECT_FALSE(std::filesystem::exists(KcbPath("KilnRGB.kcb"))) << "only OK writes the folder's file";

    // Load... reads the chosen file into the grid set at once; Cancel keeps it.
    std::memset(&g_separationTables.m_rgbToCmy, 9, sizeof(CGridSet));
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        HarnessClickItem(d.m_hwnd, TABLE_LOAD);
        HarnessPumpUntilIdle();
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TABLE_OUTPUT_2), "0");
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    EXPECT_EQ(g_separationTables.m_rgbToCmy.Grid(0, 0)[0][0], 252);

    // A folder that cannot take the file: OK says so instead of passing over it.
    std::filesystem::remove_all(m_kcb);
    kiln_test::WriteFileText(m_kcb.substr(0, m_kcb.size() - 1), "not a folder");
    m_messages.clear();
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDOK); });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1], "Cannot write file");
}

TEST_F(SeparationTableDialogsTest, AutoRebuildsTheTableByInversion)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        HarnessClickItem(d.m_hwnd, TABLE_AUTO);
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowRgbToCmyTableDialog(), 1);
    // White needs no ink; black needs all three.
    EXPECT_EQ(g_separationTables.m_rgbToCmy.Grid(0, 8)[8][8], 0);
    EXPECT_GT(g_separationTables.m_rgbToCmy.Grid(0, 0)[0][0], 200);
}

} // namespace
