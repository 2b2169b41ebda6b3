#include <mfc.h>

#include <gtest/gtest.h>

TEST(CRectTest, SizesAndCorners)
{
    CRect r(10, 20, 40, 60);
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(40, 60));
    EXPECT_EQ(r.CenterPoint(), CPoint(25, 40));
    EXPECT_EQ(r.Size(), CSize(30, 40));
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 40, 60));
}

TEST(CRectTest, PointsOnTheRightAndBottomEdgeAreOutside)
{
    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(CRectTest, NormalizeOffsetInflate)
{
    CRect r(30, 40, 10, 20);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(15, 15, 35, 35));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(13, 12, 37, 38));
    r.DeflateRect(2, 3);
    EXPECT_EQ(r, CRect(15, 15, 35, 35));
    r += CPoint(1, 1);
    EXPECT_EQ(r, CRect(16, 16, 36, 36));
    EXPECT_EQ(r - CSize(16, 16), CRect(0, 0, 20, 20));
}

TEST(CRectTest, IntersectAndUnion)
{
    CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c(10, 0, 20, 10), out;
    EXPECT_TRUE(out.IntersectRect(&a, &b));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    EXPECT_FALSE(out.IntersectRect(&a, &c)); // touching edges share nothing
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.UnionRect(&a, &c));
    EXPECT_EQ(out, CRect(0, 0, 20, 10));
    CRect empty;
    EXPECT_TRUE(out.UnionRect(&empty, &b)); // an empty rectangle takes no part
    EXPECT_EQ(out, b);
    EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
    EXPECT_EQ(a | b, CRect(0, 0, 20, 20));
}

TEST(CPointSizeTest, Arithmetic)
{
    CPoint p(3, 4);
    p.Offset(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
    EXPECT_EQ(p + CSize(1, 1), CPoint(5, 6));
    EXPECT_EQ(-p, CPoint(-4, -5));
    CSize s(2, 3);
    s += CSize(1, 1);
    EXPECT_EQ(s, CSize(3, 4));
    EXPECT_EQ(CPoint((DWORD)MAKELONG(-2, 7)), CPoint(-2, 7));
}
