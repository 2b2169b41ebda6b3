// The curve node list: handles, values along the curve, hit tests and drag bounds, the drag
// shapes, and the ".crv" curve record written and read back, refused when damaged.
#include <gtest/gtest.h>

#include "kiln/ui/curve_point_list.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/testing/files.h"
#include "kiln/testing/stream_file.h"

#include <cmath>
#include <vector>

using kiln_test::Bytes;
using kiln_test::CStreamFile;

namespace
{

class CurveTest : public ::testing::Test
{
protected:
    CCurvePointList m_curve{CIntPoint(20, 45), CIntPoint(180, 205)};

    void AddNodes(std::initializer_list<std::pair<double, double>> nodes)
    {
        m_curve.Clear();
        for (auto [x, y] : nodes)
            m_curve.Insert(new CCurveNode(x, y), true);
        m_curve.Smooth();
    }
};

Bytes BigEndian(std::initializer_list<std::int32_t> values)
{
    Bytes bytes;
    for (std::int32_t v : values)
    {
        std::uint32_t u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    return bytes;
}

} // namespace

TEST_F(CurveTest, ResetEndsGivesTheDiagonalAndTheIdentityTable)
{
    m_curve.ResetEnds();
    ASSERT_EQ(m_curve.GetCount(), 2);
    EXPECT_EQ(m_curve.First()->x, 0);
    EXPECT_EQ(m_curve.First()->y, 160);
    EXPECT_EQ(m_curve.Last()->x, 160);
    EXPECT_EQ(m_curve.Last()->y, 0);
    for (double x : {0.0, 40.0, 80.5, 159.0, 160.0})
        EXPECT_NEAR(m_curve.ValueAt(x), 160.0 - x, 0.6) << x;
    EXPECT_DOUBLE_EQ(m_curve.ValueAt(-5), 160.0) << "left of the first node";
    EXPECT_DOUBLE_EQ(m_curve.ValueAt(170), 0.0) << "right of the last node";

    CChannelLutSet set(1);
    ASSERT_TRUE(set.IsValid());
    EXPECT_EQ(set.SetFromCurve(160.0, 0, m_curve), 1);
    for (int v = 0; v < 256; ++v)
        EXPECT_NEAR(set.GetTable(0)[v], v, 1) << v;
}

TEST_F(CurveTest, HandlesFollowTheNeighbours)
{
    AddNodes({{0, 160}, {40, 100}, {160, 0}});
    CCurveNode* inner = m_curve.NodeAt(1);
    ASSERT_NE(inner, nullptr);
    // Ends get none; the inner node's handles lie along the line from its previous to its next
    // node, a third of each distance long.
    EXPECT_EQ(m_curve.First()->outDx, 0.0);
    EXPECT_EQ(m_curve.Last()->inDy, 0.0);
    double ux = 160.0 / std::hypot(160.0, 160.0), uy = -ux;
    EXPECT_NEAR(inner->inDx, -std::hypot(40.0, 60.0) / 3 * ux, 1e-9);
    EXPECT_NEAR(inner->inDy, -std::hypot(40.0, 60.0) / 3 * uy, 1e-9);
    EXPECT_NEAR(inner->outDx, std::hypot(120.0, 100.0) / 3 * ux, 1e-9);
    EXPECT_NEAR(inner->outDy, std::hypot(120.0, 100.0) / 3 * uy, 1e-9);
    // The curve runs through its nodes.
    EXPECT_NEAR(m_curve.ValueAt(40), 100, 1.0);
    // Coincident neighbours give zero handles.
    AddNodes({{10, 10}, {20, 50}, {10, 10}});
    EXPECT_EQ(m_curve.NodeAt(1)->outDx, 0.0);
    EXPECT_EQ(m_curve.NodeAt(1)->inDy, 0.0);
    EXPECT_EQ(m_curve.NodeAt(0)->SegmentSteps(), 10);
}

TEST_F(CurveTest, InsertGoesAfterTheCurrentNodeAndRemoveTakesItOut)
{
    m_curve.ResetEnds();
    m_curve.SetCurrent(m_curve.FindInsertAfter(80));
    EXPECT_EQ(m_curve.Current(), m_curve.First());
    auto* node = new CCurveNode(80, 60);
    m_curve.Insert(node, true);
    EXPECT_EQ(m_curve.Current(), node);
    EXPECT_EQ(m_curve.IndexOf(node), 1);
    EXPECT_EQ(m_curve.NodeAt(2), m_curve.Last());
    EXPECT_EQ(m_curve.NodeAt(3), nullptr);
    EXPECT_EQ(m_curve.NodeAt(-1), nullptr);
    EXPECT_NE(node->outDx, 0.0) << "recomputed";
    EXPECT_EQ(m_curve.FindInsertAfter(120), node);
    EXPECT_EQ(m_curve.FindInsertAfter(0), m_curve.First());
    m_curve.RemoveCurrent();
    EXPECT_EQ(m_curve.GetCount(), 2);
    EXPECT_EQ(m_curve.Current(), m_curve.First());
    EXPECT_EQ(m_curve.NodeAt(1), m_curve.Last());
}

TEST_F(CurveTest, HitTestsAndBounds)
{
    AddNodes({{0, 160}, {40, 120}, {80, 80}, {120, 40}, {160, 0}});
    struct Case
    {
        double x;
        int node;
        int zone;
    };
    // HitNode margin 8: first [0, 8), inner [x-8, x+8), last [152, 160). Zones: halfway.
    const Case cases[] = {{0, 0, 0},   {7.9, 0, 0},  {8, -1, 0},  {19.9, -1, 0}, {20, -1, 1},
                          {32, 1, 1},  {47.9, 1, 1}, {48, -1, 1}, {152, 4, 4},   {159.9, 4, 4},
                          {160, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_curve.IndexOf(m_curve.HitNode(c.x, 8)), c.node) << c.x;
        EXPECT_EQ(m_curve.IndexOf(m_curve.HitZone(c.x)), c.zone) << c.x;
    }
    CIntRect inner = m_curve.DragBounds(m_curve.NodeAt(2), 8);
    EXPECT_EQ(inner.left, 48);
    EXPECT_EQ(inner.right, 112);
    EXPECT_EQ(inner.top, 0);
    EXPECT_EQ(inner.bottom, 160);
    CIntRect first = m_curve.DragBounds(m_curve.First(), 8);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.right, 32);
    CIntPoint p(50, 170);
    m_curve.ClampEndNode(m_curve.First(), &p, 8);
    EXPECT_EQ(p.x, 32);
    EXPECT_EQ(p.y, 160);
    CIntPoint q(50, 170);
    m_curve.ClampEndNode(m_curve.NodeAt(2), &q, 8);
    EXPECT_EQ(q.x, 50) << "inner nodes are not clamped";
}

