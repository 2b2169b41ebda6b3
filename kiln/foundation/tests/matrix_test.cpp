#include "kiln/foundation/matrix.h"

#include "kiln/foundation/memory.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using kiln_test::Bytes;
using kiln_test::CRefusingHeap;
using kiln_test::CStreamFile;

namespace
{

constexpr double PI = 3.14159265358979323846;

void ExpectNear(const CMatrix2x2& expected, const CMatrix2x2& actual)
{
    EXPECT_NEAR(expected.a11, actual.a11, 1e-12);
    EXPECT_NEAR(expected.a12, actual.a12, 1e-12);
    EXPECT_NEAR(expected.a21, actual.a21, 1e-12);
    EXPECT_NEAR(expected.a22, actual.a22, 1e-12);
}

CMatrix2x2 Scale(double x, double y)
{
    CMatrix2x2 m;
    m.SetScale({x, y});
    return m;
}

CMatrix2x2 Rotation(double angle)
{
    CMatrix2x2 m;
    m.SetRotation(angle);
    return m;
}

TEST(Matrix2x2Test, MakersAndTransform)
{
    EXPECT_EQ(CMatrix2x2(1, 0, 0, 1), CMatrix2x2());
    CMatrix2x2 m(5, 6, 7, 8);
    m.SetIdentity();
    EXPECT_EQ(CMatrix2x2(), m);
    m.SetShear({0.5, -2});
    EXPECT_EQ(CMatrix2x2(1, 0.5, -2, 1), m);
    m.SetFlipHorizontal();
    EXPECT_EQ(CMatrix2x2(-1, 0, 0, 1), m);
    m.SetFlipVertical();
    EXPECT_EQ(CMatrix2x2(1, 0, 0, -1), m);
    EXPECT_EQ(CRealPoint(2, 0.5), Scale(2, 0.5).GetScale());
    ExpectNear(CMatrix2x2(0, -1, 1, 0), Rotation(PI / 2));
    EXPECT_EQ(CRealPoint(1 * 1 + 2 * 2, 3 * 1 + 4 * 2),
              CMatrix2x2::Transform(CMatrix2x2(1, 2, 3, 4), {1, 2}));
}

TEST(Matrix2x2Test, ProductAppliesTheSecondFactorFirst)
{
    const CMatrix2x2 product = CMatrix2x2::Multiply(Rotation(PI / 2), Scale(2, 1));
    const CRealPoint p = CMatrix2x2::Transform(product, {1, 0});
    EXPECT_NEAR(0.0, p.x, 1e-12);
    EXPECT_NEAR(2.0, p.y, 1e-12);
    EXPECT_EQ(CMatrix2x2(19, 22, 43, 50),
              CMatrix2x2::Multiply(CMatrix2x2(1, 2, 3, 4), CMatrix2x2(5, 6, 7, 8)));
}

TEST(Matrix2x2Test, InverseAndTests)
{
    EXPECT_EQ(CMatrix2x2(0.5, 0, 0, 0.25), CMatrix2x2::Inverse(CMatrix2x2(2, 0, 0, 4)));
    ExpectNear(Rotation(-0.3), CMatrix2x2::Inverse(Rotation(0.3)));
    ExpectNear(CMatrix2x2(), CMatrix2x2::Multiply(CMatrix2x2(1, 2, 3, 4),
                                                  CMatrix2x2::Inverse(CMatrix2x2(1, 2, 3, 4))));

    EXPECT_TRUE(CMatrix2x2(1.000005, 0, 0, 1).IsIdentity());
    EXPECT_FALSE(CMatrix2x2(1.00002, 0, 0, 1).IsIdentity());
    EXPECT_FALSE(CMatrix2x2(1, 0.00002, 0, 1).IsIdentity());
    EXPECT_TRUE(CMatrix2x2(1, 2, 2, 4).IsSingular());
    EXPECT_TRUE(CMatrix2x2(0.001, 0, 0, 0.01).IsSingular());
    EXPECT_FALSE(CMatrix2x2(0.01, 0, 0, 0.01).IsSingular());
    EXPECT_TRUE(CMatrix2x2(3, 0, 0, 2).IsDiagonal());
    EXPECT_FALSE(CMatrix2x2(3, 1e-300, 0, 2).IsDiagonal());
}

TEST(Matrix2x2Test, TransformedExtent)
{
    struct Case
    {
        const char* name;
        CMatrix2x2 m;
        CIntPoint size;
        CIntPoint expected;
    };
    CMatrix2x2 flip;
    flip.SetFlipHorizontal();
    const Case cases[] = {
        {"identity", CMatrix2x2(), {10, 20}, {10, 20}},
        {"zero scale", Scale(0, 0), {10, 20}, {1, 1}},
        {"scale", Scale(2, 0.5), {10, 20}, {20, 10}},
        {"flip", flip, {10, 20}, {10, 20}},
        // A matrix with the rounding noise of cos (pi / 2) is rounded outwards; the rotation
        // maker gives the exact quarter turn.
        {"quarter turn with noise",
         CMatrix2x2(std::cos(PI / 2), -std::sin(PI / 2), std::sin(PI / 2), std::cos(PI / 2)),
         {10, 20},
         {21, 11}},
        {"quarter turn", Rotation(PI / 2), {10, 20}, {20, 10}},
        {"half turn", Rotation(PI), {10, 20}, {10, 20}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CMatrix2x2::TransformedExtent(c.m, c.size)) << c.name;
    }
}

TEST(Matrix2x2Test, TransformCenteringOffset)
{
    const CRealPoint offset =
        CMatrix2x2::TransformCenteringOffset({11, 11}, CMatrix2x2(), Scale(2, 2));
    EXPECT_EQ(CRealPoint(-5, -5), offset);
    EXPECT_EQ(CRealPoint(0, 0),
              CMatrix2x2::TransformCenteringOffset({11, 7}, Scale(3, 3), CMatrix2x2()));
}

TEST(Matrix2x2StreamTest, IdentityIsFourFixedPointValues)
{
    CStreamFile file;
    const Bytes bytes = file.Written([](int handle) { return CMatrix2x2().Write(handle); });
    Bytes expected;
    for (std::int32_t v : {256, 0, 0, 256})
    {
        kiln_test::PutInt32(expected, v);
    }
    EXPECT_EQ(expected, bytes);
}

TEST(Matrix2x2StreamTest, RoundTripAndTruncation)
{
    CStreamFile file;
    const CMatrix2x2 m(1.5, -0.25, 3, -2);
    const Bytes bytes = file.Written([&](int handle) { return m.Write(handle); });
    Bytes expected;
    for (std::int32_t v : {384, -64, 768, -512})
    {
        kiln_test::PutInt32(expected, v);
    }
    EXPECT_EQ(expected, bytes);
    ASSERT_EQ(1, file.Load(bytes));
    CMatrix2x2 back(9, 9, 9, 9);
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(m, back);
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(bytes, length)));
        CMatrix2x2 partial(9, 9, 9, 9);
        EXPECT_EQ(0, partial.Read(file.Handle())) << length;
        EXPECT_EQ(CMatrix2x2(9, 9, 9, 9), partial) << length;
    }
    EXPECT_EQ(0, m.Write(file.Handle()));
}

