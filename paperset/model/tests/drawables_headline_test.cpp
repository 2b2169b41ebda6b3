#include <cmath>
#include <cstring>

#include "drawables_support.h"
#include "paperset/model/headline.h"

using namespace drawables_test;

namespace {

const COLORREF WHITE = RGB(255, 255, 255);

class HeadlineTest : public DrawablesTest {
protected:
    void SetUp() override
    {
        DrawablesTest::SetUp();
        WriteBuiltInHeadlineShapes();
    }
};

TEST_F(HeadlineTest, BuiltInRowsAndLoading)
{
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Headlines", "Count", 0), 18u);
    EXPECT_STREQ((const char*)AfxGetApp()->GetProfileString("Headlines", "11", ""),
                 "Head11;18;0.1000;0.1000;0.1000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000");
    CHeadline h;
    h.LoadShape(6);
    EXPECT_EQ(h.GetShapeKind(), 3);
    EXPECT_EQ(h.GetTopLine(), CDoublePoint(0, 0));
    EXPECT_EQ(h.GetBottomLine(), CDoublePoint(0.2, 0.2));
    EXPECT_DOUBLE_EQ(h.m_param1, 4.0);
    EXPECT_DOUBLE_EQ(h.m_param3, 1.0);
    EXPECT_EQ(h.m_margins, CDoubleRect(5, 25, 5, 5));
    h.LoadShape(99);  // a missing row reads as all zero
    EXPECT_EQ(h.GetShapeKind(), 0);
    EXPECT_DOUBLE_EQ(h.m_param1, 0.0);
    EXPECT_STREQ(SkipField("ab;cd"), "cd");
    EXPECT_STREQ(SkipField("abcd"), "");
}

TEST_F(HeadlineTest, BuiltInRowsReadWithoutTheProfile)
{
    for (int i = 0; i < BUILT_IN_HEADLINE_SHAPES; ++i) {
        CString key;
        key.Format("%d", i);
        EXPECT_STREQ(GetBuiltInHeadlineShape(i), (const char*)AfxGetApp()->GetProfileString("Headlines", key, ""));
    }
    EXPECT_STREQ(GetBuiltInHeadlineShape(BUILT_IN_HEADLINE_SHAPES), "");
    EXPECT_STREQ(GetBuiltInHeadlineShape(-1), "");
    CHeadline fromProfile, fromRow;
    fromProfile.LoadShape(6);
    fromRow.LoadShapeRow(GetBuiltInHeadlineShape(6));
    EXPECT_EQ(fromRow.GetShapeKind(), fromProfile.GetShapeKind());
    EXPECT_EQ(fromRow.GetBottomLine(), fromProfile.GetBottomLine());
    EXPECT_DOUBLE_EQ(fromRow.m_param3, fromProfile.m_param3);
    EXPECT_EQ(fromRow.m_margins, fromProfile.m_margins);
    EXPECT_EQ(fromRow.FindShapeIndex(), 6);
}

TEST_F(HeadlineTest, FindShapeIndexIgnoresMargins)
{
    CHeadline h;
    h.LoadShape(8);
    h.m_margins = CDoubleRect(1, 2, 3, 4);
    EXPECT_EQ(h.FindShapeIndex(), 8);
    CHeadline fresh;  // the defaults match no row
    EXPECT_EQ(fresh.FindShapeIndex(), 0);
    SetProfileInt("Headlines", "Count", 0);
    EXPECT_EQ(h.FindShapeIndex(), 0);
}

TEST_F(HeadlineTest, StraightLinesGiveOnePixelPerColumn)
{
    CHeadline h;
    h.SetShapeKind(0);
    h.SetTopLine(CDoublePoint(0.1, 0.1));
    h.SetBottomLine(CDoublePoint(0.1, 0.1));
    h.m_outputRect = CDoubleRect(0, 0, 200, 100);
    h.BuildEnvelope(nullptr);
    ASSERT_GT(h.m_topPath.count, 190);
    for (int i = 0; i < h.m_topPath.count; ++i) {
        ASSERT_EQ(h.m_topPath.points[i].y, 10) << i;
        ASSERT_EQ(h.m_topPath.points[i].x, i) << i;
        ASSERT_EQ(h.m_bottomPath.points[i].y, 90) << i;
    }
    EXPECT_EQ(h.GetTopStart(), CDoublePoint(0, 10));
    EXPECT_EQ(h.GetBottomEnd().y, 90);
}

TEST_F(HeadlineTest, MiddleThirdGroups)
{
    CHeadline h;
    h.SetShapeKind(18);  // the top curve spans only the middle third
    h.m_outputRect = CDoubleRect(0, 0, 300, 100);
    h.BuildEnvelope(nullptr);
    EXPECT_NEAR(h.GetTopStart().x, 100, 2);
    EXPECT_NEAR(h.GetTopEnd().x, 200, 2);
    EXPECT_EQ(h.GetBottomStart().x, 0);
    EXPECT_GT(h.GetBottomEnd().x, 295);
    h.SetShapeKind(9);   // the bottom one
    h.BuildEnvelope(nullptr);
    EXPECT_NEAR(h.GetBottomStart().x, 100, 2);
    EXPECT_EQ(h.GetTopStart().x, 0);
}

TEST_F(HeadlineTest, FlippedShapeIsTheMirror)
{
    CHeadline flipped, plain;
    flipped.LoadShape(0);
    plain.LoadShape(1);
    flipped.m_outputRect = plain.m_outputRect = CDoubleRect(0, 0, 200, 100);
    flipped.BuildEnvelope(nullptr);
    plain.BuildEnvelope(nullptr);
    ASSERT_EQ(flipped.m_topPath.count, plain.m_bottomPath.count);
    const int cy = 50;
    for (int i = 0; i < flipped.m_topPath.count; i += 7) {
        EXPECT_EQ(flipped.m_topPath.points[i].x, plain.m_bottomPath.points[i].x);
        EXPECT_NEAR(flipped.m_topPath.points[i].y, 2 * cy - plain.m_bottomPath.points[i].y, 1);
    }
}

TEST_F(HeadlineTest, SampleCountsAreKeptSane)
{
    for (int segs : {1, 0, -5}) {
        SetProfileInt("Debug", "HeadlineSegs", segs);
        CHeadline h;
        h.m_outputRect = CDoubleRect(0, 0, 100, 50);
        h.BuildEnvelope(nullptr);  // would divide by zero with one sample
        EXPECT_GT(h.m_topPath.count, 50) << segs;
    }
    std::vector<POINT> samples;
    SampleEnvelopeCurve(CDoubleRect(0, 0, 100, 50), 1, 0, FALSE, TRUE, 0.1, 0.1, 1, 1, 0, samples);
    EXPECT_EQ(samples.size(), 2u);
}

TEST_F(HeadlineTest, OverlongEnvelopeIsEmpty)
{
    std::vector<POINT> dense;
    DensifyPath({POINT{0, 0}, POINT{70000, 0}}, dense);
    EXPECT_TRUE(dense.empty());
    DensifyPath({POINT{0, 0}, POINT{5, 0}, POINT{5, 0}, POINT{5, 3}}, dense);
    ASSERT_EQ(dense.size(), 8u);
    EXPECT_EQ(dense[4].x, 4);
    EXPECT_EQ(dense[5].y, 0);
    EXPECT_EQ(dense[7].y, 2);
}

TEST_F(HeadlineTest, ArchiveAddsTheShapeAfterTheText)
{
    CHeadline h;
    h.SetText("Wave");
    h.LoadShape(8);
    h.SetOutlineOnly(TRUE);
    h.m_param5 = 1.25;
    std::vector<uint8_t> bytes = StoreObject(&h);
    std::vector<uint8_t> tail = Bytes()
                                    .f64(0.1).f64(0.1).f64(0.1).f64(0.1)
                                    .u32(1).u32(0).u32(8)
                                    .f64(3.96).f64(0.5).f64(0).f64(0).f64(1.25)
                                    .data;
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()), tail);
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CText)));
    ASSERT_TRUE(back->IsKindOf(RUNTIME_CLASS(CHeadline)));
    CHeadline* b = static_cast<CHeadline*>(back.get());
    EXPECT_EQ(b->GetShapeKind(), 8);
    EXPECT_DOUBLE_EQ(b->m_param5, 1.25);
    EXPECT_EQ(b->FindShapeIndex(), 0);  // parameter 5 no longer matches row 8
    EXPECT_TRUE(b->GetOutlineOnly());
    EXPECT_EQ(b->m_topPath.count, 0);
    EXPECT_EQ(StoreObject(b), bytes);
}

