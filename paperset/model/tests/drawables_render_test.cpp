#include <cmath>
#include <set>

#include "drawables_support.h"
#include "paperset/model/shapes.h"

using namespace drawables_test;

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLUE = RGB(0, 0, 255);

class RenderTest : public DrawablesTest {};

TEST_F(RenderTest, SolidFillPaintsTheShapeOnly)
{
    Canvas canvas(60, 40);
    CRectangle r;
    r.m_outputRect = CDoubleRect(10, 10, 50, 30);
    r.m_fill.m_kind = SHADING_SOLID;
    r.m_fill.m_color1 = RED;
    CDrawContext ctx(canvas.dc(), TRUE);
    r.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(30, 20), RED);
    EXPECT_EQ(canvas.Pixel(5, 5), WHITE);
    EXPECT_EQ(canvas.Pixel(55, 35), WHITE);
}

TEST_F(RenderTest, HiddenObjectDrawsNothingAtAll)
{
    SetProfileInt("Preference", "ShowObjectShape", 1);
    Canvas canvas(80, 80);
    CRectangle parent;
    CRectangle r;
    r.m_parent = &parent;
    r.m_outputRect = CDoubleRect(10, 10, 50, 30);
    r.m_fill.m_kind = SHADING_SOLID;
    r.m_shadow.m_on = 1;
    r.m_border.m_dropEdge = 1;
    r.m_background.m_kind = SHADING_SOLID;
    r.Hide();
    CDrawContext ctx(canvas.dc(), TRUE);
    r.Draw(&ctx);
    EXPECT_EQ(canvas.CountNot(WHITE), 0);
}

TEST_F(RenderTest, BackgroundOfAnyKindIsSolid)
{
    Canvas canvas(60, 60);
    CCircle c;
    c.m_outputRect = CDoubleRect(10, 10, 50, 50);
    c.m_background.m_kind = SHADING_RADIAL;
    c.m_background.m_color1 = RGB(0, 255, 0);
    CDrawContext ctx(canvas.dc(), FALSE);
    c.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(12, 12), RGB(0, 255, 0));  // outside the ellipse, inside the box
    EXPECT_EQ(canvas.Pixel(5, 5), WHITE);
}

TEST_F(RenderTest, OneStepShadowIsOneCopyInTheFarColour)
{
    Canvas canvas(80, 80);
    CRectangle r;
    r.m_outputRect = CDoubleRect(10, 10, 40, 30);
    r.m_fill.m_kind = SHADING_SOLID;
    r.m_fill.m_color1 = RED;
    r.m_shadow.m_on = 1;
    r.m_shadow.m_offset = CDoublePoint(0.25, 0.25);  // 24 pixels
    r.m_shadow.m_nearColor = RGB(0, 255, 0);
    r.m_shadow.m_farColor = BLUE;
    CDrawContext ctx(canvas.dc(), FALSE);
    r.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(55, 45), BLUE);
    EXPECT_EQ(canvas.Pixel(20, 20), RED);
    EXPECT_EQ(canvas.Count(RGB(0, 255, 0)), 0);
    EXPECT_EQ(r.m_fill.m_color1, RED);  // the shadow copy, not the object, took the colour

    Canvas container(80, 80);
    r.m_flags |= CONTAINER_FLAG;
    CDrawContext ctx2(container.dc(), FALSE);
    r.Draw(&ctx2);
    EXPECT_EQ(container.Pixel(55, 45), WHITE);
}

TEST_F(RenderTest, SteppedShadowRunsFromNearToFar)
{
    Canvas canvas(120, 120);
    CRectangle r;
    r.m_outputRect = CDoubleRect(10, 10, 30, 30);
    r.m_fill.m_kind = SHADING_SOLID;
    r.m_shadow.m_on = 1;
    r.m_shadow.m_steps = 4;
    r.m_shadow.m_offset = CDoublePoint(0.5, 0);  // 48 pixels, in steps of 12
    r.m_shadow.m_nearColor = RGB(0, 0, 0);
    r.m_shadow.m_farColor = RGB(200, 0, 0);
    CDrawContext ctx(canvas.dc(), FALSE);
    r.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(75, 20), RGB(200, 0, 0));  // farthest copy only
    EXPECT_EQ(canvas.Pixel(48, 20), RGB(100, 0, 0));  // second copy, drawn over by nearer ones
}

