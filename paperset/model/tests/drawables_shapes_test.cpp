#include "drawables_support.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/model/headline.h"
#include "paperset/model/tracker.h"

using namespace drawables_test;

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLACK = RGB(0, 0, 0);

class ShapesTest : public DrawablesTest {};

TEST_F(ShapesTest, BlankLinesAreEvenlySpacedDownToTheBottom)
{
    Canvas canvas(120, 120);
    CBlanks b;
    b.m_lineCount = 3;
    b.m_outputRect = CDoubleRect(10, 10, 110, 100);
    CDrawContext ctx(canvas.dc(), FALSE);
    b.DrawShape(&ctx);
    for (int y : {40, 70, 100})
        EXPECT_EQ(canvas.Pixel(60, y), BLACK) << y;
    for (int y : {10, 25, 55, 85})
        EXPECT_EQ(canvas.Pixel(60, y), WHITE) << y;
}

TEST_F(ShapesTest, DamagedLineCountsDrawNothing)
{
    for (LONG count : {0, -4, 2000000000}) {
        Canvas canvas(40, 40);
        CBlanks b;
        b.m_lineCount = count;
        b.m_outputRect = CDoubleRect(0, 0, 40, 40);
        CDrawContext ctx(canvas.dc(), FALSE);
        b.DrawShape(&ctx);
        EXPECT_EQ(canvas.CountNot(WHITE), 0) << count;
    }
}

TEST_F(ShapesTest, BlanksStoreTheirCountAfterTheDrawablePart)
{
    CBlanks b;
    b.m_lineCount = 4;
    std::vector<uint8_t> bytes = StoreObject(&b);
    EXPECT_EQ(bytes.size(), 6 + 7 + 249 + 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), Bytes().u32(4).data);
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CShape)));
    EXPECT_EQ(static_cast<CBlanks*>(back.get())->m_lineCount, 4);
    CCircle c;
    EXPECT_EQ(StoreObject(&c).size(), 6 + 7 + 249u);
}

TEST_F(ShapesTest, RotatedCircleIsTheSameEllipse)
{
    Canvas a(80, 60), b(80, 60);
    CCircle c;
    c.m_outputRect = CDoubleRect(10, 10, 70, 50);
    CDrawContext ca(a.dc(), FALSE);
    c.Draw(&ca);
    c.m_angle = 30;
    CDrawContext cb(b.dc(), FALSE);
    c.Draw(&cb);
    EXPECT_EQ(a.BoundsNot(WHITE), b.BoundsNot(WHITE));
    EXPECT_EQ(a.CountNot(WHITE), b.CountNot(WHITE));
}

TEST_F(ShapesTest, RotatedRectangleTurnsAboutItsCentre)
{
    Canvas canvas(120, 120);
    CRectangle r;
    r.m_outputRect = CDoubleRect(20, 50, 100, 70);
    r.m_angle = 90;
    r.m_fill.m_kind = SHADING_SOLID;
    r.m_fill.m_color1 = RGB(0, 0, 255);
    CDrawContext ctx(canvas.dc(), FALSE);
    r.Draw(&ctx);
    CRect ink = canvas.BoundsNot(WHITE);
    EXPECT_NEAR(ink.left, 50, 1);
    EXPECT_NEAR(ink.right, 71, 1);
    EXPECT_NEAR(ink.top, 20, 1);
    EXPECT_NEAR(ink.bottom, 101, 1);
    EXPECT_EQ(canvas.Pixel(60, 60), RGB(0, 0, 255));
}

TEST_F(ShapesTest, TrianglePointsToTheRight)
{
    Canvas canvas(100, 100);
    CTriangle t;
    t.m_outputRect = CDoubleRect(10, 10, 90, 90);
    t.m_fill.m_kind = SHADING_SOLID;
    t.m_fill.m_color1 = RGB(255, 0, 0);
    CDrawContext ctx(canvas.dc(), FALSE);
    t.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(20, 50), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(80, 50), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(80, 15), WHITE);
    EXPECT_EQ(canvas.Pixel(80, 85), WHITE);
}