TEST_F(HeadlineTest, DrawingWarpsTheTextIntoTheEnvelope)
{
    Canvas canvas(260, 120);
    CHeadline h;
    h.SetText("WAVE");
    h.LoadShape(15);  // straight lines 10% in from top and bottom
    h.m_margins = CDoubleRect(0, 0, 0, 0);
    h.m_fill.m_color1 = RGB(0, 0, 255);
    h.m_outputRect = CDoubleRect(20, 10, 220, 110);
    CDrawContext ctx(canvas.dc(), TRUE);
    h.Draw(&ctx);
    EXPECT_EQ(h.m_font.lfHeight, -72);
    CRect ink = canvas.BoundsNot(WHITE);
    ASSERT_GT(canvas.Count(RGB(0, 0, 255)), 200);
    EXPECT_GE(ink.left, 18);
    EXPECT_LE(ink.right, 222);
    EXPECT_GE(ink.top, 18);     // the top line is 10 pixels in
    EXPECT_LE(ink.bottom, 102);
    EXPECT_GT(ink.Width(), 150);  // stretched over the whole envelope
    std::vector<uint8_t> bytes = StoreObject(&h);
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CHeadline)));
    EXPECT_EQ(static_cast<CHeadline*>(back.get())->m_font.lfHeight, -72);
}