TEST_F(RenderTest, VerticalRampFillsTheShapeInBands)
{
    Canvas canvas(60, 120);
    CRectangle r;
    r.m_outputRect = CDoubleRect(0, 0, 40, 100);
    r.m_fill.m_kind = SHADING_VERTICAL;
    r.m_fill.m_color1 = RGB(0, 0, 0);
    r.m_fill.m_color2 = RGB(200, 100, 0);
    r.m_fill.m_steps = 20;
    CDrawContext ctx(canvas.dc(), FALSE);
    r.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(20, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(20, 52), RGB(100, 50, 0));
    EXPECT_EQ(canvas.Pixel(20, 97), RGB(190, 95, 0));
    EXPECT_EQ(canvas.Pixel(50, 50), WHITE);
    EXPECT_EQ(canvas.Pixel(20, 110), WHITE);
    // Twenty bands inside the shape, one colour each.
    std::set<COLORREF> colours;
    for (int y = 1; y < 99; ++y)
        colours.insert(canvas.Pixel(20, y));
    EXPECT_EQ(colours.size(), 20u);
}

TEST_F(RenderTest, RadialRampEndsInTheSecondColourAtTheCentre)
{
    Canvas canvas(100, 100);
    CCircle c;
    c.m_outputRect = CDoubleRect(10, 10, 90, 90);
    c.m_fill.m_kind = SHADING_RADIAL;
    c.m_fill.m_color1 = RGB(0, 0, 0);
    c.m_fill.m_color2 = RGB(0, 0, 200);
    c.m_fill.m_steps = 10;
    CDrawContext ctx(canvas.dc(), FALSE);
    c.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(50, 50), RGB(0, 0, 200));
    EXPECT_EQ(canvas.Pixel(11, 11), WHITE);  // outside the circle the ramp is masked away
    CRect bounds = canvas.BoundsNot(WHITE);
    EXPECT_GE(bounds.left, 10);
    EXPECT_LE(bounds.right, 91);
}

TEST_F(RenderTest, ConicalRampStaysInsideTheShape)
{
    Canvas canvas(100, 100);
    CRectangle r;
    r.m_outputRect = CDoubleRect(20, 20, 80, 80);
    r.m_fill.m_kind = SHADING_CONICAL;
    r.m_fill.m_color1 = RGB(0, 0, 0);
    r.m_fill.m_color2 = RGB(0, 200, 0);
    r.m_fill.m_steps = 20;
    CDrawContext ctx(canvas.dc(), FALSE);
    r.Draw(&ctx);
    CRect bounds = canvas.BoundsNot(WHITE);
    EXPECT_GE(bounds.left, 20);
    EXPECT_GE(bounds.top, 20);
    EXPECT_LE(bounds.right, 81);
    EXPECT_LE(bounds.bottom, 81);
    // Both halves of the circle of slices are there: several greens.
    std::set<COLORREF> colours;
    for (int x = 22; x < 78; ++x) {
        colours.insert(canvas.Pixel(x, 25));
        colours.insert(canvas.Pixel(x, 75));
    }
    EXPECT_GE(colours.size(), 4u);
}

TEST_F(RenderTest, DamagedRampValuesDrawNoRamp)
{
    for (double steps : {0.0, -3.0, (double)NAN, 1e30}) {
        Canvas canvas(40, 40);
        CRectangle r;
        r.m_outputRect = CDoubleRect(5, 5, 35, 35);
        r.m_fill.m_kind = SHADING_VERTICAL;
        r.m_fill.m_steps = steps;
        CDrawContext ctx(canvas.dc(), FALSE);
        r.Draw(&ctx);  // must end and not crash
        EXPECT_EQ(canvas.Pixel(1, 1), WHITE);
    }
}

TEST_F(RenderTest, OutlinesAndDropEdgeOnlyOnScreen)
{
    SetProfileInt("Preference", "ShowObjectShape", 1);
    CRectangle parent;
    CLine line;  // draws two thin strokes, leaving the outline visible
    line.m_parent = &parent;
    line.m_outputRect = CDoubleRect(10, 10, 50, 40);
    line.m_border.m_dropEdge = 1;
    const CBorder stored = line.m_border;

    Canvas screen(80, 80);
    CDrawContext onScreen(screen.dc(), TRUE);
    line.Draw(&onScreen);
    EXPECT_GT(screen.Count(RGB(192, 192, 192)), 10);
    EXPECT_EQ(screen.Pixel(54, 30), RGB(0, 0, 0));  // drop edge strip to the right
    EXPECT_EQ(line.m_border, stored);

    Canvas print(80, 80);
    CDrawContext onPaper(print.dc(), FALSE);
    line.Draw(&onPaper);
    EXPECT_EQ(print.Count(RGB(192, 192, 192)), 0);
    EXPECT_EQ(print.Pixel(54, 30), WHITE);

    // A parentless object shows no outline.
    Canvas alone(80, 80);
    line.m_parent = nullptr;
    CDrawContext ctx(alone.dc(), TRUE);
    line.Draw(&ctx);
    EXPECT_EQ(alone.Count(RGB(192, 192, 192)), 0);
}

