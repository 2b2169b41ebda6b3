// The black curve, GCR/UCR and gamma dialogs opened, edited through the harness and confirmed
// or cancelled, with the separation settings, the stored settings and the display gamma checked
// afterwards; each leaves a screenshot in the build tree.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_settings_dialogs.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/dialog_items.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace w32;

namespace
{

struct CGcrCall
{
    int gcr, limit, coverage, start, percent;
};

class CRecordingShell final : public IColorDialogShell
{
public:
    void ApplyGcrUcr(int gcr, int limit, int coverage, int start, int percent) override
    {
        m_calls.push_back({gcr, limit, coverage, start, percent});
    }
    void RedrawAfterGammaChange() override { ++m_redraws; }
    std::vector<CGcrCall> m_calls;
    int m_redraws = 0;
};

class ColorSettingsDialogsTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        kiln_test::RemoveSettingsFile();
        g_colorDialogShellService.Install(&m_shell);
        SetBlackSettings(DEFAULT_BLACK_START, DEFAULT_BLACK_LIMIT, DEFAULT_BLACK_GAMMA);
    }
    void TearDown() override
    {
        g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
        CDialogScreenTest::TearDown();
    }
    static void Screenshot(const char* name)
    {
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(HarnessSaveScreenshot((std::string("screenshots/") + name + ".png").c_str()));
    }
    // Presses on the slider under two items and drags it by dx before the release.
    static void DragSliderUnder(HWND dialog, int labelId, int fieldId, int fromOffset, int toOffset)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, labelId, fieldId, &x, &y, &width);
        POINT from{x + fromOffset, y + 6}, to{x + toOffset, y + 6};
        ClientToScreen(dialog, &from);
        ClientToScreen(dialog, &to);
        HarnessMouseMove(from.x, from.y);
        HarnessMouseDown(from.x, from.y);
        HarnessMouseMove((from.x + to.x) / 2, to.y);
        HarnessMouseMove(to.x, to.y);
        HarnessMouseUp(to.x, to.y);
        HarnessPumpUntilIdle();
    }
    // The display gamma the dialog sets is the tile memory's.
    CTileMemory m_tileMemory;
    CRecordingShell m_shell;
};

std::string Item(const HarnessDialog& d, int id)
{
    return HarnessItemText(d.m_hwnd, id);
}

// Types into the item and lets the dialog take the keys before the focus moves on.
void Type(const HarnessDialog& d, int id, const char* text)
{
    HarnessTypeIntoItem(d.m_hwnd, id, text);
    HarnessPumpUntilIdle();
}

// The height of the topmost black pixel of a screen column between two rows; -1 for none.
int BlackPixelIn(int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        if (HarnessScreenPixel(x, y) == RGB(0, 0, 0))
            return y;
    return -1;
}

} // namespace

TEST_F(ColorSettingsDialogsTest, BlackCurveTypedValuesAreClampedAndStoredOnOk)
{
    std::string start, limit, gamma;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "Black Curve");
        start = Item(d, 5);
        limit = Item(d, 7);
        gamma = Item(d, 9);
        Type(d, 5, "150");
        Type(d, 7, "60");
        Type(d, 9, "1.5");
        HarnessPumpUntilIdle();
        Screenshot("black_curve_dialog");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowBlackDialog(), 1);
    EXPECT_EQ(start, "20");
    EXPECT_EQ(limit, "85");
    EXPECT_EQ(gamma, "2");
    std::int32_t s = 0, l = 0;
    double g = 0;
    GetBlackSettings(&s, &l, &g);
    EXPECT_EQ(s, 100) << "150 is held to the slider's range";
    EXPECT_EQ(l, 60);
    EXPECT_DOUBLE_EQ(g, 1.5);
    std::uint8_t expected[256];
    BuildBlackGenerationTable(expected, 100, 60, 1.5);
    EXPECT_EQ(std::memcmp(expected, g_separationTables.m_blackTable, 256), 0) << "table rebuilt";
}

TEST_F(ColorSettingsDialogsTest, BlackCurveDragRedrawsThePlotAndCancelKeepsTheTable)
{
    std::uint8_t before[256];
    std::memcpy(before, g_separationTables.m_blackTable, 256);
    std::string startAfterDrag;
    int curveBefore = -1, curveAfter = -1;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        // A point of the plot near its right edge, at the height the default curve leaves white.
        int left = 15, baseline = 160, side = 128, unused = 0;
        MapDialogPoint(d.m_hwnd, &left, &baseline);
        MapDialogPoint(d.m_hwnd, &side, &unused);
        POINT top{left + side - 3, baseline - side + 2}, bottom{left + side - 3, baseline - 1};
        ClientToScreen(d.m_hwnd, &top);
        ClientToScreen(d.m_hwnd, &bottom);
        curveBefore = BlackPixelIn(top.x, top.y, bottom.y);
        DragSliderUnder(d.m_hwnd, 4, 5, 20, 0);   // Start to its minimum
        DragSliderUnder(d.m_hwnd, 6, 7, 20, 400); // Ink Limit to its maximum
        startAfterDrag = Item(d, 5);
        curveAfter = BlackPixelIn(top.x, top.y, bottom.y);
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowBlackDialog(), 1);
    EXPECT_EQ(startAfterDrag, "1");
    EXPECT_NE(curveBefore, -1) << "the curve is drawn";
    EXPECT_NE(curveAfter, -1);
    EXPECT_LT(curveAfter, curveBefore) << "a higher ink limit raises the curve's end";
    EXPECT_EQ(std::memcmp(before, g_separationTables.m_blackTable, 256), 0);
    std::int32_t s = 0, l = 0;
    double g = 0;
    GetBlackSettings(&s, &l, &g);
    EXPECT_EQ(s, DEFAULT_BLACK_START);
    EXPECT_EQ(l, DEFAULT_BLACK_LIMIT);
}

