#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/saturate.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

using kiln_test::Bytes;
using kiln_test::CStreamFile;

namespace
{

constexpr double PI = 3.14159265358979323846;

TEST(IntPointTest, ArithmeticOfTwoOperandsAndScalars)
{
    const CIntPoint a(7, -3);
    const CIntPoint b(2, 5);
    struct Case
    {
        const char* name;
        CIntPoint result;
        CIntPoint expected;
    };
    const Case cases[] = {
        {"Add", CIntPoint::Add(a, b), {9, 2}},
        {"AddScalar", CIntPoint::AddScalar(a, 4), {11, 1}},
        {"AddScalar number first", CIntPoint::AddScalar(4, a), {11, 1}},
        {"Subtract", CIntPoint::Subtract(a, b), {5, -8}},
        {"SubtractScalar", CIntPoint::SubtractScalar(a, 4), {3, -7}},
        {"SubtractFromScalar", CIntPoint::SubtractFromScalar(4, a), {-3, 7}},
        {"Negate", CIntPoint::Negate(a), {-7, 3}},
        {"Multiply", CIntPoint::Multiply(a, b), {14, -15}},
        {"MultiplyScalar", CIntPoint::MultiplyScalar(a, -2), {-14, 6}},
        {"MultiplyScalar number first", CIntPoint::MultiplyScalar(-2, a), {-14, 6}},
        {"Divide truncates towards zero", CIntPoint::Divide(a, b), {3, 0}},
        {"DivideScalar truncates towards zero", CIntPoint::DivideScalar({-7, 7}, 2), {-3, 3}},
        {"operator+", a + b, {9, 2}},
        {"operator-", a - b, {5, -8}},
        {"unary -", -a, {-7, 3}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.result) << c.name;
    }
}

TEST(IntPointTest, ComparisonsHoldForBothCoordinates)
{
    const CIntPoint p(1, 5);
    EXPECT_TRUE(CIntPoint::IsLessThan(p, {2, 6}));
    EXPECT_FALSE(CIntPoint::IsLessThan(p, {2, 5}));
    EXPECT_TRUE(CIntPoint::IsLessOrEqual(p, {1, 5}));
    EXPECT_FALSE(CIntPoint::IsLessOrEqual(p, {0, 9}));
    EXPECT_TRUE(CIntPoint::IsGreaterThan(p, {0, 4}));
    EXPECT_FALSE(CIntPoint::IsGreaterThan(p, {0, 5}));
    EXPECT_TRUE(CIntPoint::IsGreaterOrEqual(p, {1, 5}));
    EXPECT_FALSE(CIntPoint::IsGreaterOrEqual(p, {2, 0}));
    EXPECT_TRUE(CIntPoint::Equals(p, {1, 5}));
    EXPECT_TRUE(CIntPoint::NotEquals(p, {5, 1}));
}

TEST(IntPointTest, WrapToGridReducesIntoTheGrid)
{
    struct Case
    {
        std::int32_t v;
        std::int32_t expected;
    };
    const Case cases[] = {{129, 1},
                          {-1, 127},
                          {-128, 0},
                          {-256, 0},
                          {0, 0},
                          {127, 127},
                          {128, 0},
                          {-129, 127},
                          {-130, 126},
                          {2147483647, 2147483647 % 128},
                          {-2147483647 - 1, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CIntPoint(c.expected, c.expected), CIntPoint::WrapToGrid({c.v, c.v}, 128)) << c.v;
    }
    EXPECT_EQ(CIntPoint(2, 4), CIntPoint::WrapToGrid({-1, 9}, CIntPoint(3, 5)));
}

TEST(IntPointTest, PowerOfTwoScalingsAndShifts)
{
    EXPECT_EQ(CIntPoint(-1, -1), CIntPoint::ScaleDownPow2({-1, -1}, 1));
    EXPECT_EQ(CIntPoint(0, 0), CIntPoint::DivideScalar({-1, -1}, 2));
    EXPECT_EQ(CIntPoint(40, 40), CIntPoint::ScaleDownPow2({10, 10}, -2));
    EXPECT_EQ(CIntPoint(10, 10), CIntPoint::ScaleUpPow2({40, 40}, -2));
    EXPECT_EQ(CIntPoint(-12, 12), CIntPoint::ScaleUpPow2({-3, 3}, 2));
    EXPECT_EQ(CIntPoint(-3, 2), CIntPoint::ShiftRight({-5, 5}, 1));
    EXPECT_EQ(CIntPoint(-20, 20), CIntPoint::ShiftLeft({-5, 5}, 2));
    EXPECT_EQ(CIntPoint(-1, 0), CIntPoint::ScaleDownPow2({-100, 100}, 31));
}

TEST(IntPointTest, LengthSquaredUsesThirtyTwoBitArithmetic)
{
    EXPECT_EQ(25, CIntPoint::LengthSquared({3, -4}));
    // 46341 squared is 2,147,488,281, one step past the 32-bit range: it wraps.
    EXPECT_EQ(static_cast<std::int32_t>(2147488281u), CIntPoint::LengthSquared({46341, 0}));
}

TEST(IntPointTest, RotateAboutTruncatesTowardsZero)
{
    EXPECT_EQ(CIntPoint(0, 10), CIntPoint::RotateAbout({10, 0}, {0, 0}, PI / 2));
    EXPECT_EQ(CIntPoint(-10, 0), CIntPoint::RotateAbout({10, 0}, {0, 0}, PI));
    // About a centre other than the origin: (12, 5) turned by a quarter about (2, 5).
    EXPECT_EQ(CIntPoint(2, 15), CIntPoint::RotateAbout({12, 5}, {2, 5}, PI / 2));
    // A result of 0.7 truncates to 0, -0.7 to 0.
    const double angle = std::asin(0.07);
    EXPECT_EQ(0, CIntPoint::RotateAbout({0, 10}, {0, 0}, angle).x);
    EXPECT_EQ(0, CIntPoint::RotateAbout({0, 10}, {0, 0}, -angle).x);
}

TEST(IntPointTest, SetAssignSwap)
{
    CIntPoint a;
    EXPECT_EQ(CIntPoint(0, 0), a);
    a.Set(3, 4);
    CIntPoint b;
    b.Assign(a);
    EXPECT_EQ(CIntPoint(3, 4), b);
    CIntPoint c(9, 8);
    CIntPoint::Swap(b, c);
    EXPECT_EQ(CIntPoint(9, 8), b);
    EXPECT_EQ(CIntPoint(3, 4), c);
}

TEST(IntRectTest, FieldsLieInTheOrderLeftTopBottomRight)
{
    const CIntRect r(1, 2, 3, 4);
    std::int32_t memory[4];
    static_assert(sizeof(CIntRect) == sizeof(memory));
    std::memcpy(memory, &r, sizeof(memory));
    EXPECT_EQ(1, memory[0]);
    EXPECT_EQ(2, memory[1]);
    EXPECT_EQ(4, memory[2]);
    EXPECT_EQ(3, memory[3]);
    EXPECT_EQ(1, r.GetLeft());
    EXPECT_EQ(2, r.Top());
    EXPECT_EQ(3, r.GetRight());
    EXPECT_EQ(4, r.Bottom());
}

TEST(IntRectTest, ConstructionAndMeasures)
{
    EXPECT_EQ(CIntRect(0, 0, 0, 0), CIntRect());
    EXPECT_EQ(CIntRect(3, 2, 7, 9), CIntRect(CIntPoint(7, 2), CIntPoint(3, 9)));
    // Four values are stored as they come, inverted or not.
    const CIntRect inverted(10, 10, 2, 4);
    EXPECT_EQ(-8, inverted.Width());
    EXPECT_EQ(-6, inverted.Height());
    const CIntRect r(2, 3, 10, 7);
    EXPECT_EQ(CIntPoint(2, 3), r.TopLeft());
    EXPECT_EQ(CIntPoint(10, 7), r.BottomRight());
    EXPECT_EQ(CIntPoint(8, 4), r.GetSize());
    EXPECT_EQ(CIntRect(1, 1, 11, 9), r.Inflate(1, 2));
    EXPECT_EQ(CIntRect(4, 5, 8, 5), r.Inflate(-2, -2));
    CIntRect handle(9, 9, 9, 9);
    handle.MakeHandleRect({10, 20});
    EXPECT_EQ(CIntRect(7, 17, 13, 23), handle);
    CIntRect moved = r;
    moved.MoveBy(-2, 1);
    EXPECT_EQ(CIntRect(0, 4, 8, 8), moved);
    moved.MoveBy(CIntPoint(1, 1));
    EXPECT_EQ(CIntRect(1, 5, 9, 9), moved);
    EXPECT_EQ(CIntRect(3, 5, 11, 9), CIntRect::Add(r, {1, 2}));
    EXPECT_EQ(CIntRect(3, 5, 11, 9), CIntRect::Add(CIntPoint(1, 2), r));
    EXPECT_EQ(CIntRect(1, 1, 9, 5), CIntRect::Subtract(r, {1, 2}));
    CIntRect set;
    set.Set(5, 6, 7, 8);
    EXPECT_EQ(CIntRect(5, 6, 7, 8), set);
    set.SetEmpty();
    EXPECT_EQ(CIntRect(), set);
}

TEST(IntRectTest, EmptyUnlessLeftBelowRightAndTopBelowBottom)
{
    struct Case
    {
        CIntRect r;
        bool empty;
    };
    const Case cases[] = {
        {{5, 5, 5, 9}, true},   {{5, 9, 9, 5}, true},  {{0, 0, 0, 0}, true},
        {{10, 10, 2, 2}, true}, {{0, 0, 1, 1}, false}, {{-5, -5, -4, -4}, false},
        {{0, 0, 1, 0}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.empty, c.r.IsEmpty()) << c.r;
        EXPECT_EQ(!c.empty, c.r.IsNotEmpty()) << c.r;
    }
}

TEST(IntRectTest, ContainsPointTakesRightAndBottomEdgesAsInside)
{
    const CIntRect r(0, 0, 10, 10);
    struct Case
    {
        CIntPoint p;
        bool inside;
    };
    const Case cases[] = {{{10, 10}, true}, {{0, 10}, true},  {{0, 0}, true},
                          {{11, 5}, false}, {{-1, 0}, false}, {{5, 11}, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, r.ContainsPoint(c.p)) << c.p;
        EXPECT_EQ(c.inside, r.ContainsPoint(c.p.x, c.p.y)) << c.p;
    }
    EXPECT_TRUE(r.ContainsRect(r));
    EXPECT_TRUE(r.ContainsRect({2, 2, 10, 5}));
    EXPECT_FALSE(r.ContainsRect({2, 2, 11, 5}));
    EXPECT_FALSE(r.ContainsRect({-1, 2, 5, 5}));
}

TEST(IntRectTest, IntersectionsAndUnions)
{
    const CIntRect a(0, 0, 10, 10);
    const CIntRect b(10, 0, 20, 10);
    EXPECT_EQ(CIntRect(10, 0, 10, 10), CIntRect::Intersect(a, b));
    EXPECT_FALSE(CIntRect::Intersects(a, b));
    EXPECT_TRUE(CIntRect::Intersects(a, {9, 9, 20, 20}));
    // Disjoint rectangles intersect in an inverted rectangle, which is empty.
    const CIntRect inverted = CIntRect::Intersect(a, {20, 20, 30, 30});
    EXPECT_EQ(CIntRect(20, 20, 10, 10), inverted);
    EXPECT_TRUE(inverted.IsEmpty());

    const CIntRect empty;
    const CIntRect five(5, 5, 10, 10);
    EXPECT_EQ(CIntRect(0, 0, 10, 10), CIntRect::Union(empty, five));
    EXPECT_EQ(five, CIntRect::UnionNonEmpty(empty, five));
    EXPECT_EQ(five, CIntRect::UnionNonEmpty(five, empty));
    EXPECT_EQ(CIntRect(), CIntRect::UnionNonEmpty(empty, CIntRect(3, 3, 3, 9)));
    EXPECT_EQ(CIntRect(0, 0, 20, 10), CIntRect::UnionNonEmpty(a, b));
    EXPECT_EQ(CIntRect(-1, 5, 10, 12), CIntRect::UnionPoint(five, {-1, 12}));
}

TEST(IntRectTest, ShiftsAndPowerOfTwoScalings)
{
    EXPECT_EQ(CIntRect(-2, 2, 4, 8), CIntRect::ShiftLeft({-1, 1, 2, 4}, 1));
    EXPECT_EQ(CIntRect(-1, 0, 1, 2), CIntRect::ShiftRight({-1, 1, 2, 4}, 1));
    // Both corners scaled, then spanned again: rounding towards minus infinity on both.
    EXPECT_EQ(CIntRect(-2, -2, 2, 2), CIntRect::ScaleDownPow2({-3, -3, 5, 5}, 1));
    EXPECT_EQ(CIntRect(-12, -12, 20, 20), CIntRect::ScaleUpPow2({-3, -3, 5, 5}, 2));
    EXPECT_EQ(CIntRect(-12, -12, 20, 20), CIntRect::ScaleDownPow2({-3, -3, 5, 5}, -2));
    // An inverted rectangle comes back normalised.
    EXPECT_EQ(CIntRect(2, 2, 8, 8), CIntRect::ScaleUpPow2({4, 4, 1, 1}, 1));
}

TEST(IntRectTest, FullTileAndEquality)
{
    EXPECT_TRUE(CIntRect(0, 0, 128, 128).IsFullTile());
    EXPECT_FALSE(CIntRect(0, 0, 128, 127).IsFullTile());
    EXPECT_FALSE(CIntRect(1, 0, 128, 128).IsFullTile());
    EXPECT_TRUE(CIntRect::Equals({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_TRUE(CIntRect::NotEquals({1, 2, 3, 4}, {1, 2, 4, 3}));
}

TEST(PackedTileRectTest, WorkedFigures)
{
    struct Case
    {
        CIntRect r;
        std::uint32_t word;
    };
    const Case cases[] = {
        {{0, 0, 128, 128}, 0x00007F7Fu},
        {{3, 4, 5, 6}, 0x03040405u},
        {{127, 127, 128, 128}, 0x7F7F7F7Fu},
        {{0, 0, 2, 1}, 0x00000100u},
        {{0, 0, 1, 2}, 0x00000001u},
        {{1, 0, 2, 1}, 0x01000100u},
        {{0, 1, 1, 2}, 0x00010001u},
        {{0, 0, 0, 0}, 0u},
        {{5, 5, 5, 9}, 0u},
        {{9, 9, 5, 5}, 0u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.word, CIntRect::PackTileRect(c.r)) << c.r;
    }
    EXPECT_EQ(CIntRect(0, 0, 128, 128), CIntRect::UnpackTileRect(0x00007F7Fu));
    EXPECT_EQ(CIntRect(3, 4, 5, 6), CIntRect::UnpackTileRect(0x03040405u));
    EXPECT_EQ(CIntRect(), CIntRect::UnpackTileRect(0u));
}

TEST(PackedTileRectTest, OnePixelAtTheTileOriginIsNotEmpty)
{
    const std::uint32_t word = CIntRect::PackTileRect({0, 0, 1, 1});
    EXPECT_NE(PACKED_EMPTY_TILE_RECT, word);
    EXPECT_EQ(PACKED_ORIGIN_PIXEL_RECT, word);
    EXPECT_EQ(CIntRect(0, 0, 1, 1), CIntRect::UnpackTileRect(word));
    // The change maps widen a tile's first rectangle with later ones.
    const CIntRect widened = CIntRect::Union(CIntRect::UnpackTileRect(word), {5, 5, 6, 6});
    EXPECT_EQ(CIntRect(0, 0, 6, 6), widened);
    EXPECT_EQ(0x00000505u, CIntRect::PackTileRect(widened));
}

TEST(PackedTileRectTest, EveryRectangleInsideATileRoundTripsToAWordOfItsOwn)
{
    const std::int32_t edges[] = {0, 1, 2, 63, 64, 126, 127, 128};
    std::set<std::uint32_t> words;
    int nonEmpty = 0;
    for (std::int32_t l : edges)
    {
        for (std::int32_t t : edges)
        {
            for (std::int32_t r : edges)
            {
                for (std::int32_t b : edges)
                {
                    const CIntRect rect(l, t, r, b);
                    const std::uint32_t word = CIntRect::PackTileRect(rect);
                    if (rect.IsEmpty())
                    {
                        EXPECT_EQ(0u, word) << rect;
                        continue;
                    }
                    ++nonEmpty;
                    EXPECT_NE(0u, word) << rect;
                    EXPECT_EQ(rect, CIntRect::UnpackTileRect(word)) << rect;
                    words.insert(word);
                    if (!(l == 0 && t == 0 && r == 1 && b == 1))
                    {
                        // The plain bit layout holds for every other rectangle.
                        const std::uint32_t plain =
                            (std::uint32_t(l) << 24) | (std::uint32_t(t) << 16) |
                            (std::uint32_t(r - 1) << 8) | std::uint32_t(b - 1);
                        EXPECT_EQ(plain, word) << rect;
                    }
                }
            }
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(nonEmpty), words.size());
}

TEST(IntGeometryStreamTest, RectangleStreamFormIsLeftTopRightBottomLittleEndian)
{
    CStreamFile file;
    const Bytes bytes = file.Written([](int handle) { return CIntRect(1, 2, 3, 4).Write(handle); });
    const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(expected, bytes);

    ASSERT_EQ(1, file.Load(bytes));
    CIntRect back;
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(CIntRect(1, 2, 3, 4), back);
}

TEST(IntGeometryStreamTest, PointStreamFormRoundTripsSignedValues)
{
    CStreamFile file;
    const Bytes bytes =
        file.Written([](int handle) { return CIntPoint(-2, 0x01020304).Write(handle); });
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
    EXPECT_EQ(expected, bytes);
    ASSERT_EQ(1, file.Load(bytes));
    CIntPoint back;
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(CIntPoint(-2, 0x01020304), back);
}

TEST(IntGeometryStreamTest, TruncatedStreamsFailAndLeaveTheValue)
{
    CStreamFile file;
    const Bytes rect = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    for (std::size_t length = 0; length < rect.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(rect, length)));
        CIntRect r(9, 9, 9, 9);
        EXPECT_EQ(0, r.Read(file.Handle())) << length;
        EXPECT_EQ(CIntRect(9, 9, 9, 9), r) << length;
    }
    for (std::size_t length = 0; length < 8; ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(rect, length)));
        CIntPoint p(9, 9);
        EXPECT_EQ(0, p.Read(file.Handle())) << length;
        EXPECT_EQ(CIntPoint(9, 9), p) << length;
    }
}

TEST(IntGeometryStreamTest, WritesToAFileThatCannotBeWrittenFail)
{
    CStreamFile file;
    ASSERT_EQ(1, file.Load({}));
    EXPECT_EQ(0, CIntRect(1, 2, 3, 4).Write(file.Handle()));
    EXPECT_EQ(0, CIntPoint(1, 2).Write(file.Handle()));
    EXPECT_EQ(0, CIntPoint(1, 2).Write(NO_FILE));
}

TEST(IntGeometryTextTest, DiagnosticTextForms)
{
    std::ostringstream text;
    CIntPoint(1, -2).Print(text);
    text << " ";
    CIntRect(1, 2, 3, 4).Print(text);
    EXPECT_EQ("(1 -2) (1 2 3 4)", text.str());
}

TEST(SaturateTest, LongSumsStopAtTheInt32Limits)
{
    struct Case
    {
        long long value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 0},
        {-5, -5},
        {2147483647LL, 2147483647},
        {2147483648LL, 2147483647},
        {-2147483648LL, -2147483647 - 1},
        {-2147483649LL, -2147483647 - 1},
        {9223372036854775807LL, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturateLongToInt32(c.value), c.expected) << c.value;
}

} // namespace
