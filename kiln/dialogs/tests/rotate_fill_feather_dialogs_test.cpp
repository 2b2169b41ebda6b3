// Rotate, Fill and Feather without a document: what each shows when it opens, the values typed
// or dragged in with the refusals and limits of their ranges, the settings OK writes and Cancel
// leaves alone.
#include "kiln/dialogs/feather_dialog.h"
#include "kiln/dialogs/fill_dialog.h"
#include "kiln/dialogs/rotate_dialog.h"

#include "kiln/dialogs/tests/editor_dialog_shell_stand_in.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace w32;

class SmallDialogsTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        kiln_test::RemoveSettingsFile();
        m_previous = g_editorDialogShellService.Get();
        g_editorDialogShellService.Install(&m_shell);
    }
    void TearDown() override
    {
        g_editorDialogShellService.Install(m_previous);
        kiln_test::RemoveSettingsFile();
        CDialogScreenTest::TearDown();
    }
    // A flag setting, -1 when it was never written.
    static int StoredFlag(int key)
    {
        const int flag = ReadSettingBool(key, 0);
        return flag == ReadSettingBool(key, 1) ? flag : -1;
    }
    static std::size_t Boxes() { return HarnessMessageBoxLog().size(); }
    static std::string LastBox() { return HarnessMessageBoxLog().back().m_text; }

    kiln_test::CEditorDialogShellStandIn m_shell;
    IEditorDialogShell* m_previous = nullptr;
};

// ---- Rotate ----

TEST_F(SmallDialogsTest, RotateOpensWithTheLastAngleAndDirection)
{
    std::string caption, templateName, angle;
    int cw = -1, ccw = -1;
    auto note = [&](const HarnessDialog& d) {
        caption = d.m_caption;
        templateName = d.m_templateName;
        angle = HarnessItemText(d.m_hwnd, ROTATE_ANGLE);
        cw = IsDlgButtonChecked(d.m_hwnd, ROTATE_CW);
        ccw = IsDlgButtonChecked(d.m_hwnd, ROTATE_CCW);
    };
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        note(d);
        HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_TRUE(ShowRotateDialog(nullptr, nullptr));
    EXPECT_EQ(caption, "Rotate");
    EXPECT_EQ(templateName, "ROTATE_DIALOG");
    EXPECT_EQ(angle, "45.00");
    EXPECT_EQ(cw, BST_UNCHECKED);
    EXPECT_EQ(ccw, BST_CHECKED);

    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        // The angle's text is selected: typing replaces it.
        HarnessTypeText("12.5");
        HarnessClickItem(d.m_hwnd, ROTATE_CW);
        HarnessPumpUntilIdle();
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_TRUE(ShowRotateDialog(nullptr, nullptr));
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        note(d);
        HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_TRUE(ShowRotateDialog(nullptr, nullptr));
    EXPECT_EQ(angle, "12.50");
    EXPECT_EQ(cw, BST_CHECKED);
    EXPECT_EQ(ccw, BST_UNCHECKED);
}

TEST_F(SmallDialogsTest, RotateTakesAnglesInsideItsRangeAndRefusesTheOthers)
{
    struct Case
    {
        const char* typed;
        bool clockwise;
        const char* message; // null: taken
        const char* fieldAfter;
        double storedAngle; // -1000: not written
        int storedCw;
    } cases[] = {
        {"30", false, nullptr, "30", 30.0, 0},
        {"0", true, nullptr, "0", 0.0, 1},
        {"-359.99", true, nullptr, "-359.99", -359.99, 1},
        {"400", true, "Number out of range, nearest value will be inserted.", "359.99", -1000, -1},
        {"-360", false, "Number out of range, nearest value will be inserted.", "-359.99", -1000,
         -1},
        {"abc", false, "A number between '-360' and '360' must be entered.", "abc", -1000, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        kiln_test::RemoveSettingsFile();
        std::string fieldAfter;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            SetDlgItemTextA(d.m_hwnd, ROTATE_ANGLE, "");
            kiln_test::TypeIntoField(d.m_hwnd, ROTATE_ANGLE, c.typed);
            HarnessClickItem(d.m_hwnd, c.clockwise ? ROTATE_CW : ROTATE_CCW);
            HarnessPumpUntilIdle();
            HarnessClickItem(d.m_hwnd, IDOK);
            HarnessPumpUntilIdle();
            fieldAfter = HarnessItemText(d.m_hwnd, ROTATE_ANGLE);
            if (c.message)
                HarnessPressCancel(d.m_hwnd);
        });
        const std::size_t boxes = Boxes();
        EXPECT_TRUE(ShowRotateDialog(nullptr, nullptr));
        if (c.message)
        {
            ASSERT_EQ(Boxes(), boxes + 1);
            EXPECT_EQ(LastBox(), c.message);
            EXPECT_EQ(fieldAfter, c.fieldAfter) << "the dialog stayed open";
            EXPECT_EQ(HarnessDialogLog().back().m_result, IDCANCEL);
        }
        else
        {
            EXPECT_EQ(Boxes(), boxes);
            EXPECT_EQ(HarnessDialogLog().back().m_result, IDOK);
        }
        EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_ROTATE_ANGLE, -1000), c.storedAngle);
        EXPECT_EQ(StoredFlag(IDS_KEY_ROTATE_CW), c.storedCw);
    }
}

