// Size Sensitivity and Sensitivity on the headless screen over a brush descriptor: what they
// show of the brush's parameters and dynamics table, what OK stores, what Cancel keeps, and the
// style-dependent targets.
#include "kiln/dialogs/sensitivity_dialogs.h"

#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/dialogs/tests/editor_dialog_shell_stand_in.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/dialog_items.h"

using namespace w32;

namespace
{

constexpr int FAST_STYLE = 2;

// The check box of each target row.
const int BOX_OF_ROW[DYN_TARGET_COUNT] = {6, 9, 7, 8, 13, 10, 11, 12};

class SensitivityDialogsTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        g_editorDialogShellService.Install(&m_shell);
    }
    void TearDown() override
    {
        g_editorDialogShellService.Remove();
        CDialogScreenTest::TearDown();
    }
    static void Type(const HarnessDialog& d, int id, const char* text)
    {
        kiln_test::TypeIntoField(d.m_hwnd, id, text);
    }
    static void Click(const HarnessDialog& d, int id) { kiln_test::PressItem(d.m_hwnd, id); }
    // A press on the slider under two items at `offset` from its left end, dragged to `to`.
    static void DragSlider(const HarnessDialog& d, int labelId, int editId, int offset, int to)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(d.m_hwnd, labelId, editId, &x, &y, &width);
        POINT a{x + offset, y + 2}, b{x + to, y + 2};
        ClientToScreen(d.m_hwnd, &a);
        ClientToScreen(d.m_hwnd, &b);
        HarnessMouseMove(a.x, a.y);
        HarnessMouseDown(a.x, a.y);
        HarnessMouseMove(b.x, b.y);
        HarnessMouseUp(b.x, b.y);
        HarnessPumpUntilIdle();
    }

    kiln_test::CEditorDialogShellStandIn m_shell;
    CBrushDescriptor m_brush;
};

struct CShown
{
    std::string caption, label, amount;
    std::vector<int> checked, enabled;
};

CShown ReadShown(const HarnessDialog& d)
{
    CShown s;
    s.caption = d.m_caption;
    s.label = HarnessItemText(d.m_hwnd, 3);
    s.amount = HarnessItemText(d.m_hwnd, 4);
    for (int row = 0; row < DYN_TARGET_COUNT; ++row)
    {
        s.checked.push_back(IsDlgButtonChecked(d.m_hwnd, BOX_OF_ROW[row]) == BST_CHECKED);
        s.enabled.push_back(IsWindowEnabled(GetDlgItem(d.m_hwnd, BOX_OF_ROW[row])) != FALSE);
    }
    return s;
}

std::vector<int> Column(const CBrushDescriptor& brush, int column)
{
    std::vector<int> entries;
    for (int row = 0; row < DYN_TARGET_COUNT; ++row)
        entries.push_back(brush.GetDynamics(row, column));
    return entries;
}

TEST_F(SensitivityDialogsTest, EachColumnHasItsTitleAndInputName)
{
    const char* const titles[] = {"Pressure Sensitivity...", "Speed Sensitivity...",
                                  "Horizontal Sensitivity...", "Vertical Sensitivity...",
                                  "Random Sensitivity..."};
    const char* const names[] = {"Pressure", "Speed", "Horizontal", "Vertical", "Random"};
    for (int column = 0; column < DYN_SOURCE_COUNT; ++column)
    {
        SCOPED_TRACE(column);
        CShown shown;
        std::string templateName;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            shown = ReadShown(d);
            templateName = d.m_templateName;
            Click(d, IDCANCEL);
        });
        EXPECT_TRUE(ShowSensitivityDialog(&m_brush, column));
        EXPECT_EQ(templateName, "SENSTY_DIALOG");
        EXPECT_EQ(shown.caption, titles[column]);
        EXPECT_EQ(shown.label, names[column]);
    }
    EXPECT_FALSE(ShowSensitivityDialog(&m_brush, 5)) << "no such input";
    EXPECT_FALSE(ShowSensitivityDialog(nullptr, 0));
}