TEST_F(CurveTest, DragShapes)
{
    AddNodes({{0, 160}, {40, 120}, {80, 80}, {120, 40}, {160, 0}});
    m_curve.RaiseInnerNodes(CIntPoint(0, -7));
    EXPECT_EQ(m_curve.NodeAt(1)->y, 120 - 3) << "trunc(-7 / 2)";
    EXPECT_EQ(m_curve.NodeAt(2)->y, 80 - 7);
    EXPECT_EQ(m_curve.NodeAt(3)->y, 40 - 3);
    m_curve.OpposeQuarterNodes(CIntPoint(0, 5));
    EXPECT_EQ(m_curve.NodeAt(1)->y, 117 - 5);
    EXPECT_EQ(m_curve.NodeAt(3)->y, 37 + 5);
    m_curve.RaiseLast(CIntPoint(3, 4));
    EXPECT_EQ(m_curve.Last()->y, 7);
    m_curve.ShiftAll(CIntPoint(99, -2));
    EXPECT_EQ(m_curve.First()->y, 158);
    EXPECT_EQ(m_curve.First()->x, 0);
}

TEST_F(CurveTest, CurveRecordRoundTripsBigEndian)
{
    AddNodes({{0, 160}, {40.7, 99.9}, {160, 0}});
    CStreamFile file("curve.bin");
    Bytes written = file.Written([&](int h) { return m_curve.Write(h); });
    EXPECT_EQ(written, BigEndian({3, 0, 160, 40, 99, 160, 0})) << "truncated toward zero";

    CCurvePointList back(CIntPoint(20, 45), CIntPoint(180, 205));
    EXPECT_EQ(file.ReadBack(written, [&](int h) { return back.Read(h); }), 1);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.NodeAt(1)->x, 40);
    EXPECT_EQ(back.NodeAt(1)->y, 99);
    EXPECT_NE(back.NodeAt(1)->outDx, 0.0) << "handles recomputed on reading";
}

TEST_F(CurveTest, DamagedRecordsAreRefusedAndTheCurveKept)
{
    const Bytes cases[] = {
        {},                                           // empty
        BigEndian({2, 0, 160}),                       // truncated
        BigEndian({-1}),                              // negative count
        BigEndian({1, 0, 160}),                       // a single node
        BigEndian({0x7fffffff, 0, 0}),                // huge count
        BigEndian({2, 0, 160, 161, 0}),               // outside the graph
        BigEndian({2, 0, -1, 160, 0}),                // above the graph
        BigEndian({3, 0, 160, 100, 50, 60, 0}),       // x going back
    };
    CStreamFile file("damaged.bin");
    for (const Bytes& bytes : cases)
    {
        AddNodes({{0, 150}, {160, 10}});
        EXPECT_EQ(file.ReadBack(bytes, [&](int h) { return m_curve.Read(h); }), 0) << bytes.size();
        ASSERT_EQ(m_curve.GetCount(), 2);
        EXPECT_EQ(m_curve.First()->y, 150);
        EXPECT_EQ(m_curve.Last()->y, 10);
    }
}

TEST(CurveEmpty, EvaluateFailsWithoutNodes)
{
    CCurvePointList curve(CIntPoint(0, 0), CIntPoint(160, 160));
    double y = -1;
    EXPECT_EQ(curve.Evaluate(10, &y), 0);
    EXPECT_EQ(curve.HitNode(10, 8), nullptr);
    curve.RemoveCurrent(); // nothing to remove
    EXPECT_EQ(curve.GetCount(), 0);
}
