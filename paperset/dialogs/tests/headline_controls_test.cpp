// The headline pages' two controls on the headless screen: the preview reporting the shape point
// under a click (at the place it paints the point, whatever curves the edited headline keeps from
// its last layout elsewhere), and the shape list drawing its metafiles whole from the program
// folder, a fifth of its height each, cyan when selected, with a stand-in for a missing picture
// and no message about it.
#include "paperset/dialogs/headline_controls.h"
#include "paperset/model/filename.h"
#include "paperset/model/headline.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using w32test::RectangleMetafile;

class CControlsModelHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return m_artwork; }
    CString GetMissingPicturePath() override { return m_artwork + "/notavail.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
    HWND GetHostWindow() override { return m_window; }

    CString m_artwork;
    HWND m_window = nullptr;
};

constexpr DWORD LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                             LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY;

class HeadlineControlsTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1024, 768);
        m_app = std::make_unique<CWinApp>("headline-controls-test");
        RegisterPapersetResources(GetModuleHandleA(nullptr));
        m_folder.MakeFolder("art");
        m_folder.MakeFolder("program");
        m_folder.WriteFile("program/arch.wmf", RectangleMetafile());
        m_folder.WriteFile("art/notavail.wmf", RectangleMetafile());
        m_host.m_artwork = std::filesystem::canonical(m_folder.File("art")).string().c_str();
        SetModelHost(&m_host);
        m_savedProgramDir = g_programDir;
        g_programDir = std::filesystem::canonical(m_folder.File("program")).string().c_str();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(NULL, "Headline", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 600, 500)));
        m_host.m_window = m_frame->m_hWnd;
    }
    void TearDown() override
    {
        if (m_list.m_hWnd)
            m_list.DestroyWindow();
        if (m_preview.m_hWnd)
            m_preview.DestroyWindow();
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        w32::HarnessPumpUntilIdle();
        SetModelHost(nullptr);
        g_programDir = m_savedProgramDir;
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    CRect ItemOnScreen(int index)
    {
        CRect r;
        m_list.GetItemRect(index, &r);
        m_list.ClientToScreen(&r);
        return r;
    }

    int InkIn(const CRect& r)
    {
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ink += (w32::HarnessScreenPixel(x, y) & 0xFFFFFF) == RGB(0, 0, 0);
        return ink;
    }

    w32test::CScratchFolder m_folder{"headline-controls"};
    std::unique_ptr<CWinApp> m_app;
    CControlsModelHost m_host;
    CString m_savedProgramDir;
    CFrameWnd* m_frame = nullptr;
    CHeadlineShapeList m_list;
    CHeadlinePreview m_preview;
};

// A straight-lined headline without margins: in a preview area of w x h pixels its top curve
// runs at 10% of the height from x = 0, its bottom curve at 90%.
void MakeStraightHeadline(CHeadline& headline)
{
    headline.SetText("Shape");
    headline.SetBounds(CDoubleRect(1, 1, 3, 2));
    headline.SetMargins(CDoubleRect(0, 0, 0, 0));
    headline.SetShapeKind(0);
    headline.SetTopLine(CDoublePoint(0.1, 0.1));
    headline.SetBottomLine(CDoublePoint(0.1, 0.1));
    double params[5] = {4.0, 0.5, 0.0, 0.0, 0.0};
    headline.SetShapeParams(params);
}

TEST_F(HeadlineControlsTest, TheShapeListDrawsItsMetafilesWholeAFifthOfItsHeightEach)
{
    ASSERT_TRUE(m_list.Create(LIST_STYLE, CRect(20, 20, 220, 270), m_frame, 1006));
    m_list.AddString("arch.wmf");
    m_list.AddString("gone.wmf");
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(m_list.GetItemHeight(0), 50);
    EXPECT_EQ(std::string(m_list.GetItemPicturePath(0)),
              std::string(CFilename(g_programDir + "\\arch.wmf").GetPath()));

    CRect item = ItemOnScreen(0);
    ASSERT_EQ(item.Height(), 50);
    int margin = int(item.Width() * 0.05);
    CRect picture(item.left + margin, item.top + 2, item.right - margin, item.bottom - 2);
    // No frame: the picture's edge is white, the metafile's rectangle inks its middle.
    EXPECT_EQ(w32::HarnessScreenPixel(picture.left, item.CenterPoint().y) & 0xFFFFFF,
              RGB(255, 255, 255));
    CRect middle = picture;
    middle.DeflateRect(8, 8);
    EXPECT_GT(InkIn(middle), 0);
    // A missing picture shows the stand-in picture and says nothing about it.
    CRect gone = ItemOnScreen(1);
    gone.DeflateRect(margin + 8, 10);
    EXPECT_GT(InkIn(gone), 0);
    EXPECT_TRUE(w32::HarnessMessageBoxLog().empty());

    m_list.SetCurSel(0);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(item.left + 2, item.top + 1) & 0xFFFFFF, RGB(0, 255, 255));
    EXPECT_EQ(w32::HarnessScreenPixel(ItemOnScreen(1).left + 2, ItemOnScreen(1).top + 1) & 0xFFFFFF,
              RGB(255, 255, 255));

    struct Case {
        int height;
        int item;
    } cases[] = {{300, 60}, {100, 20}, {123, 24}};
    for (const Case& c : cases)
    {
        CHeadlineShapeList list;
        ASSERT_TRUE(list.Create(LIST_STYLE, CRect(300, 10, 400, 10 + c.height), m_frame, 1006));
        list.AddString("arch.wmf");
        EXPECT_EQ(list.GetItemHeight(0), c.item) << c.height;
        list.DestroyWindow();
    }
}