TEST_F(SmallDialogsTest, ClockwiseAnglesTurnPositiveAndCounterClockwiseNegative)
{
    EXPECT_DOUBLE_EQ(RotateDialogRadians(30, false), -30 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(RotateDialogRadians(30, true), 30 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(RotateDialogRadians(-90, false), 90 * 0.017453292519943295);
    EXPECT_EQ(RotateDialogRadians(0, false), 0.0);
}

// ---- Fill ----

TEST_F(SmallDialogsTest, FillOpacityBytesAreTheTruncatedShareOf255)
{
    const int cases[][2] = {{50, 127}, {100, 255}, {1, 2}, {0, 0}, {99, 252}, {150, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(FillOpacityByte(c[0]), c[1]) << c[0];
}

TEST_F(SmallDialogsTest, FillOpensAtItsSavedModeAndOpacityAndWritesThemOnOk)
{
    std::string caption, templateName, mode, opacity;
    std::vector<std::string> entries;
    auto note = [&](const HarnessDialog& d) {
        caption = d.m_caption;
        templateName = d.m_templateName;
        entries = kiln_test::ComboEntriesOf(d.m_hwnd, FILL_COLOR);
        mode = kiln_test::ComboTextOf(d.m_hwnd, FILL_COLOR);
        opacity = HarnessItemText(d.m_hwnd, FILL_OPACITY);
    };
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        note(d);
        kiln_test::ChooseComboEntry(d.m_hwnd, FILL_COLOR, 1);
        kiln_test::TypeIntoField(d.m_hwnd, FILL_OPACITY, "50");
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_TRUE(ShowFillDialog(nullptr));
    EXPECT_EQ(caption, "Fill");
    EXPECT_EQ(templateName, "FILL_DIALOG");
    EXPECT_EQ(entries, (std::vector<std::string>{"Foreground", "Background"}));
    EXPECT_EQ(mode, "Foreground");
    EXPECT_EQ(opacity, "1") << "no saved opacity: the slider's minimum";
    EXPECT_EQ(ReadSettingInt(IDS_KEY_FILL_MODE, -1), 1);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_FILL_OPACITY, -1), 50);
    EXPECT_TRUE(m_shell.m_fillModesAsked.empty()) << "no document: nothing filled";

    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        note(d);
        HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_TRUE(ShowFillDialog(nullptr));
    EXPECT_EQ(mode, "Background");
    EXPECT_EQ(opacity, "50");
}

TEST_F(SmallDialogsTest, FillAndFeatherHoldTypedAndDraggedValuesToTheirSliders)
{
    struct Case
    {
        const char* what;
        bool fill;
        const char* typed; // null: dragged
        int dragTo;
        double stored;
    } cases[] = {
        {"Fill above 100", true, "150", 0, 100},
        {"Fill below 1", true, "0", 0, 1},
        {"Fill dragged past the right end", true, nullptr, 400, 100},
        {"Feather typed", false, "12", 0, 12},
        {"Feather above 128", false, "500", 0, 128},
        {"Feather dragged past the left end", false, nullptr, -50, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        kiln_test::RemoveSettingsFile();
        const int label = c.fill ? FILL_OPACITY_LABEL : FEATHER_RADIUS_LABEL;
        const int field = c.fill ? FILL_OPACITY : FEATHER_RADIUS;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            if (c.typed)
                kiln_test::TypeIntoField(d.m_hwnd, field, c.typed);
            else
            {
                // Feather starts at 1: first drag it up, then down past the end.
                kiln_test::DragSliderUnder(d.m_hwnd, label, field, 2, 60);
                kiln_test::DragSliderUnder(d.m_hwnd, label, field, 60, c.dragTo);
            }
            HarnessClickItem(d.m_hwnd, IDOK);
        });
        EXPECT_TRUE(c.fill ? ShowFillDialog(nullptr) : ShowFeatherDialog());
        EXPECT_DOUBLE_EQ(
            ReadSettingDouble(c.fill ? IDS_KEY_FILL_OPACITY : IDS_KEY_FEATHER_RADIUS, -1),
            c.stored);
    }
}

TEST_F(SmallDialogsTest, CancelWritesNoSetting)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        kiln_test::TypeIntoField(d.m_hwnd, FILL_OPACITY, "70");
        HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_TRUE(ShowFillDialog(nullptr));
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        kiln_test::TypeIntoField(d.m_hwnd, FEATHER_RADIUS, "9");
        HarnessKeyPress(VK_ESCAPE);
    });
    EXPECT_TRUE(ShowFeatherDialog());
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        SetDlgItemTextA(d.m_hwnd, ROTATE_ANGLE, "10");
        HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_TRUE(ShowRotateDialog(nullptr, nullptr));
    for (int key : {IDS_KEY_FILL_OPACITY, IDS_KEY_FILL_MODE, IDS_KEY_FEATHER_RADIUS,
                    IDS_KEY_ROTATE_ANGLE, IDS_KEY_ROTATE_CW})
        EXPECT_EQ(ReadSettingInt(key, -7), -7) << key;
}

TEST_F(SmallDialogsTest, FeatherOpensAtItsSavedRadius)
{
    WriteSettingDouble(IDS_KEY_FEATHER_RADIUS, 33);
    std::string caption, radius;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        caption = d.m_caption;
        radius = HarnessItemText(d.m_hwnd, FEATHER_RADIUS);
        HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_TRUE(ShowFeatherDialog());
    EXPECT_EQ(caption, "Feather");
    EXPECT_EQ(radius, "33");
}

} // namespace
