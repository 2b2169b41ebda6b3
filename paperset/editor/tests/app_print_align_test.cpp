// File > Print Align in the running application: the dialog opens on the stored offsets, OK
// stores what it shows as "% 6.6f" text, Cancel stores nothing, a test print from inside the
// dialog reaches the printer with the offsets shown while the stored ones stay, and the pad
// draws the print area shifted by the offset.
#include <gtest/gtest.h>

#include <mfc.h>

#include <cmath>
#include <string>

#include <win32_harness.h>

#include "app_fixture.h"
#include "editor_test_support.h"
#include "paperset/dialogs/align_pad.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"
#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/pdf_pages.h"

using namespace w32;

namespace
{

// The profile outlives a test: the stored alignment is removed again so that later prints are
// not shifted.
class AppPrintAlignTest : public editor_test::CAppFixture
{
protected:
    void TearDown() override
    {
        if (m_app)
        {
            m_app->WriteProfileString("PrintAlign", "OffsetX", NULL);
            m_app->WriteProfileString("PrintAlign", "OffsetY", NULL);
        }
        editor_test::CAppFixture::TearDown();
    }
};

std::string Stored(CWinApp* app, const char* key)
{
    return std::string(app->GetProfileString("PrintAlign", key, "absent"));
}

TEST_F(AppPrintAlignTest, OkStoresTheNudgedOffsetsAndCancelStoresNothing)
{
    ASSERT_TRUE(Start());
    const struct
    {
        const char* name;
        const char* startX; // nullptr: never stored
        const char* startY;
        int button;
        int presses;
        bool ok;
        const char* endX;
        const char* endY;
    } cases[] = {
        {"right from nothing", nullptr, nullptr, IDC_ALIGN_RIGHT, 1, true, "0.031250", "0.000000"},
        {"up from a stored offset", "0.25", "0.125", IDC_ALIGN_UP, 4, true, "0.250000", "0.000000"},
        {"past the limit", "0.7", "-0.74", IDC_ALIGN_LEFT, 50, true, "-0.750000", "-0.740000"},
        {"cancel", "0.25", "0.125", IDC_ALIGN_DOWN, 3, false, "0.25", "0.125"},
        // A number the dialog could never nudge back into range starts from 0.
        {"not a number", "nan", "abc", IDC_ALIGN_DOWN, 1, true, "0.000000", "0.031250"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.startX)
        {
            m_app->WriteProfileString("PrintAlign", "OffsetX", c.startX);
            m_app->WriteProfileString("PrintAlign", "OffsetY", c.startY);
        }
        else
        {
            m_app->WriteProfileString("PrintAlign", "OffsetX", NULL);
            m_app->WriteProfileString("PrintAlign", "OffsetY", NULL);
        }
        std::string caption;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                caption = d.m_caption;
                HWND h = d.m_hwnd;
                std::vector<std::function<void()>> steps;
                for (int i = 0; i < c.presses; ++i)
                    steps.push_back([h, &c] { HarnessClickItem(h, c.button); });
                steps.push_back([h, &c] { c.ok ? HarnessPressOk(h) : HarnessPressCancel(h); });
                w32test::RunSteps(steps);
            });
        Command(ID_FILE_PRINT_ALIGN);
        EXPECT_EQ(caption, "Print Alignment");
        EXPECT_EQ(Stored(m_app.get(), "OffsetX"), c.endX);
        EXPECT_EQ(Stored(m_app.get(), "OffsetY"), c.endY);
    }
}