TEST(Matrix2x2TextTest, ColumnByColumn)
{
    std::ostringstream text;
    CMatrix2x2(1, 2, 3, 4).Print(text);
    EXPECT_EQ("( A11 1 A21 3 A12 2 A22 4)", text.str());
}

CMatrix Filled(std::int32_t rows, std::int32_t columns, std::initializer_list<double> values)
{
    CMatrix m(rows, columns);
    auto it = values.begin();
    for (std::int32_t r = 0; r < rows; ++r)
    {
        for (std::int32_t c = 0; c < columns; ++c)
        {
            m.Set(r, c, *it++);
        }
    }
    return m;
}

TEST(MatrixTest, ConstructionClearsEveryEntry)
{
    const CMatrix m(3, 4);
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(3, m.GetRowCount());
    EXPECT_EQ(4, m.GetColumnCount());
    for (std::int32_t r = 0; r < 3; ++r)
    {
        for (std::int32_t c = 0; c < 4; ++c)
        {
            EXPECT_EQ(0.0, m.Get(r, c));
        }
    }
    EXPECT_FALSE(CMatrix(0, 3).IsValid());
    EXPECT_FALSE(CMatrix(3, -1).IsValid());
}

TEST(MatrixTest, DeterminantByCofactorExpansion)
{
    EXPECT_DOUBLE_EQ(-2.0, Filled(2, 2, {1, 2, 3, 4}).Determinant());
    EXPECT_DOUBLE_EQ(1.0, Filled(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}).Determinant());
    EXPECT_DOUBLE_EQ(-306.0, Filled(3, 3, {6, 1, 1, 4, -2, 5, 2, 8, 7}).Determinant());
    EXPECT_DOUBLE_EQ(7.0, Filled(1, 1, {7}).Determinant());
    EXPECT_DOUBLE_EQ(0.0, CMatrix(2, 3).Determinant());
}

