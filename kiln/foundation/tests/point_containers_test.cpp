#include "kiln/foundation/point_containers.h"

#include "kiln/foundation/bit_matrix.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/pointer_list.h"

#include "kiln/foundation/memory.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

using kiln_test::Bytes;
using kiln_test::CRefusingHeap;
using kiln_test::CStreamFile;

namespace
{

class LiveBlocksTest : public ::testing::Test
{
protected:
    void SetUp() override { m_before = g_liveBlocks; }
    void TearDown() override { EXPECT_EQ(m_before, g_liveBlocks) << "blocks leaked"; }
    std::int32_t Grown() const { return g_liveBlocks - m_before; }

    std::int32_t m_before = 0;
};

using PolygonTest = LiveBlocksTest;

TEST_F(PolygonTest, PointsLieInBlocksOf256)
{
    CPolygon polygon;
    const std::int32_t start = g_liveBlocks;
    for (std::int32_t i = 0; i < 256; ++i)
    {
        ASSERT_EQ(1, polygon.AddPoint({i, -i}));
    }
    EXPECT_EQ(1, g_liveBlocks - start);
    ASSERT_EQ(1, polygon.AddPoint({1000, 2000}));
    EXPECT_EQ(2, g_liveBlocks - start);
    EXPECT_EQ(257, polygon.GetCount());
    EXPECT_EQ(CIntPoint(1000, 2000), polygon.GetPoint(256));
    EXPECT_EQ(CIntPoint(255, -255), polygon.GetPoint(255));
    EXPECT_EQ(CIntPoint(), polygon.GetPoint(257));
    EXPECT_EQ(CIntPoint(), polygon.GetPoint(-1));
    {
        // A full block needs a new one, which the heap refuses.
        for (std::int32_t i = 257; i < 512; ++i)
        {
            ASSERT_EQ(1, polygon.AddPoint({i, i}));
        }
        CRefusingHeap heap(0);
        EXPECT_EQ(0, polygon.AddPoint({1, 1}));
        EXPECT_EQ(512, polygon.GetCount());
    }
    polygon.Clear();
    EXPECT_EQ(0, polygon.GetCount());
    EXPECT_EQ(0, g_liveBlocks - start);
}

TEST_F(PolygonTest, RealPointsAreStoredInSubPixels)
{
    CPolygon polygon;
    ASSERT_EQ(1, polygon.AddRealPoint({1.5, -0.25}));
    ASSERT_EQ(1, polygon.AddRealPoint({0.001, 0}));
    EXPECT_EQ(CIntPoint(384, -64), polygon.GetPoint(0));
    EXPECT_EQ(CRealPoint(1.5, -0.25), polygon.GetRealPoint(0));
    EXPECT_EQ(CIntPoint(0, 0), polygon.GetPoint(1));
}

TEST_F(PolygonTest, BoundsSpanTheStoredPoints)
{
    CPolygon polygon;
    polygon.UpdateBounds();
    EXPECT_EQ(CRealRect(), polygon.GetBounds());
    ASSERT_EQ(1, polygon.AddPoint({256, 512}));
    ASSERT_EQ(1, polygon.AddPoint({-256, 0}));
    // Kept by UpdateBounds, not by AddPoint.
    EXPECT_EQ(CRealRect(), polygon.GetBounds());
    polygon.UpdateBounds();
    EXPECT_EQ(CRealRect(-1, 0, 1, 2), polygon.GetBounds());
    polygon.Clear();
    EXPECT_EQ(CRealRect(-1, 0, 1, 2), polygon.GetBounds());
}

TEST_F(PolygonTest, CopyFromTakesTheBoundsEvenWhenItFails)
{
    CPolygon source;
    for (std::int32_t i = 0; i < 300; ++i)
    {
        ASSERT_EQ(1, source.AddPoint({i * 256, 0}));
    }
    source.UpdateBounds();
    CPolygon copy;
    EXPECT_EQ(1, copy.CopyFrom(source));
    EXPECT_EQ(300, copy.GetCount());
    EXPECT_EQ(CIntPoint(299 * 256, 0), copy.GetPoint(299));
    EXPECT_EQ(source.GetBounds(), copy.GetBounds());

    CPolygon failed;
    {
        CRefusingHeap heap(1);
        EXPECT_EQ(0, failed.CopyFrom(source));
    }
    EXPECT_EQ(0, failed.GetCount());
    EXPECT_EQ(source.GetBounds(), failed.GetBounds());
}

TEST_F(PolygonTest, TransformMapsEveryPointThroughBothMatricesAndOffsets)
{
    CPolygon polygon;
    ASSERT_EQ(1, polygon.AddRealPoint({1, 2}));
    ASSERT_EQ(1, polygon.AddRealPoint({-0.5, 0}));
    CMatrix2x2 m1;
    m1.SetScale({2, 2});
    CMatrix2x2 m2;
    m2.SetFlipHorizontal();
    EXPECT_EQ(1, polygon.Transform(m1, {1, 0}, m2, {0, 1}));
    // m2 (m1 p + o1) + o2: (1, 2) -> (3, 4) -> (-3, 5); (-0.5, 0) -> (0, 0) -> (0, 1).
    EXPECT_EQ(CRealPoint(-3, 5), polygon.GetRealPoint(0));
    EXPECT_EQ(CRealPoint(0, 1), polygon.GetRealPoint(1));
    EXPECT_EQ(CRealRect(-3, 1, 0, 5), polygon.GetBounds());
}

TEST_F(PolygonTest, StreamFormInSubPixels)
{
    CPolygon polygon;
    ASSERT_EQ(1, polygon.AddRealPoint({1, 2}));
    ASSERT_EQ(1, polygon.AddRealPoint({3, 4}));
    CStreamFile file;
    const Bytes bytes = file.Written([&](int handle) { return polygon.Write(handle); });
    Bytes expected;
    for (std::int32_t v : {2, 256, 512, 768, 1024})
    {
        kiln_test::PutInt32(expected, v);
    }
    EXPECT_EQ(expected, bytes);

    ASSERT_EQ(1, file.Load(bytes));
    CPolygon back;
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(2, back.GetCount());
    EXPECT_EQ(CIntPoint(768, 1024), back.GetPoint(1));
    EXPECT_EQ(CRealRect(1, 2, 3, 4), back.GetBounds());
}

TEST_F(PolygonTest, DamagedStreamsLeaveAnEmptyPolygon)
{
    Bytes full;
    for (std::int32_t v : {2, 256, 512, 768, 1024})
    {
        kiln_test::PutInt32(full, v);
    }
    Bytes negative;
    kiln_test::PutInt32(negative, -5);
    Bytes huge;
    kiln_test::PutInt32(huge, 0x7FFFFFFF);
    kiln_test::PutInt32(huge, 1);
    std::vector<std::pair<std::string, Bytes>> cases;
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        cases.emplace_back("cut at " + std::to_string(length), kiln_test::Prefix(full, length));
    }
    cases.emplace_back("negative count", negative);
    cases.emplace_back("huge count", huge);
    CStreamFile file;
    for (const auto& [name, bytes] : cases)
    {
        ASSERT_EQ(1, file.Load(bytes));
        CPolygon polygon;
        ASSERT_EQ(1, polygon.AddPoint({5000, 5000}));
        polygon.UpdateBounds();
        EXPECT_EQ(0, polygon.Read(file.Handle())) << name;
        EXPECT_EQ(0, polygon.GetCount()) << name;
        EXPECT_EQ(CRealRect(), polygon.GetBounds()) << name;
    }
}