TEST_F(HeadlineTest, GuidesCloseTheEnvelope)
{
    Canvas canvas(240, 120);
    CHeadline h;
    h.SetText(" x ");
    h.LoadShape(15);
    h.m_margins = CDoubleRect(0, 0, 0, 0);
    h.SetShowGuides(TRUE);
    h.m_fill.m_color1 = RGB(255, 0, 0);
    h.m_outputRect = CDoubleRect(10, 10, 210, 110);
    CDrawContext ctx(canvas.dc(), TRUE);
    h.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(100, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(100, 100), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(10, 60), RGB(255, 0, 0));
}

TEST_F(HeadlineTest, BlankHeadlineDrawsNothingNotEvenGuides)
{
    Canvas canvas(100, 100);
    CHeadline h;
    h.SetText("   ");
    h.SetShowGuides(TRUE);
    h.m_outputRect = CDoubleRect(0, 0, 100, 100);
    CDrawContext ctx(canvas.dc(), TRUE);
    h.Draw(&ctx);
    EXPECT_EQ(canvas.CountNot(WHITE), 0);
}

TEST_F(HeadlineTest, EmptyEnvelopeDrawsNoWarp)
{
    // Wider than the envelope's pixel limit: both paths come out empty.
    Canvas canvas(64, 64);
    CHeadline h;
    h.SetText("Too wide");
    h.SetShowGuides(TRUE);
    h.m_margins = CDoubleRect(0, 0, 0, 0);
    h.m_outputRect = CDoubleRect(0, 0, 80000, 60);
    CDrawContext ctx(canvas.dc(), TRUE);
    h.Draw(&ctx);
    EXPECT_EQ(h.m_topPath.count, 0);
    EXPECT_EQ(canvas.CountNot(WHITE), 0);
    EXPECT_EQ(ctx.m_retry, 0);
}

TEST_F(HeadlineTest, OldLookDrawsPlainText)
{
    SetWin4Look(FALSE);
    Canvas canvas(300, 120);
    CHeadline h;
    h.SetText("Plain");
    h.m_margins = CDoubleRect(0, 0, 0, 0);
    h.m_outputRect = CDoubleRect(0, 0, 300, 120);
    CDrawContext ctx(canvas.dc(), TRUE);
    h.Draw(&ctx);
    EXPECT_EQ(h.GetPointSize(), 48);
    EXPECT_EQ(CText::GetLastLineTable().count, 1);
    EXPECT_GT(canvas.CountNot(WHITE), 50);
}

TEST_F(HeadlineTest, CopiesAreDeep)
{
    CHeadline h;
    h.m_outputRect = CDoubleRect(0, 0, 50, 50);
    h.BuildEnvelope(nullptr);
    CHeadline copy(h);
    ASSERT_EQ(copy.m_topPath.count, h.m_topPath.count);
    EXPECT_NE(copy.m_topPath.points, h.m_topPath.points);
    EXPECT_EQ(copy.m_topPath.points[3].y, h.m_topPath.points[3].y);
    CHeadline other;
    other.CopyShape(&h);
    EXPECT_EQ(other.FindShapeIndex(), h.FindShapeIndex());
    EXPECT_EQ(h.GetExtent(0), h.m_bounds);
}

}  // namespace