TEST(MatrixTest, SumsProductsScalesAndMinors)
{
    const CMatrix a = Filled(2, 3, {1, 2, 3, 4, 5, 6});
    const CMatrix b = Filled(3, 2, {7, 8, 9, 10, 11, 12});
    EXPECT_FALSE(CMatrix::Add(a, b).IsValid());
    const CMatrix sum = CMatrix::Add(a, a);
    ASSERT_TRUE(sum.IsValid());
    EXPECT_EQ(12.0, sum.Get(1, 2));

    const CMatrix product = CMatrix::Multiply(a, b);
    ASSERT_TRUE(product.IsValid());
    EXPECT_EQ(2, product.GetRowCount());
    EXPECT_EQ(2, product.GetColumnCount());
    EXPECT_EQ(58.0, product.Get(0, 0));
    EXPECT_EQ(64.0, product.Get(0, 1));
    EXPECT_EQ(139.0, product.Get(1, 0));
    EXPECT_EQ(154.0, product.Get(1, 1));
    EXPECT_FALSE(CMatrix::Multiply(a, a).IsValid());

    const CMatrix scaled = CMatrix::Scale(2.0, a);
    ASSERT_TRUE(scaled.IsValid());
    EXPECT_EQ(10.0, scaled.Get(1, 1));
    EXPECT_EQ(6.0, CMatrix::Scale(a, 2.0).Get(0, 2));

    const CMatrix minor = CMatrix::Minor(Filled(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 1, 0);
    ASSERT_TRUE(minor.IsValid());
    EXPECT_EQ(2.0, minor.Get(0, 0));
    EXPECT_EQ(3.0, minor.Get(0, 1));
    EXPECT_EQ(8.0, minor.Get(1, 0));
    EXPECT_EQ(9.0, minor.Get(1, 1));
    EXPECT_FALSE(CMatrix::Minor(minor, 2, 0).IsValid());

    // Results own their storage: destroying one leaves the operands intact.
    {
        const CMatrix temporary = CMatrix::Add(a, a);
    }
    EXPECT_EQ(6.0, a.Get(1, 2));
}

TEST(MatrixTest, CopyFromOnlyBetweenMatricesOfOneSize)
{
    const CMatrix a = Filled(2, 2, {1, 2, 3, 4});
    CMatrix b(2, 2);
    EXPECT_EQ(1, b.CopyFrom(a));
    EXPECT_EQ(4.0, b.Get(1, 1));
    CMatrix c(2, 3);
    EXPECT_EQ(0, c.CopyFrom(a));
    EXPECT_EQ(0.0, c.Get(1, 1));
}

TEST(MatrixTest, AFailedAllocationGivesAnInvalidMatrixWithoutLeaks)
{
    const std::int32_t before = g_liveBlocks;
    for (int allowed = 0; allowed < 4; ++allowed)
    {
        CRefusingHeap heap(allowed);
        const CMatrix m(3, 3);
        EXPECT_FALSE(m.IsValid()) << allowed;
        EXPECT_EQ(0, m.GetRowCount()) << allowed;
        EXPECT_EQ(0.0, m.Determinant()) << allowed;
    }
    EXPECT_EQ(before, g_liveBlocks);
}

} // namespace