TEST_F(PolygonTest, PolygonListsRoundTripAndFailWhole)
{
    CPointerList list;
    for (int n = 1; n <= 2; ++n)
    {
        CPolygon* polygon = new CPolygon;
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ(1, polygon->AddRealPoint({static_cast<double>(n), static_cast<double>(i)}));
        }
        ASSERT_EQ(1, list.Append(polygon));
    }
    CStreamFile file;
    const Bytes bytes = file.Written([&](int handle) { return list.WritePolygonList(handle); });
    EXPECT_EQ(4u + (4 + 8) + (4 + 16), bytes.size());
    ASSERT_EQ(1, file.Load(bytes));
    CPointerList back;
    EXPECT_EQ(1, back.ReadPolygonList(file.Handle()));
    ASSERT_EQ(2, back.GetCount());
    EXPECT_EQ(CIntPoint(512, 256), back.GetPolygonAt(1)->GetPoint(1));
    EXPECT_EQ(CRealRect(2, 0, 2, 1), back.GetPolygonAt(1)->GetBounds());

    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(bytes, length)));
        EXPECT_EQ(0, back.ReadPolygonList(file.Handle())) << length;
        EXPECT_EQ(0, back.GetCount()) << length;
    }

    CPointerList copy;
    EXPECT_EQ(1, copy.CopyPolygonList(list));
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_NE(list.GetAt(1), copy.GetAt(1));
    EXPECT_EQ(2, copy.GetPolygonAt(1)->GetCount());
    list.RemoveAll(true);
    copy.RemoveAll(true);
}