TEST_F(SensitivityDialogsTest, AFastBrushShowsItsAmountAndClearsTheStyleTargetsOnOk)
{
    m_brush.SetParam(BRUSH_PARAM_STYLE, FAST_STYLE);
    m_brush.SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, 40);
    m_brush.SetDynamics(DYN_TARGET_BLACKNESS, DYN_SOURCE_PRESSURE, 70);
    m_brush.SetDynamics(DYN_TARGET_HUE, DYN_SOURCE_SPEED, 55); // another column: untouched
    CShown shown;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        shown = ReadShown(d);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowSensitivityDialog(&m_brush, DYN_SOURCE_PRESSURE));
    EXPECT_EQ(shown.amount, "40");
    // Rows: Size, Angle, Concentration, Blackness, Scatter, Hue, Lightness, Saturation.
    EXPECT_EQ(shown.checked, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shown.enabled, (std::vector<int>{1, 1, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Column(m_brush, DYN_SOURCE_PRESSURE), (std::vector<int>{40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_brush.GetDynamics(DYN_TARGET_HUE, DYN_SOURCE_SPEED), 55);
    EXPECT_EQ(m_shell.m_brushSetsMarked, 1);
}

TEST_F(SensitivityDialogsTest, AnArtisticBrushOffersEveryTargetAndOkStoresTheAmountOnEachChecked)
{
    m_brush.SetParam(BRUSH_PARAM_STYLE, 0);
    m_brush.SetDynamics(DYN_TARGET_ANGLE, DYN_SOURCE_RANDOM, 25);
    m_brush.SetDynamics(DYN_TARGET_SCATTER, DYN_SOURCE_RANDOM, 60);
    m_brush.SetDynamics(DYN_TARGET_LIGHTNESS, DYN_SOURCE_RANDOM, -5);
    CShown shown;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        shown = ReadShown(d);
        Click(d, 8);  // Blackness on
        Click(d, 13); // Scatter off
        Type(d, 4, "150");
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowSensitivityDialog(&m_brush, DYN_SOURCE_RANDOM));
    EXPECT_EQ(shown.amount, "25") << "Angle comes before Scatter in the amount's order";
    EXPECT_EQ(shown.checked, (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 0}))
        << "a negative entry is no checked target";
    EXPECT_EQ(shown.enabled, (std::vector<int>(8, 1)));
    EXPECT_EQ(Column(m_brush, DYN_SOURCE_RANDOM), (std::vector<int>{0, 100, 0, 100, 0, 0, 0, 0}))
        << "150 typed is held to 100";
}

TEST_F(SensitivityDialogsTest, AnEmptyColumnShowsAHundredAndCancelKeepsTheBrush)
{
    m_brush.SetParam(BRUSH_PARAM_STYLE, 0);
    CShown shown;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        shown = ReadShown(d);
        Click(d, 6);
        Click(d, 10);
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(ShowSensitivityDialog(&m_brush, DYN_SOURCE_VERTICAL));
    EXPECT_EQ(shown.amount, "100");
    EXPECT_EQ(shown.checked, (std::vector<int>(8, 0)));
    EXPECT_EQ(Column(m_brush, DYN_SOURCE_VERTICAL), (std::vector<int>(8, 0)));
    EXPECT_EQ(m_shell.m_brushSetsMarked, 0);

    // OK with no box checked clears the whole column.
    m_brush.SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_VERTICAL, 30);
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Click(d, 6);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowSensitivityDialog(&m_brush, DYN_SOURCE_VERTICAL));
    EXPECT_EQ(Column(m_brush, DYN_SOURCE_VERTICAL), (std::vector<int>(8, 0)));
}

TEST_F(SensitivityDialogsTest, SizeSensitivityShowsAndStoresMinimumSizeAndNumSizes)
{
    m_brush.SetParam(BRUSH_PARAM_MIN_SIZE, 30);
    m_brush.SetParam(BRUSH_PARAM_NUM_SIZES, 8);
    std::string caption, templateName, minimum, count, dragged;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        caption = d.m_caption;
        templateName = d.m_templateName;
        minimum = HarnessItemText(d.m_hwnd, 4);
        count = HarnessItemText(d.m_hwnd, 6);
        Type(d, 4, "55");
        DragSlider(d, 5, 6, 20, 400); // Num Sizes past its end
        dragged = HarnessItemText(d.m_hwnd, 6);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowSizeSensitivityDialog(&m_brush));
    EXPECT_EQ(caption, "Size Sensitivity...");
    EXPECT_EQ(templateName, "BRSHSHAPE_DIALOG");
    EXPECT_EQ(minimum, "30");
    EXPECT_EQ(count, "8");
    EXPECT_EQ(dragged, "64");
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_MIN_SIZE), 55) << "a typed size reaches its slider";
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_NUM_SIZES), 64);
    EXPECT_EQ(m_shell.m_brushSetsMarked, 1);
}

TEST_F(SensitivityDialogsTest, SizeSensitivityHoldsItsRangesAndCancelKeepsTheBrush)
{
    m_brush.SetParam(BRUSH_PARAM_MIN_SIZE, 0);
    m_brush.SetParam(BRUSH_PARAM_NUM_SIZES, 99);
    std::string minimum, count;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        minimum = HarnessItemText(d.m_hwnd, 4);
        count = HarnessItemText(d.m_hwnd, 6);
        Type(d, 4, "70");
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(ShowSizeSensitivityDialog(&m_brush));
    EXPECT_EQ(minimum, "1");
    EXPECT_EQ(count, "64");
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_MIN_SIZE), 0);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_NUM_SIZES), 99);
    EXPECT_EQ(m_shell.m_brushSetsMarked, 0);
    EXPECT_FALSE(ShowSizeSensitivityDialog(nullptr));
}

} // namespace
