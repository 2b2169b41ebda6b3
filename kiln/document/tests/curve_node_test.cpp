#include "kiln/document/curve_node.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct CFakeWindow : ICurveGraphView
{
    void InvertRectAt(const CIntRect& r) override { rects.push_back(r); }
    void DrawXorLine(CIntPoint a, CIntPoint b) override { lines.push_back({a, b}); }
    std::vector<CIntRect> rects;
    std::vector<std::pair<CIntPoint, CIntPoint>> lines;
};

// Three linked nodes, smoothed as the curve list does after each change.
struct Chain
{
    CCurveNode a, b, c;
    Chain(CRealPoint pa, CRealPoint pb, CRealPoint pc) : a(pa), b(pb), c(pc)
    {
        a.m_next = &b;
        b.m_prev = &a;
        b.m_next = &c;
        c.m_prev = &b;
        for (CCurveNode* n : {&a, &b, &c})
            n->Smooth(false);
    }
};

TEST(CurveNode, EndNodesKeepZeroHandlesAndInnerOnesFollowTheChord)
{
    Chain chain(CRealPoint(0, 0), CRealPoint(30, 60), CRealPoint(90, 90));
    EXPECT_EQ(chain.a.m_outHandle, CRealPoint());
    EXPECT_EQ(chain.c.m_inHandle, CRealPoint());
    const CRealPoint in = chain.b.m_inHandle, out = chain.b.m_outHandle;
    EXPECT_NEAR(in.x * out.y - in.y * out.x, 0.0, 1e-9) << "one tangent";
    EXPECT_NEAR(CRealPoint::Length(in), CRealPoint::Length(CRealPoint(30, 60)) / 3.0, 1e-9);
    EXPECT_NEAR(CRealPoint::Length(out), CRealPoint::Length(CRealPoint(60, 30)) / 3.0, 1e-9);
    chain.b.Smooth(true);
    EXPECT_EQ(chain.b.m_outHandle, CRealPoint()) << "a corner";
}

TEST(CurveNode, StraightNodesGiveAStraightCurve)
{
    Chain chain(CRealPoint(0, 0), CRealPoint(50, 50), CRealPoint(100, 100));
    for (double t : {0.1, 0.5, 0.9})
    {
        const CRealPoint p = chain.a.PointAt(t);
        EXPECT_NEAR(p.x, p.y, 1e-9);
        const CRealPoint q = chain.b.PointAt(t);
        EXPECT_NEAR(q.x, q.y, 1e-9);
    }
    double y = 0;
    CCurveNode s(CRealPoint(0, 0)), e(CRealPoint(100, 100));
    s.m_next = &e;
    ASSERT_TRUE(s.ValueAt(50, &y));
    EXPECT_NEAR(y, 50.0, 0.01);
    EXPECT_FALSE(s.ValueAt(101, &y));
    EXPECT_FALSE(e.ValueAt(50, &y)) << "no next node";
}

TEST(CurveNode, PiecesAndHits)
{
    CCurveNode a(CRealPoint(0, 0)), b(CRealPoint(120, 0)), c(CRealPoint(150, 0));
    a.m_next = &b;
    b.m_next = &c;
    EXPECT_EQ(a.GetSteps(), 24);
    EXPECT_EQ(b.GetSteps(), 10);
    EXPECT_EQ(c.GetSteps(), -1);
    EXPECT_TRUE(b.HitX(117, 3));
    EXPECT_FALSE(b.HitX(123, 3)) << "the upper end is outside";
}

TEST(CurveNode, MarkerAboveTheGraphIsDrawnAtTheTopRow)
{
    CFakeWindow window;
    CCurveNode n(CRealPoint(10, -20));
    n.DrawMarker(&window, CIntPoint(5, 7), CIntPoint(256, 256));
    ASSERT_EQ(window.rects.size(), 1u);
    EXPECT_EQ(window.rects[0], CIntRect(14, 7, 17, 10));
}

TEST(CurveNode, SegmentsDrawAFunctionOfX)
{
    CFakeWindow window;
    CCurveNode a(CRealPoint(0, 100)), b(CRealPoint(100, 0));
    a.m_next = &b;
    a.m_outHandle = CRealPoint(150, 0); // bulges past the next node's x
    int lastX = 0;
    a.DrawSegment(&window, CIntPoint(0, 0), CIntPoint(256, 256), &lastX);
    ASSERT_FALSE(window.lines.empty());
    int x = 0;
    for (const auto& line : window.lines)
    {
        EXPECT_GE(line.second.x, x);
        EXPECT_LE(line.second.x, 100);
        x = line.second.x;
    }
}

} // namespace