// Stand-ins for the object and the document window that the level conversions and the XOR
// drawing go through.
class CFakeLayer
{
public:
    CRealPoint ScalePointToLevel(CRealPoint p, int level) const
    {
        return CRealPoint::ScaleDownPow2(p, level);
    }
    CRealPoint ScalePointFromLevel(CRealPoint p, int level) const
    {
        return CRealPoint::ScaleUpPow2(p, level);
    }
    CIntPoint LocalToDocument(CIntPoint p, int level) const
    {
        return CIntPoint::Add(p, CIntPoint::ScaleDownPow2(m_position, level));
    }
    CIntRect GetBoundsAtLevel(int level) const { return CIntRect::ScaleDownPow2(m_bounds, level); }

    CIntPoint m_position{100, 40};
    CIntRect m_bounds{100, 40, 200, 140};
};

class CFakeWindow
{
public:
    CIntPoint ImagePointToView(CIntPoint p) const { return CIntPoint::MultiplyScalar(p, 2); }
    void DrawXorLine(CIntPoint from, CIntPoint to) { m_lines.emplace_back(from, to); }

    std::vector<std::pair<CIntPoint, CIntPoint>> m_lines;
};

TEST_F(PolygonTest, LevelConversionsGoThroughTheObject)
{
    CPolygon polygon;
    ASSERT_EQ(1, polygon.AddRealPoint({10, 6}));
    ASSERT_EQ(1, polygon.AddRealPoint({-3, 1}));
    CFakeLayer layer;
    polygon.ScaleToLevel(&layer, 2);
    EXPECT_EQ(CRealPoint(2.5, 1.5), polygon.GetRealPoint(0));
    EXPECT_EQ(CRealPoint(-0.75, 0.25), polygon.GetRealPoint(1));
    polygon.ScaleFromLevel(&layer, 2);
    EXPECT_EQ(CRealPoint(10, 6), polygon.GetRealPoint(0));
    EXPECT_EQ(CRealPoint(-3, 1), polygon.GetRealPoint(1));
}

TEST_F(PolygonTest, DrawXorDrawsTheOpenPolyline)
{
    CFakeLayer layer;
    CFakeWindow window;
    CPolygon polygon;
    ASSERT_EQ(1, polygon.AddRealPoint({10, 6}));
    EXPECT_EQ(1, polygon.DrawXor(&window, &layer, 1));
    EXPECT_TRUE(window.m_lines.empty());
    ASSERT_EQ(1, polygon.AddRealPoint({-3, 1}));
    ASSERT_EQ(1, polygon.AddRealPoint({0, 0}));
    EXPECT_EQ(3, polygon.DrawXor(&window, &layer, 1));
    ASSERT_EQ(2u, window.m_lines.size());
    // (10, 6) at level 1 is (5, 3), in the document (55, 23), in the window (110, 46);
    // (-3, 1) is (-1.5, 0.5), truncated (-1, 0), (49, 20), (98, 40).
    EXPECT_EQ(CIntPoint(110, 46), window.m_lines[0].first);
    EXPECT_EQ(CIntPoint(98, 40), window.m_lines[0].second);
    EXPECT_EQ(CIntPoint(98, 40), window.m_lines[1].first);
    EXPECT_EQ(CIntPoint(100, 40), window.m_lines[1].second);
}

TEST_F(PolygonTest, AnyPointInObjectCountsTheEdges)
{
    CFakeLayer layer;
    CPolygon polygon;
    EXPECT_EQ(0, polygon.AnyPointInObject(&layer, 0));
    ASSERT_EQ(1, polygon.AddRealPoint({-1, 0}));
    EXPECT_EQ(0, polygon.AnyPointInObject(&layer, 0));
    // (100, 100) local is (200, 140) in the document, the bounds' bottom-right edge.
    ASSERT_EQ(1, polygon.AddRealPoint({100, 100}));
    EXPECT_EQ(1, polygon.AnyPointInObject(&layer, 0));
    EXPECT_EQ(1, polygon.AnyPointInObject(&layer, 3));
}

using PointBufferTest = LiveBlocksTest;