TEST_F(AppPrintAlignTest, TestPrintFromTheDialogPrintsTheShownOffsets)
{
    ASSERT_TRUE(Start());
    m_app->WriteProfileString("PrintAlign", "OffsetX", " 0.000000");
    m_app->WriteProfileString("PrintAlign", "OffsetY", " 0.000000");
    std::string plain, moved;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            std::vector<std::function<void()>> steps;
            steps.push_back(
                [h, &plain, this]
                {
                    plain = QueuePrintToPdf("plain.pdf");
                    HarnessClickItem(h, IDC_ALIGN_TEST_PRINT);
                });
            // Half an inch right and a quarter down.
            for (int i = 0; i < 16; ++i)
                steps.push_back([h] { HarnessClickItem(h, IDC_ALIGN_RIGHT); });
            for (int i = 0; i < 8; ++i)
                steps.push_back([h] { HarnessClickItem(h, IDC_ALIGN_DOWN); });
            steps.push_back(
                [h, &moved, this]
                {
                    moved = QueuePrintToPdf("moved.pdf");
                    HarnessClickItem(h, IDC_ALIGN_TEST_PRINT);
                });
            steps.push_back([h] { HarnessPressCancel(h); });
            w32test::RunSteps(steps);
        });
    Command(ID_FILE_PRINT_ALIGN);
    ASSERT_EQ(PrintJobLog().size(), 2u);
    EXPECT_EQ(m_app->GetProfileInt("PrintAlign", "TestPrint", -1), 0u);
    EXPECT_EQ(Stored(m_app.get(), "OffsetX"), "0.000000");
    EXPECT_EQ(Stored(m_app.get(), "OffsetY"), "0.000000");
    if (!w32test::HavePdftoppm())
        GTEST_SKIP() << "pdftoppm is not installed";
    auto a = w32test::RenderPdfPages(plain, 72);
    auto b = w32test::RenderPdfPages(moved, 72);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    CRect inkA = InkBounds(a[0]);
    CRect inkB = InkBounds(b[0]);
    ASSERT_LT(inkA.left, inkA.right) << "the page printed nothing";
    // At 72 points an inch.
    EXPECT_NEAR(inkB.left - inkA.left, 36, 1);
    EXPECT_NEAR(inkB.top - inkA.top, 18, 1);
}

TEST_F(AppPrintAlignTest, ThePadDrawsThePrintAreaShiftedByTheOffset)
{
    ASSERT_TRUE(Start());
    LayOutAt100(800, 600);
    m_app->WriteProfileString("PrintAlign", "OffsetX", " 0.250000");
    m_app->WriteProfileString("PrintAlign", "OffsetY", " 0.000000");
    CRect pageBox, printArea, pad;
    COLORREF pageEdge = 0, areaEdge = 0, untouched = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND padWnd = ::GetDlgItem(d.m_hwnd, IDC_ALIGN_PAD);
            HarnessPumpUntilIdle();
            CRect client;
            ::GetClientRect(padWnd, &client);
            CProject* page = View()->GetCurrentProjectPage();
            CAlignPad::Layout(client, page, CDoublePoint(0.25, 0), pageBox, printArea);
            POINT origin = {0, 0};
            ::ClientToScreen(padWnd, &origin);
            int midY = (pageBox.top + pageBox.bottom) / 2;
            pageEdge = HarnessScreenPixel(origin.x + pageBox.left, origin.y + midY);
            areaEdge = HarnessScreenPixel(origin.x + printArea.left, origin.y + midY);
            // Left of the page box nothing of the shifted area is drawn.
            untouched = HarnessScreenPixel(origin.x + pageBox.left - 2, origin.y + midY);
            HarnessPressCancel(d.m_hwnd);
        });
    Command(ID_FILE_PRINT_ALIGN);
    // A quarter of an inch at the view's 120 pixels an inch and 100%.
    int shift = TruncToInt(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, 0.25));
    EXPECT_EQ(shift, 30);
    EXPECT_EQ(printArea.left - pageBox.left, shift);
    EXPECT_EQ(printArea.Size(), pageBox.Size());
    EXPECT_GT(pageBox.Height(), pageBox.Width());
    EXPECT_EQ(pageEdge, RGB(0, 0, 0));
    EXPECT_EQ(areaEdge, RGB(255, 0, 0));
    EXPECT_EQ(untouched, RGB(255, 255, 255));
}

} // namespace