TEST_F(ShapesTest, LineIsTwoPixelsAboveItsMiddleAndNeverHit)
{
    Canvas canvas(100, 60);
    CLine line;
    line.m_outputRect = CDoubleRect(10, 10, 90, 50);
    CDrawContext ctx(canvas.dc(), FALSE);
    line.DrawShape(&ctx);
    EXPECT_EQ(canvas.Pixel(50, 29), BLACK);
    EXPECT_EQ(canvas.Pixel(50, 28), BLACK);
    EXPECT_EQ(canvas.Pixel(50, 30), WHITE);
    EXPECT_EQ(line.HitTest(CPoint(50, 29)), nullptr);
    line.m_bounds = CDoubleRect(0, 0, 3, 1);
    EXPECT_EQ(line.GetExtent(0), CDoubleRect(0, 0.375, 3, 0.625));
}

TEST_F(ShapesTest, ShapesOpenThePropertySheetAndAssignCopies)
{
    CTriangle t;
    EXPECT_EQ(t.Edit(&host, FALSE), &t);
    EXPECT_EQ(t.Edit(&host, TRUE), nullptr);
    EXPECT_EQ(host.editKind, 1);
    CTriangle u;
    t.m_angle = 12;
    EXPECT_EQ(u.Assign(&t), &u);
    EXPECT_EQ(u.m_angle, 12);
    std::unique_ptr<CDrawable> clone(t.Clone());
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CTriangle)));
}

// ---------------------------------------------------------------------------------------------
// Tracker

class TrackerTest : public DrawablesTest {
protected:
    CTracker Make(const CRect& r, DWORD flags)
    {
        CTracker t;
        t.SetHasHandles(TRUE);
        t.Setup(r, 0, CPoint(96, 96), flags, r, FALSE, nullptr);
        return t;
    }
};

struct AngleCase {
    CPoint point;
    double angle;
};

TEST_F(TrackerTest, AngleSnapsNearTheAxes)
{
    CTracker t = Make(CRect(50, 50, 150, 150), 0);
    const AngleCase cases[] = {
        {CPoint(50, 95), 180}, {CPoint(150, 105), 0}, {CPoint(100, 30), 90},  {CPoint(95, 170), -90},
        {CPoint(150, 50), 45}, {CPoint(50, 50), 135}, {CPoint(50, 150), -135}, {CPoint(150, 150), -45},
    };
    for (const AngleCase& c : cases) {
        t.AngleFromPoint(c.point);
        EXPECT_NEAR(t.GetAngle(), c.angle, 1e-9) << c.point.x << "," << c.point.y;
    }
}

struct HitCase {
    DWORD flags;
    CPoint point;
    int code;
};

