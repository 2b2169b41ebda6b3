// The Print Alignment dialog on the headless screen: nudges of 1/32 inch through its arrow
// buttons, the 3/4-inch limit that only beeps, OK and Cancel handing back or leaving the offsets,
// a test print that prints the offsets shown while the stored ones stay, and the pad's picture.
#include "paperset/dialogs/print_align_dialog.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Records each test print with the offsets stored while it runs.
class CRecordingPrintHost : public IPrintAlignHost {
public:
    void TestPrint(BOOL preview) override
    {
        m_previews.push_back(preview);
        m_storedX.push_back(std::string(AfxGetApp()->GetProfileString("PrintAlign", "OffsetX", "none")));
        m_storedY.push_back(std::string(AfxGetApp()->GetProfileString("PrintAlign", "OffsetY", "none")));
    }
    std::vector<BOOL> m_previews;
    std::vector<std::string> m_storedX;
    std::vector<std::string> m_storedY;
};

class PrintAlignDialogTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("print-align-dialog-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        m_app->WriteProfileInt("Preference", "Units", 0);
    }
    void TearDown() override
    {
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // Clicks the buttons in turn, one step each, then runs the last step.
    static void Press(HWND h, const std::vector<int>& buttons, std::function<void()> last)
    {
        std::vector<std::function<void()>> steps;
        for (int id : buttons)
            steps.push_back([h, id] { w32::HarnessClickItem(h, id); });
        steps.push_back(last);
        w32test::RunSteps(steps);
    }

    std::unique_ptr<CWinApp> m_app;
};

TEST_F(PrintAlignDialogTest, ArrowsNudgeByThirtySecondsAndStopAtThreeQuarters)
{
    const struct
    {
        const char* name;
        CDoublePoint start;
        int button;
        int presses;
        CDoublePoint end;
        size_t beeps;
        const char* x;
        const char* y;
    } cases[] = {
        {"right 24 reaches the limit", {0, 0}, IDC_ALIGN_RIGHT, 24, {0.75, 0}, 0, "    3/4\"", "    0/32\""},
        {"the 25th only beeps", {0, 0}, IDC_ALIGN_RIGHT, 25, {0.75, 0}, 1, "    3/4\"", "    0/32\""},
        {"left past the limit", {-0.71875, 0}, IDC_ALIGN_LEFT, 3, {-0.75, 0}, 2, "-    3/4\"", "    0/32\""},
        // Up lowers Y; the text shows -Y so that up reads positive.
        {"up twice", {0, 0}, IDC_ALIGN_UP, 2, {0, -0.0625}, 0, "    0/32\"", "    1/16\""},
        {"down once", {0.125, 0}, IDC_ALIGN_DOWN, 1, {0.125, 0.03125}, 0, "    1/8\"", "-    1/32\""},
        {"centre", {0.5, -0.25}, IDC_ALIGN_CENTER, 1, {0, 0}, 0, "    0/32\"", "    0/32\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        w32::HarnessReset();
        CPrintAlignDlg dialog;
        dialog.m_pad.m_offset = c.start;
        std::string x, y;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                HWND h = d.m_hwnd;
                Press(h, std::vector<int>(size_t(c.presses), c.button),
                      [h, &x, &y]
                      {
                          x = w32::HarnessItemText(h, IDC_ALIGN_X);
                          y = w32::HarnessItemText(h, IDC_ALIGN_Y);
                          w32::HarnessPressOk(h);
                      });
            });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_DOUBLE_EQ(dialog.m_pad.m_offset.x, c.end.x);
        EXPECT_DOUBLE_EQ(dialog.m_pad.m_offset.y, c.end.y);
        EXPECT_EQ(w32::HarnessBeepLog().size(), c.beeps);
        for (UINT beep : w32::HarnessBeepLog())
            EXPECT_EQ(beep, UINT(MB_OK));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(PrintAlignDialogTest, TestPrintPrintsTheShownOffsetsAndKeepsTheStoredOnes)
{
    m_app->WriteProfileString("PrintAlign", "OffsetX", "0.25");
    m_app->WriteProfileString("PrintAlign", "OffsetY", " -0.125000");
    CRecordingPrintHost host;
    CPrintAlignDlg dialog(NULL, &host);
    dialog.m_pad.m_offset = CDoublePoint(0.25, -0.125);
    bool testEnabled = false;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            testEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_ALIGN_TEST_PRINT)) != FALSE;
            Press(h, {IDC_ALIGN_RIGHT, IDC_ALIGN_DOWN, IDC_ALIGN_TEST_PRINT},
                  [h] { w32::HarnessPressCancel(h); });
        });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(testEnabled);
    ASSERT_EQ(host.m_previews.size(), 1u);
    EXPECT_EQ(host.m_previews[0], FALSE);
    // The profile drops the sign blank of positive numbers when it reads them back.
    EXPECT_EQ(host.m_storedX[0], "0.281250");
    EXPECT_EQ(host.m_storedY[0], "-0.093750");
    EXPECT_EQ(std::string(m_app->GetProfileString("PrintAlign", "OffsetX", "none")), "0.25");
    EXPECT_EQ(std::string(m_app->GetProfileString("PrintAlign", "OffsetY", "none")), "-0.125000");
}

TEST_F(PrintAlignDialogTest, WithoutAHostTestPrintIsGrey)
{
    CPrintAlignDlg dialog;
    bool testEnabled = true;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            testEnabled = ::IsWindowEnabled(::GetDlgItem(d.m_hwnd, IDC_ALIGN_TEST_PRINT)) != FALSE;
            w32::HarnessPressCancel(d.m_hwnd);
        });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(testEnabled);
}

TEST_F(PrintAlignDialogTest, ThePadShowsThePageAndTheRedPrintArea)
{
    CPrintAlignDlg dialog;
    CRect pad;
    COLORREF centre = 0, corner = 0, outside = 0;
    CRect pageBox, printArea;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            HWND padWnd = ::GetDlgItem(h, IDC_ALIGN_PAD);
            w32::HarnessPumpUntilIdle();
            RECT r;
            ::GetWindowRect(padWnd, &r);
            pad = r;
            CRect client;
            ::GetClientRect(padWnd, &client);
            CAlignPad::Layout(client, nullptr, CDoublePoint(0, 0), pageBox, printArea);
            // Screen points: the outline, the page's inside and the pad's white margin.
            corner = w32::HarnessScreenPixel(pad.left + pageBox.left, pad.top + pageBox.top);
            centre = w32::HarnessScreenPixel(pad.left + pageBox.CenterPoint().x, pad.top + pageBox.CenterPoint().y);
            outside = w32::HarnessScreenPixel(pad.left + 3, pad.top + 3);
            w32::HarnessPressCancel(h);
        });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // Without a page the box keeps the proportions of a letter sheet, upright.
    EXPECT_GT(pageBox.Height(), pageBox.Width());
    EXPECT_EQ(pageBox, printArea);
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_EQ(outside, RGB(255, 255, 255));
    // The hatch leaves white between its red lines; the centre of the area is one or the other.
    EXPECT_TRUE(centre == RGB(255, 0, 0) || centre == RGB(255, 255, 255)) << std::hex << centre;
}

} // namespace
