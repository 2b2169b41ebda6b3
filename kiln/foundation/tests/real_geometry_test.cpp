#include "kiln/foundation/real_geometry.h"

#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using kiln_test::Bytes;
using kiln_test::CStreamFile;

namespace
{

constexpr double PI = 3.14159265358979323846;

TEST(RealGeometryConversionTest, PointsTruncateOrFloor)
{
    const CRealPoint p(-1.5, 2.7);
    EXPECT_EQ(CIntPoint(-1, 2), CIntPoint::FromRealPoint(p));
    EXPECT_EQ(CIntPoint(-2, 2), p.ToIntPointFloor());
    EXPECT_EQ(CRealPoint(3.0, -4.0), CRealPoint(CIntPoint(3, -4)));
    // Far outside the 32-bit range: saturated, never undefined.
    EXPECT_EQ(CIntPoint(2147483647, -2147483647 - 1), CIntPoint::FromRealPoint({1e20, -1e20}));
    EXPECT_EQ(CIntPoint(0, 0), CIntPoint::FromRealPoint({std::nan(""), 0.0}));
}

TEST(RealGeometryConversionTest, RectanglesRoundOutwardsOrTruncate)
{
    const CRealRect r(0.5, 0.5, 10.2, 10.0);
    EXPECT_EQ(CIntRect(0, 0, 11, 10), r.ToIntRectOutward());
    EXPECT_EQ(CIntRect(0, 0, 10, 10), CIntRect(r));
    EXPECT_EQ(CIntRect(-2, -1, -1, 0), CRealRect(-1.5, -0.5, -1.2, 0.0).ToIntRectOutward());
    EXPECT_EQ(CIntRect(-1, 0, -1, 0), CIntRect(CRealRect(-1.5, -0.5, -1.2, 0.0)));
    EXPECT_EQ(CRealRect(1, 2, 3, 4), CRealRect(CIntRect(1, 2, 3, 4)));
}

TEST(RealPointTest, Arithmetic)
{
    const CRealPoint a(1.5, -2.0);
    const CRealPoint b(0.5, 4.0);
    struct Case
    {
        const char* name;
        CRealPoint result;
        CRealPoint expected;
    };
    const Case cases[] = {
        {"Add", CRealPoint::Add(a, b), {2.0, 2.0}},
        {"Subtract", CRealPoint::Subtract(a, b), {1.0, -6.0}},
        {"AddScalar", CRealPoint::AddScalar(a, 1.0), {2.5, -1.0}},
        {"AddScalar number first", CRealPoint::AddScalar(1.0, a), {2.5, -1.0}},
        {"SubtractScalar", CRealPoint::SubtractScalar(a, 1.0), {0.5, -3.0}},
        {"SubtractFromScalar", CRealPoint::SubtractFromScalar(1.0, a), {-0.5, 3.0}},
        {"Negate", CRealPoint::Negate(a), {-1.5, 2.0}},
        {"Multiply", CRealPoint::Multiply(a, b), {0.75, -8.0}},
        {"Divide", CRealPoint::Divide(a, b), {3.0, -0.5}},
        {"MultiplyScalar", CRealPoint::MultiplyScalar(a, 2.0), {3.0, -4.0}},
        {"ScalarMultiply", CRealPoint::ScalarMultiply(2.0, a), {3.0, -4.0}},
        {"DivideScalar", CRealPoint::DivideScalar(a, 2.0), {0.75, -1.0}},
        {"ScaleDownPow2 is not an integer shift", CRealPoint::ScaleDownPow2({3, 5}, 1), {1.5, 2.5}},
        {"ScaleDownPow2 negative", CRealPoint::ScaleDownPow2({3, 5}, -2), {12, 20}},
        {"ScaleUpPow2", CRealPoint::ScaleUpPow2({3, 5}, 2), {12, 20}},
        {"ScaleUpPow2 negative", CRealPoint::ScaleUpPow2({3, 5}, -1), {1.5, 2.5}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.result) << c.name;
    }
    EXPECT_DOUBLE_EQ(-7.25, CRealPoint::Dot(a, b));
    EXPECT_DOUBLE_EQ(5.0, CRealPoint::Length({3, -4}));
    EXPECT_DOUBLE_EQ(25.0, CRealPoint::LengthSquared({3, -4}));
    EXPECT_DOUBLE_EQ(2.0, CRealPoint::SlopeTo({1, 1}, {2, 3}));
    EXPECT_DOUBLE_EQ(0.5, CRealPoint::InverseSlopeTo({1, 1}, {2, 3}));
}

TEST(RealPointTest, AnglesAndRotation)
{
    EXPECT_DOUBLE_EQ(PI / 2, CRealPoint::AngleTo({1, 0}, {0, 1}));
    EXPECT_DOUBLE_EQ(-PI / 2, CRealPoint::AngleTo({0, 1}, {1, 0}));
    EXPECT_DOUBLE_EQ(PI, CRealPoint::AngleTo({1, 0}, {-1, 0}));
    const CRealPoint turned = CRealPoint::RotateAbout({12, 5}, {2, 5}, PI / 2);
    EXPECT_NEAR(2.0, turned.x, 1e-12);
    EXPECT_NEAR(15.0, turned.y, 1e-12);
    // Unlike the integer turn, nothing is truncated.
    const CRealPoint half = CRealPoint::RotateAbout({10, 0}, {0, 0}, PI);
    EXPECT_NEAR(-10.0, half.x, 1e-12);
    EXPECT_NE(0.0, half.y);
}

TEST(RealPointTest, ComparisonsAndSwap)
{
    EXPECT_TRUE(CRealPoint::IsLessThan({0, 0}, {0.5, 0.5}));
    EXPECT_FALSE(CRealPoint::IsLessThan({0, 0}, {0.5, 0}));
    EXPECT_TRUE(CRealPoint::IsLessOrEqual({0, 0}, {0.5, 0}));
    EXPECT_TRUE(CRealPoint::IsGreaterThan({1, 1}, {0.5, 0.5}));
    EXPECT_TRUE(CRealPoint::IsGreaterOrEqual({1, 1}, {1, 0.5}));
    EXPECT_TRUE(CRealPoint::NotEquals({1, 1}, {1, 1.0000001}));
    CRealPoint a(1, 2);
    CRealPoint b(3, 4);
    CRealPoint::Swap(a, b);
    EXPECT_EQ(CRealPoint(3, 4), a);
    EXPECT_EQ(CRealPoint(1, 2), b);
}

TEST(RealRectTest, EmptinessContainmentAndUnions)
{
    EXPECT_TRUE(CRealRect().IsEmpty());
    EXPECT_TRUE(CRealRect(1, 1, 1, 2).IsEmpty());
    EXPECT_TRUE(CRealRect(2, 2, 1, 1).IsEmpty());
    EXPECT_TRUE(CRealRect(0, 0, 0.001, 0.001).IsNotEmpty());
    EXPECT_TRUE(CRealRect(0, 0, 1, 1).ContainsPoint({1, 1}));
    EXPECT_FALSE(CRealRect(0, 0, 1, 1).ContainsPoint(1.0001, 1));
    EXPECT_TRUE(CRealRect(0, 0, 1, 1).ContainsRect({0, 0, 1, 1}));
    EXPECT_FALSE(CRealRect(0, 0, 1, 1).ContainsRect({0, 0, 1.5, 1}));

    const CRealRect empty;
    const CRealRect six(5, 5, 6, 6);
    EXPECT_EQ(CRealRect(0, 0, 6, 6), CRealRect::Union(empty, six));
    EXPECT_EQ(six, CRealRect::UnionNonEmpty(empty, six));
    EXPECT_EQ(six, CRealRect::UnionNonEmpty(six, empty));
    EXPECT_EQ(CRealRect(), CRealRect::UnionNonEmpty(empty, CRealRect(3, 3, 2, 2)));
    EXPECT_EQ(CRealRect(5.5, 5, 6, 6), CRealRect::Intersect(six, {5.5, 0, 9, 9}));
    EXPECT_FALSE(CRealRect::Intersects(six, {6, 5, 7, 6}));
    EXPECT_TRUE(CRealRect::Intersects(six, {5.9, 5, 7, 6}));
}

TEST(RealRectTest, MeasuresMovesAndScalings)
{
    const CRealRect r(1, 2, 4, 8);
    EXPECT_EQ(CRealRect(1, 2, 4, 8), CRealRect(CRealPoint(4, 2), CRealPoint(1, 8)));
    EXPECT_DOUBLE_EQ(3.0, r.Width());
    EXPECT_DOUBLE_EQ(6.0, r.Height());
    EXPECT_EQ(CRealPoint(3, 6), r.GetSize());
    EXPECT_EQ(CRealPoint(1, 2), r.TopLeft());
    EXPECT_EQ(CRealPoint(4, 8), r.BottomRight());
    EXPECT_EQ(CRealRect(1.5, 1, 4.5, 7), CRealRect::Offset(r, {0.5, -1}));
    EXPECT_EQ(CRealRect(1.5, 1, 4.5, 7), CRealRect::Offset(CRealPoint(0.5, -1), r));
    EXPECT_EQ(CRealRect(0.5, 3, 3.5, 9), CRealRect::Subtract(r, {0.5, -1}));
    EXPECT_EQ(CRealRect(0, 0, 5, 10), r.Inflate(1, 2));
    CRealRect moved = r;
    moved.MoveBy(1, 1);
    EXPECT_EQ(CRealRect(2, 3, 5, 9), moved);
    EXPECT_EQ(CRealRect(0.5, 1, 2, 4), CRealRect::ScaleDownPow2(r, 1));
    EXPECT_EQ(CRealRect(4, 8, 16, 32), CRealRect::ScaleUpPow2(r, 2));
    EXPECT_EQ(CRealRect(-8, -2, 2, 4), CRealRect::ScaleUpPow2(CRealRect(1, 2, -4, -1), 1));
}

TEST(QuadTest, CornersOnTheOuterPixels)
{
    const CQuad q(CIntPoint(100, 50));
    EXPECT_EQ(CRealPoint(0, 0), q.m_corners[0]);
    EXPECT_EQ(CRealPoint(0, 49), q.m_corners[1]);
    EXPECT_EQ(CRealPoint(99, 49), q.m_corners[2]);
    EXPECT_EQ(CRealPoint(99, 0), q.m_corners[3]);
    EXPECT_EQ(CRealPoint(49.5, 24.5), q.GetCenter());
    EXPECT_EQ(CRealRect(0, 0, 99, 49), q.GetBounds());

    const CQuad r(CIntRect(10, 20, 13, 22));
    EXPECT_EQ(CRealPoint(10, 20), r.m_corners[0]);
    EXPECT_EQ(CRealPoint(10, 21), r.m_corners[1]);
    EXPECT_EQ(CRealPoint(12, 21), r.m_corners[2]);
    EXPECT_EQ(CRealPoint(12, 20), r.m_corners[3]);
    CQuad copy;
    copy.Assign(r);
    EXPECT_EQ(CRealPoint(12, 21), copy.m_corners[2]);
}

TEST(QuadTest, OffsetsBoundsAndHandles)
{
    CQuad q;
    q.m_corners[0] = {10.7, -0.2};
    q.m_corners[1] = {-3, 4};
    q.m_corners[2] = {5, 9.5};
    q.m_corners[3] = {12, 1};
    CIntRect handles[4];
    q.GetCornerHandles(handles);
    EXPECT_EQ(CIntRect(7, -4, 13, 2), handles[0]);
    EXPECT_EQ(CIntRect(-6, 1, 0, 7), handles[1]);
    EXPECT_EQ(CIntRect(2, 6, 8, 12), handles[2]);
    EXPECT_EQ(CIntRect(9, -2, 15, 4), handles[3]);
    EXPECT_EQ(CRealRect(-3, -0.2, 12, 9.5), q.GetBounds());
    EXPECT_EQ(CRealPoint(-3, -0.2), q.GetMinCorner());

    const CQuad moved = CQuad::Offset(q, CIntPoint(1, 2));
    EXPECT_EQ(CRealPoint(-2, 6), moved.m_corners[1]);
    const CQuad back = CQuad::Subtract(moved, CRealPoint(1, 2));
    EXPECT_EQ(CRealPoint(-3, 4), back.m_corners[1]);
    EXPECT_EQ(CRealPoint(-4, 2), CQuad::Subtract(q, CIntPoint(1, 2)).m_corners[1]);
    EXPECT_EQ(CRealPoint(-2.5, 4.5), CQuad::Offset(q, CRealPoint(0.5, 0.5)).m_corners[1]);
}

TEST(RealGeometryStreamTest, PointIsTwoFixedPointValues)
{
    CStreamFile file;
    const Bytes bytes = file.Written([](int handle) { return CRealPoint(1.5, -2).Write(handle); });
    Bytes expected;
    kiln_test::PutInt32(expected, 384);
    kiln_test::PutInt32(expected, -512);
    EXPECT_EQ(expected, bytes);

    ASSERT_EQ(1, file.Load(bytes));
    CRealPoint back;
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(CRealPoint(1.5, -2), back);
}

TEST(RealGeometryStreamTest, FixedPointKeepsEighthBitsAndTruncates)
{
    CStreamFile file;
    const Bytes bytes =
        file.Written([](int handle) { return CRealPoint(0.999, -0.001).Write(handle); });
    Bytes expected;
    kiln_test::PutInt32(expected, 255);
    kiln_test::PutInt32(expected, 0);
    EXPECT_EQ(expected, bytes);
    ASSERT_EQ(1, file.Load(bytes));
    CRealPoint back;
    ASSERT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(CRealPoint(255.0 / 256.0, 0.0), back);
}

TEST(RealGeometryStreamTest, TruncatedPointFailsAndLeavesTheValue)
{
    CStreamFile file;
    Bytes full;
    kiln_test::PutInt32(full, 384);
    kiln_test::PutInt32(full, -512);
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(full, length)));
        CRealPoint p(7, 7);
        EXPECT_EQ(0, p.Read(file.Handle())) << length;
        EXPECT_EQ(CRealPoint(7, 7), p) << length;
    }
    EXPECT_EQ(0, CRealPoint(1, 1).Write(file.Handle()));
}

TEST(RealGeometryTextTest, DiagnosticTextForms)
{
    std::ostringstream text;
    CRealPoint(1.5, -2).Print(text);
    text << " ";
    CRealRect(0, 0.25, 3, 4).Print(text);
    text << " ";
    CQuad(CIntPoint(2, 3)).Print(text);
    EXPECT_EQ("(1.5 -2) (0 0.25 3 4) [ (0 0) (0 2) (1 2) (1 0) ]", text.str());
}

} // namespace