TEST_F(ColorSettingsDialogsTest, GcrUcrStartsAtTheMinimaAndAppliesOnOk)
{
    bool percentShownInGcr = false, percentShownInUcr = true;
    std::string start, coverage;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "GCR/UCR");
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, 3), BST_CHECKED);
        start = Item(d, 6);
        coverage = Item(d, 12);
        percentShownInGcr = IsWindowVisible(GetDlgItem(d.m_hwnd, 14));
        Type(d, 9, "70");
        Type(d, 12, "320");
        Type(d, 14, "55");
        HarnessPumpUntilIdle();
        Screenshot("gcr_ucr_dialog");
        HarnessClickItem(d.m_hwnd, 4);
        HarnessPumpUntilIdle();
        percentShownInUcr = IsWindowVisible(GetDlgItem(d.m_hwnd, 14));
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowGcrUcrDialog(), 1);
    EXPECT_EQ(start, "1");
    EXPECT_EQ(coverage, "200");
    EXPECT_TRUE(percentShownInGcr);
    EXPECT_FALSE(percentShownInUcr);
    ASSERT_EQ(m_shell.m_calls.size(), 1u);
    const CGcrCall& c = m_shell.m_calls[0];
    EXPECT_EQ(c.gcr, 0) << "UCR chosen";
    EXPECT_EQ(c.limit, 70);
    EXPECT_EQ(c.coverage, 320);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.percent, 55) << "UCR still passes the percent";
    EXPECT_EQ(ReadSettingBool(IDS_KEY_GCR_USED, 1), 0);
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_GCR_MAX_COVERAGE, 0), 320);
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_GCR_PERCENT, 0), 55);
}

TEST_F(ColorSettingsDialogsTest, GcrUcrCancelWritesNothing)
{
    WriteSettingDouble(IDS_KEY_GCR_START_POINT, 40);
    std::string start;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        start = Item(d, 6);
        Type(d, 6, "90");
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowGcrUcrDialog(), 1);
    EXPECT_EQ(start, "40") << "the stored value";
    EXPECT_TRUE(m_shell.m_calls.empty());
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_GCR_START_POINT, 0), 40);
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_GCR_PERCENT, -1), -1);
}

TEST_F(ColorSettingsDialogsTest, GammaShowsDefaultsAndStoresOnOk)
{
    std::vector<std::string> shown;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "Gamma");
        shown = {Item(d, 4), Item(d, 6), Item(d, 8)};
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, 9), BST_UNCHECKED);
        Type(d, 4, "2.2");
        HarnessClickItem(d.m_hwnd, 9);
        HarnessPumpUntilIdle();
        Screenshot("gamma_dialog");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowGammaDialog(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"1.40", "1.40", "1.40"}));
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_RED_GAMMA, 0), 2.2);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_GREEN_GAMMA, 0), 1.4);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_USE_GAMMA, 0), 1);
    EXPECT_EQ(IsGammaEnabled(), 1);
    double r = 0, g = 0, b = 0;
    GetDisplayGammas(&r, &g, &b);
    EXPECT_DOUBLE_EQ(r, 2.2);
    EXPECT_DOUBLE_EQ(b, 1.4);
    EXPECT_EQ(m_shell.m_redraws, 1);
    SetGammaEnabled(0);
}

TEST_F(ColorSettingsDialogsTest, GammaOutsideTheRangeIsRefusedWithAMessage)
{
    const char* bad[] = {"3.5", "0.4", "abc", "-1"};
    for (const char* text : bad)
    {
        HarnessResetDialogs();
        HarnessQueueMessageBoxAnswer(IDOK);
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            Type(d, 6, text);
            HarnessClickItem(d.m_hwnd, IDOK);
        });
        size_t boxes = HarnessMessageBoxLog().size();
        EXPECT_EQ(ShowGammaDialog(), 1);
        ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 1) << text;
        EXPECT_EQ(HarnessMessageBoxLog().back().m_text, "A number between '0.5' and '3' must be entered.");
        EXPECT_EQ(ReadSettingDouble(IDS_KEY_GREEN_GAMMA, -1), -1) << text << ": nothing stored";
        EXPECT_EQ(m_shell.m_redraws, 0);
    }
    // The ends of the range are taken.
    HarnessResetDialogs();
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d, 4, "0.5");
        Type(d, 6, "3.0");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowGammaDialog(), 1);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_RED_GAMMA, 0), 0.5);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_GREEN_GAMMA, 0), 3.0);
}