TEST_F(PointBufferTest, BlocksOf512AreKeptForReuse)
{
    CPointBuffer buffer;
    for (std::int32_t i = 0; i < 513; ++i)
    {
        ASSERT_EQ(1, buffer.Append({i, 2 * i}, static_cast<std::uint8_t>(i & 15)));
    }
    EXPECT_EQ(2, Grown());
    EXPECT_EQ(513, buffer.GetCount());
    buffer.Rewind();
    for (std::int32_t i = 0; i < 513; ++i)
    {
        CIntPoint p;
        std::uint8_t flag = 0xFF;
        buffer.Next(&p, &flag);
        ASSERT_EQ(CIntPoint(i, 2 * i), p) << i;
        ASSERT_EQ(i & 15, flag) << i;
    }
    buffer.Reset();
    EXPECT_EQ(0, buffer.GetCount());
    {
        CRefusingHeap heap(0);
        for (std::int32_t i = 0; i < 10; ++i)
        {
            ASSERT_EQ(1, buffer.Append({i, i}, 1));
        }
    }
    EXPECT_EQ(10, buffer.GetCount());
    EXPECT_EQ(2, Grown());
    buffer.Clear();
    EXPECT_EQ(0, Grown());
}

TEST_F(PointBufferTest, BoundsAreTheSpanInflatedByOne)
{
    CPointBuffer buffer;
    EXPECT_EQ(CIntRect(-1, -1, 1, 1), buffer.GetBounds());
    ASSERT_EQ(1, buffer.Append({5, 7}, 1));
    EXPECT_EQ(CIntRect(4, 6, 6, 8), buffer.GetBounds());
    // GetBounds reads to the end, so appending carries on where it was.
    ASSERT_EQ(1, buffer.Append({-2, 9}, 2));
    EXPECT_EQ(CIntRect(-3, 6, 6, 10), buffer.GetBounds());
    EXPECT_EQ(2, buffer.GetCount());
}

TEST_F(PointBufferTest, AppendFailsWhenABlockCannotBeHad)
{
    CPointBuffer buffer;
    CRefusingHeap heap(0);
    EXPECT_EQ(0, buffer.Append({1, 1}, 1));
    EXPECT_EQ(0, buffer.GetCount());
    CIntPoint p(9, 9);
    std::uint8_t flag = 9;
    buffer.Next(&p, &flag);
    EXPECT_EQ(CIntPoint(), p);
    EXPECT_EQ(0, flag);
}

using PointArrayTest = LiveBlocksTest;

TEST_F(PointArrayTest, GrowsBy128AndKeepsThePoints)
{
    CPointArray array;
    for (std::int32_t i = 0; i < 128; ++i)
    {
        ASSERT_EQ(1, array.Append({i, -i}));
    }
    const CIntPoint* before = array.GetData();
    ASSERT_EQ(1, array.Append({1000, 1000}));
    EXPECT_NE(before, array.GetData());
    EXPECT_EQ(129, array.GetCount());
    for (std::int32_t i = 0; i < 128; ++i)
    {
        ASSERT_EQ(CIntPoint(i, -i), array.GetAt(i));
    }
    EXPECT_EQ(CIntPoint(1000, 1000), array.GetAt(128));
    EXPECT_EQ(CIntPoint(), array.GetAt(129));
    // Laid out as x, y pairs for polyline drawing.
    std::int32_t pairs[4];
    std::memcpy(pairs, array.GetData(), sizeof(pairs));
    EXPECT_EQ(0, pairs[0]);
    EXPECT_EQ(1, pairs[2]);
    EXPECT_EQ(-1, pairs[3]);
    array.SetCount(3);
    EXPECT_EQ(3, array.GetCount());
    array.SetCount(10);
    EXPECT_EQ(3, array.GetCount());
}

TEST_F(PointArrayTest, AFailedGrowthLeavesTheArrayUnchanged)
{
    CPointArray array;
    for (std::int32_t i = 0; i < 128; ++i)
    {
        ASSERT_EQ(1, array.Append({i, i}));
    }
    {
        CRefusingHeap heap(0);
        EXPECT_EQ(0, array.Append({1, 1}));
    }
    EXPECT_EQ(128, array.GetCount());
    EXPECT_EQ(CIntPoint(127, 127), array.GetAt(127));
    array.Clear();
    EXPECT_EQ(0, array.GetCount());
    EXPECT_EQ(nullptr, array.GetData());
}

using CoordStackTest = LiveBlocksTest;