TEST_F(TrackerTest, HitCodesFollowTheFlags)
{
    const CRect r(50, 50, 150, 100);  // rotation handle at (174, 75)
    const HitCase cases[] = {
        {0, CPoint(50, 50), 1},     {0, CPoint(100, 51), 2},   {0, CPoint(150, 100), 5},
        {0, CPoint(49, 75), 8},     {0, CPoint(174, 76), 9},   {0, CPoint(101, 75), 10},
        {0, CPoint(70, 60), 10},    {0, CPoint(10, 10), 0},
        {1, CPoint(50, 50), 0},     {1, CPoint(151, 75), 0},   {1, CPoint(174, 75), 9},
        {1, CPoint(100, 75), 10},   {1, CPoint(70, 60), 10},
        {4, CPoint(174, 75), 0},    {2, CPoint(100, 75), 0},   {2, CPoint(70, 60), 0},
        {0x80, CPoint(70, 60), 0},  {0x80, CPoint(100, 75), 10},
    };
    for (const HitCase& c : cases) {
        CTracker t = Make(r, c.flags);
        EXPECT_EQ(t.HitTest(c.point), c.code) << "flags " << c.flags << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(TrackerTest, HitTestIsInPagePixelsWhateverTheScroll)
{
    CTracker t = Make(CRect(50, 50, 150, 100), 0);
    host.scroll = CPoint(20, 0);
    EXPECT_EQ(t.HitTest(CPoint(50, 50)), 1);
    EXPECT_EQ(t.HitTest(CPoint(70, 50)), 10); // the move area, not the corner 20 pixels away
}

TEST_F(TrackerTest, OffsetByMovesTheOutlineAndTheHandles)
{
    CTracker t = Make(CRect(50, 50, 150, 100), 0);
    t.OffsetBy(30, -10);
    EXPECT_EQ(t.GetRect(), CRect(80, 40, 180, 90));
    EXPECT_EQ(t.GetBoundingBox(), CRect(80, 40, 180, 90));
    EXPECT_EQ(t.HitTest(CPoint(80, 40)), 1);
    EXPECT_EQ(t.HitTest(CPoint(50, 50)), 0);
}

TEST_F(TrackerTest, EdgesKeepAMinimumSize)
{
    CTracker t = Make(CRect(10, 10, 50, 50), 0);
    t.SetLeft(50);
    EXPECT_EQ(t.GetRect().left, 10);
    t.SetLeft(48);
    EXPECT_EQ(t.GetRect().left, 48);
    t.SetBottom(11);
    EXPECT_EQ(t.GetRect().bottom, 50);
    t.SetRight(60);
    t.SetTop(5);
    EXPECT_EQ(t.GetRect(), CRect(48, 5, 60, 50));
}

TEST_F(TrackerTest, ShowingTwiceRestoresThePage)
{
    Canvas canvas(200, 150);
    CTracker t = Make(CRect(40, 40, 120, 100), 0);
    t.Show(canvas.dc(), TRUE, FALSE, nullptr);
    int shown = canvas.CountNot(WHITE);
    EXPECT_GT(shown, 100);
    t.Show(canvas.dc(), TRUE, FALSE, nullptr);  // already shown: nothing drawn
    EXPECT_EQ(canvas.CountNot(WHITE), shown);
    t.Show(canvas.dc(), FALSE, FALSE, nullptr);
    EXPECT_EQ(canvas.CountNot(WHITE), 0);
    t.Show(canvas.dc(), FALSE, FALSE, nullptr);
    EXPECT_EQ(canvas.CountNot(WHITE), 0);
}

TEST_F(TrackerTest, ApplyToMovesTheChangeIntoTheObject)
{
    CRectangle r;
    r.m_outputRect = CDoubleRect(0, 0, 96, 48);
    r.CreateTracker();
    CTracker* t = r.GetTracker();
    t->SetRect(CRect(96, 96, 288, 192));
    t->SetAngle(30);
    t->ApplyTo(&r);
    EXPECT_EQ(r.m_angle, 30);
    EXPECT_EQ(r.m_offset, CDoublePoint(96, 96));  // no page scale: pixels are the units
    EXPECT_EQ(r.m_bounds, CDoubleRect(0, 0, 192, 96));
    CRectangle fixed;
    fixed.m_flags = DRAWABLE_NO_ROTATE;
    t->ApplyTo(&fixed);
    EXPECT_EQ(fixed.m_angle, 0);
}

TEST_F(TrackerTest, TextResizeSettingLeavesHeadlinesAlone)
{
    SetProfileInt("Debug", "AllowTextResize", 0);
    CText text;
    text.m_outputRect = CDoubleRect(10, 10, 100, 50);
    text.CreateTracker();
    EXPECT_EQ(text.GetTracker()->m_allHandles, 0u);
    EXPECT_EQ(text.GetTracker()->HitTest(CPoint(10, 10)), 0);
    EXPECT_EQ(text.GetTracker()->HitTest(CPoint(10, 30)), 8);
    CHeadline headline;
    headline.m_outputRect = text.m_outputRect;
    headline.CreateTracker();
    EXPECT_EQ(headline.GetTracker()->m_allHandles, 1u);
}

}  // namespace