TEST_F(HeadlineControlsTest, PressingAndDraggingInTheShapeListOnlyChoosesAShape)
{
    ASSERT_TRUE(m_list.Create(LIST_STYLE, CRect(20, 20, 220, 270), m_frame, 1006));
    m_list.AddString("arch.wmf");
    m_list.AddString("arch.wmf");
    w32::HarnessPumpUntilIdle();
    CRect second = ItemOnScreen(1);
    w32::HarnessMouseMove(second.CenterPoint().x, second.CenterPoint().y);
    w32::HarnessMouseDown(second.CenterPoint().x, second.CenterPoint().y);
    w32::HarnessPumpUntilIdle();
    // Out onto the frame and let go there: nothing is dropped and no drag cursor stays.
    w32::HarnessMouseMove(400, 300);
    w32::HarnessMouseUp(400, 300);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(m_list.GetCurSel(), 1);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(HeadlineControlsTest, AClickNearAShapePointReportsItsNumber)
{
    CHeadline headline;
    MakeStraightHeadline(headline);
    // The headline's own curves lie where it was last laid out, far from the preview.
    headline.SetOutputRect(CDoubleRect(300, 300, 500, 400));
    headline.BuildEnvelope(nullptr);
    CDoublePoint stale = headline.GetTopStart();
    m_preview.m_object = &headline;
    ASSERT_TRUE(m_preview.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 214, 114),
                                 m_frame, 1090));
    w32::HarnessPumpUntilIdle();

    // The area inside the frame is 200 x 100 pixels from (2, 2).
    struct Case {
        CPoint at;
        int point;
    } cases[] = {
        {{2, 12}, 1},        {{6, 12}, 1},   {{2, 16}, 1},  {{8, 12}, 0},   {{2, 18}, 0},
        {{2, 92}, 4},        {{102, 12}, 3}, {{102, 92}, 6}, {{201, 12}, 2}, {{201, 92}, 5},
        {{102, 52}, 0},
        {{int(stale.x), int(stale.y)}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_preview.HitTestHandle(c.at), c.point) << c.at.x << "," << c.at.y;
    // The edited headline keeps its own curves.
    EXPECT_EQ(headline.GetTopStart(), stale);

    // A click on a point says its number; one beside nothing says nothing.
    CPoint near(4, 13), away(60, 50);
    m_preview.ClientToScreen(&near);
    m_preview.ClientToScreen(&away);
    w32::HarnessClick(away.x, away.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(w32::HarnessMessageBoxLog().empty());
    w32::HarnessClick(near.x, near.y);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(w32::HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(w32::HarnessMessageBoxLog()[0].m_text, "1");
    EXPECT_EQ(::GetFocus() == m_preview.m_hWnd, false);
}

TEST_F(HeadlineControlsTest, APreviewWithoutAHeadlineReportsNothing)
{
    ASSERT_TRUE(m_preview.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 214, 114),
                                 m_frame, 1090));
    EXPECT_EQ(m_preview.HitTestHandle(CPoint(2, 12)), 0);
    // Another kind of object has no shape points.
    CText text;
    text.SetBounds(CDoubleRect(1, 1, 3, 2));
    m_preview.m_object = &text;
    EXPECT_EQ(m_preview.HitTestHandle(CPoint(2, 2)), 0);
    EXPECT_EQ(m_preview.HitTestHandle(CPoint(2, 12)), 0);
}

// An object on a page that lies away from the origin, with margins, is fitted to the preview
// area itself: its page's shift is taken out with its scale.
TEST_F(HeadlineControlsTest, AnObjectOnAShiftedPageIsFittedToTheAreaItself)
{
    CLetterProject page;
    page.SetBounds(CDoubleRect(0, 0, 8.5, 11));
    page.SetMargins(CDoubleRect(0.5, 0.75, 0.5, 0.75));
    page.SetOffset(CDoublePoint(37, 21));
    page.SetScale(CDoublePoint(2.5, 1.5));
    CRectangle* box = new CRectangle();
    box->SetBounds(CDoubleRect(1, 2, 4, 5));
    page.AddTail(box);
    page.UpdateOutput();
    std::unique_ptr<CDrawable> copy(box->Clone());
    ASSERT_TRUE(FitPreviewObject(copy.get(), CRect(0, 0, 150, 120)));
    CDoubleRect output = copy->GetOutputRect();
    EXPECT_NEAR(output.left, 0.0, 1e-6);
    EXPECT_NEAR(output.top, 0.0, 1e-6);
    EXPECT_NEAR(output.right, 150.0, 1e-6);
    EXPECT_NEAR(output.bottom, 120.0, 1e-6);
}

} // namespace