TEST_F(CoordStackTest, PushesAndPopsAcrossBlocks)
{
    CCoordStack stack;
    EXPECT_EQ(0, stack.Push(1, 1));
    EXPECT_FALSE(stack.IsNotEmpty());
    ASSERT_EQ(1, stack.Init());
    EXPECT_FALSE(stack.IsNotEmpty());
    for (std::int32_t i = 0; i < 2001; ++i)
    {
        ASSERT_EQ(1, stack.Push(i, -i));
    }
    EXPECT_EQ(2, Grown());
    for (std::int32_t i = 2000; i >= 0; --i)
    {
        ASSERT_TRUE(stack.IsNotEmpty()) << i;
        std::int32_t x = 0;
        std::int32_t y = 0;
        stack.Pop(&x, &y);
        ASSERT_EQ(i, x);
        ASSERT_EQ(-i, y);
    }
    EXPECT_FALSE(stack.IsNotEmpty());
    // The emptied block is kept: pushing again allocates nothing.
    {
        CRefusingHeap heap(0);
        for (std::int32_t i = 0; i < 2001; ++i)
        {
            ASSERT_EQ(1, stack.Push(i, i));
        }
        for (std::int32_t i = 2001; i < 4000; ++i)
        {
            ASSERT_EQ(1, stack.Push(i, i));
        }
        EXPECT_EQ(0, stack.Push(0, 0)) << "the 4001st entry needs a third block";
        stack.Rewind();
        EXPECT_FALSE(stack.IsNotEmpty());
        ASSERT_EQ(1, stack.Push(5, 6));
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    stack.Pop(&x, &y);
    EXPECT_EQ(5, x);
    EXPECT_EQ(6, y);
    stack.Free();
    EXPECT_EQ(0, Grown());
    EXPECT_EQ(0, stack.Push(1, 1));
}

using BitMatrixTest = LiveBlocksTest;

TEST_F(BitMatrixTest, BitsMostSignificantFirst)
{
    CBitMatrix bits(9, 2);
    ASSERT_TRUE(bits.IsValid());
    EXPECT_EQ(9, bits.GetWidth());
    EXPECT_EQ(2, bits.GetHeight());
    // The row array and two rows of two bytes.
    EXPECT_EQ(3, Grown());
    bits.SetBit(0, 1, 1);
    bits.SetBit(8, 0, 7);
    std::ostringstream text;
    bits.Print(text);
    EXPECT_EQ("Boolean Table 9 2\n0 0 0 0 0 0 0 0 1 \n1 0 0 0 0 0 0 0 0 \n", text.str());
    EXPECT_EQ(1, bits.GetBit(8, 0));
    EXPECT_EQ(1, bits.GetBit(0, 1));
    EXPECT_EQ(0, bits.GetBit(1, 1));
    bits.SetBit(8, 0, 0);
    EXPECT_EQ(0, bits.GetBit(8, 0));
    // Outside the matrix nothing is read or written.
    bits.SetBit(9, 0, 1);
    bits.SetBit(-1, 0, 1);
    bits.SetBit(0, 2, 1);
    EXPECT_EQ(0, bits.GetBit(9, 0));
    EXPECT_EQ(0, bits.GetBit(0, -1));
}

TEST_F(BitMatrixTest, FillsAndCopies)
{
    CBitMatrix a(13, 3);
    a.SetAll();
    for (std::int32_t y = 0; y < 3; ++y)
    {
        for (std::int32_t x = 0; x < 13; ++x)
        {
            ASSERT_EQ(1, a.GetBit(x, y));
        }
    }
    CBitMatrix b(13, 3);
    b.SetBit(4, 2, 1);
    EXPECT_EQ(1, b.CopyFrom(a));
    EXPECT_EQ(1, b.GetBit(12, 0));
    a.ClearAll();
    EXPECT_EQ(0, a.GetBit(12, 0));
    CBitMatrix other(12, 3);
    EXPECT_EQ(0, other.CopyFrom(a));
}

TEST_F(BitMatrixTest, AFailedAllocationLeavesNoRows)
{
    for (int allowed = 0; allowed < 3; ++allowed)
    {
        CRefusingHeap heap(allowed);
        CBitMatrix bits(20, 3);
        EXPECT_FALSE(bits.IsValid()) << allowed;
        bits.SetBit(1, 1, 1);
        EXPECT_EQ(0, bits.GetBit(1, 1));
    }
    EXPECT_FALSE(CBitMatrix(0, 5).IsValid());
    EXPECT_FALSE(CBitMatrix(5, -1).IsValid());
}

} // namespace