TEST_F(RenderTest, MarginGuideOnlyWhenAsked)
{
    CRectangle r;
    r.m_outputRect = CDoubleRect(10, 10, 70, 70);
    r.m_margins = CDoubleRect(9, 9, 9, 9);
    r.UpdateMarginPixels(CDoublePoint(1, 1));
    Canvas off(80, 80);
    CDrawContext c1(off.dc(), TRUE);
    r.DrawBackground(&c1);
    EXPECT_EQ(off.Count(RED), 0);
    SetProfileInt("Preference", "ShowInternalMargin", 1);
    Canvas on(80, 80);
    CDrawContext c2(on.dc(), TRUE);
    r.DrawBackground(&c2);
    EXPECT_GT(on.Count(RED), 20);
    EXPECT_EQ(on.Pixel(40, 40), WHITE);
}

TEST_F(RenderTest, RotatedPolygonHelper)
{
    CPolygonPoints p = MakeRotatedRectPolygon(CDoubleRect(10, 10, 30, 20), 90, CDoublePoint(20, 15));
    ASSERT_EQ(p.m_count, 5);
    EXPECT_EQ(p.m_points[0].x, 15);
    EXPECT_EQ(p.m_points[0].y, 25);
    EXPECT_EQ(p.m_points[4].x, p.m_points[0].x);
    CPolygonPoints q(5);
    for (int i = 0; i < 5; ++i)
        q.m_points[i] = p.m_points[i];
    CPolygonPoints inset = MakeRotatedRectPolygon(CDoubleRect(0, 0, 10, 10), 0, CDoublePoint(5, 5));
    inset.InsetForPen(4);
    EXPECT_EQ(inset.m_points[0].x, 2);
    EXPECT_EQ(inset.m_points[2].x, 8);
    EXPECT_EQ(inset.m_points[4].y, 2);
    CPolygonPoints copy = inset;
    EXPECT_EQ(copy.m_penWidth, 4);
}

TEST_F(RenderTest, ShadowCopyDropsEverythingButTheFill)
{
    CRectangle r;
    r.m_fill.m_kind = SHADING_VERTICAL;
    r.m_fill.m_color1 = RED;
    r.m_background.m_kind = SHADING_SOLID;
    r.m_shadow.m_on = 1;
    r.m_border.SetEdgeStyles(1, 1, 1, 1);
    r.SetAttached(new CCircle);
    std::unique_ptr<CDrawable> copy(MakeShadowCopy(&r));
    EXPECT_EQ(copy->m_fill.m_kind, (DWORD)SHADING_SOLID);
    EXPECT_EQ(copy->m_fill.m_color1, RED);
    EXPECT_EQ(copy->m_background.m_kind, (DWORD)SHADING_NONE);
    EXPECT_EQ(copy->m_shadow, CShadow());
    EXPECT_EQ(copy->m_border, CBorder());
    EXPECT_EQ(copy->GetAttached(), nullptr);
}

}  // namespace

#include "paperset/model/headline.h"
#include "paperset/model/text_object.h"

namespace {

// Values a damaged file can carry: every drawable draws (or declines to) without undefined
// arithmetic and without hanging.
TEST_F(RenderTest, DamagedGeometryDrawsSafely)
{
    const double values[] = {1e300, -1e300, (double)NAN, 3e9};
    for (double v : values) {
        std::vector<std::unique_ptr<CDrawable>> objects;
        objects.emplace_back(new CRectangle);
        objects.emplace_back(new CCircle);
        objects.emplace_back(new CTriangle);
        objects.emplace_back(new CLine);
        objects.emplace_back(new CBlanks);
        CText* text = new CText;
        text->SetText("Text");
        text->m_font.lfHeight = 0x7FFFFFFF;
        text->m_font.lfWidth = -0x7FFFFFFF;
        objects.emplace_back(text);
        CHeadline* headline = new CHeadline;
        headline->SetText("Head");
        headline->m_param1 = v;
        objects.emplace_back(headline);
        for (auto& o : objects) {
            Canvas canvas(32, 32);
            o->m_outputRect = CDoubleRect(0, 0, v, 20);
            o->m_angle = v;
            o->m_fill.m_kind = SHADING_RADIAL;
            o->m_shadow.m_on = 1;
            o->m_shadow.m_offset = CDoublePoint(v, v);
            o->m_background.m_kind = SHADING_SOLID;
            CDrawContext ctx(canvas.dc(), TRUE);
            o->Draw(&ctx);
            (void)o->GetPixelRect();
            (void)o->HitTest(CPoint(5, 5));
        }
    }
}

}  // namespace
