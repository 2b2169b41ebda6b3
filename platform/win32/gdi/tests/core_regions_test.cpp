// Regions: the banded engine, the region functions, their complexity results and bad input.

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/win32/gdi/raster.h"
#include "platform/win32/gdi/region.h"
#include "platform/win32/gdi/tests/core_test_support.h"

namespace
{

using w32::Region;

// The banding every region must keep.
void ExpectBanded(const Region& region)
{
    const std::vector<RECT>& rects = region.Rects();
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const RECT& r = rects[i];
        ASSERT_LT(r.left, r.right);
        ASSERT_LT(r.top, r.bottom);
        if (i == 0)
            continue;
        const RECT& p = rects[i - 1];
        if (p.top == r.top)
        {
            ASSERT_EQ(p.bottom, r.bottom);
            ASSERT_LT(p.right, r.left) << "touching rectangles in one band";
        }
        else
            ASSERT_GE(r.top, p.bottom);
    }
}

// The same set of pixels as a plain bitmap, for checking combinations.
std::vector<bool> PixelsOf(const Region& region, int size)
{
    std::vector<bool> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y) * size + x] = region.Contains(x, y);
    return pixels;
}

TEST(RegionEngineTest, CombineMatchesPixelLogic)
{
    std::mt19937 random(7);
    auto randomRegion = [&]()
    {
        Region r;
        for (int i = 0; i < 6; ++i)
        {
            int x = static_cast<int>(random() % 20), y = static_cast<int>(random() % 20);
            int w = 1 + static_cast<int>(random() % 10), h = 1 + static_cast<int>(random() % 10);
            r = Region::Combine(r, Region(x, y, x + w, y + h), RGN_OR);
        }
        return r;
    };
    for (int round = 0; round < 40; ++round)
    {
        Region a = randomRegion(), b = randomRegion();
        std::vector<bool> pa = PixelsOf(a, 32), pb = PixelsOf(b, 32);
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF})
        {
            Region c = Region::Combine(a, b, mode);
            ExpectBanded(c);
            std::vector<bool> pc = PixelsOf(c, 32);
            for (size_t i = 0; i < pc.size(); ++i)
            {
                bool want = mode == RGN_AND   ? pa[i] && pb[i]
                            : mode == RGN_OR  ? pa[i] || pb[i]
                            : mode == RGN_XOR ? pa[i] != pb[i]
                                              : pa[i] && !pb[i];
                ASSERT_EQ(pc[i], want) << "mode " << mode << " pixel " << i;
            }
        }
    }
}

TEST(RegionEngineTest, TouchingPiecesMergeIntoFewRectangles)
{
    Region r = Region::Combine(Region(0, 0, 10, 5), Region(0, 5, 10, 10), RGN_OR);
    ASSERT_EQ(r.Rects().size(), 1u);
    EXPECT_EQ(r.Complexity(), SIMPLEREGION);
    r = Region::Combine(Region(0, 0, 5, 10), Region(5, 0, 10, 10), RGN_OR);
    EXPECT_EQ(r.Rects().size(), 1u);
    w32::RegionBuilder builder;
    builder.AddSpan(0, 4, 8);
    builder.AddSpan(0, 0, 5);
    builder.AddSpan(1, 0, 8);
    builder.AddSpan(2, 0, 3);
    builder.AddSpan(2, 5, 8);
    Region built = builder.Finish();
    ExpectBanded(built);
    EXPECT_EQ(built.Rects().size(), 3u);
    EXPECT_FALSE(built.Contains(4, 2));
    EXPECT_TRUE(built.Contains(7, 1));
}

TEST(RegionEngineTest, OffsetSaturatesInsteadOfWrapping)
{
    Region r(0, 0, 10, 10);
    r.Offset(INT_MAX - 5, 0);
    ExpectBanded(r);
    RECT box = r.Box();
    EXPECT_EQ(box.left, INT_MAX - 5);
    EXPECT_EQ(box.right, INT_MAX);
    Region gone(0, 0, 10, 10);
    gone.Offset(INT_MAX, 0);
    EXPECT_TRUE(gone.IsEmpty());
}

class RegionFunctionsTest : public w32test::CanvasTest
{
};

TEST_F(RegionFunctionsTest, CombineRgnReturnsTheComplexity)
{
    struct Case
    {
        RECT a;
        RECT b;
        int mode;
        int result;
        RECT box;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {0, 5, 10, 15}, RGN_DIFF, SIMPLEREGION, {0, 0, 10, 5}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, RGN_AND, NULLREGION, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, RGN_XOR, NULLREGION, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {0, 0, 0, 0}, RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const Case& c : cases)
    {
        HRGN a = CreateRectRgnIndirect(&c.a);
        HRGN b = CreateRectRgnIndirect(&c.b);
        HRGN d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.result) << c.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), c.result);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        // The destination may be one of the sources.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.result);
        EXPECT_TRUE(EqualRgn(a, d));
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
}

TEST_F(RegionFunctionsTest, BadArgumentsGiveErrors)
{
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN gone = CreateRectRgn(0, 0, 4, 4);
    DeleteObject(gone);
    EXPECT_EQ(CombineRgn(a, a, gone, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(a, a, a, 0), ERROR);
    EXPECT_EQ(CombineRgn(a, a, a, 6), ERROR);
    EXPECT_EQ(CombineRgn(gone, a, a, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(OffsetRgn(gone, 1, 1), ERROR);
    EXPECT_EQ(GetRgnBox(a, nullptr), ERROR);
    EXPECT_FALSE(PtInRegion(gone, 1, 1));
    POINT pts[] = {{0, 0}, {5, 0}, {5, 5}};
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolygonRgn(pts, 3, 0), nullptr);
    EXPECT_EQ(CreatePolygonRgn(pts, -1, WINDING), nullptr);
    INT counts[] = {3, -2};
    EXPECT_EQ(CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolyPolygonRgn(pts, counts, 0, ALTERNATE), nullptr);
    EXPECT_EQ(CreateEllipticRgn(0, INT_MIN / 2, 10, INT_MAX / 2), nullptr);
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
    // A polygon with a huge sloped extent is refused rather than built row by row.
    POINT huge[] = {{0, -100000000}, {1, 100000000}, {-1, 100000000}};
    EXPECT_EQ(CreatePolygonRgn(huge, 3, ALTERNATE), nullptr);
    DeleteObject(a);
}

TEST_F(RegionFunctionsTest, RectangleRegionsExcludeRightAndBottom)
{
    HRGN r = CreateRectRgn(10, 10, 2, 3); // corners in any order
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    EXPECT_TRUE(PtInRegion(r, 2, 3));
    EXPECT_TRUE(PtInRegion(r, 9, 9));
    EXPECT_FALSE(PtInRegion(r, 10, 9));
    EXPECT_FALSE(PtInRegion(r, 9, 10));
    RECT inside{9, 9, 12, 12}, outside{10, 0, 12, 12};
    EXPECT_TRUE(RectInRegion(r, &inside));
    EXPECT_FALSE(RectInRegion(r, &outside));
    EXPECT_EQ(OffsetRgn(r, -2, -3), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_TRUE(SetRectRgn(r, 0, 0, 0, 0));
    EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    DeleteObject(r);
}

TEST_F(RegionFunctionsTest, EllipticRegionIsSymmetricAndTouchesItsBox)
{
    HRGN r = CreateEllipticRgn(0, 0, 10, 10);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_FALSE(PtInRegion(r, 0, 0));
    EXPECT_TRUE(PtInRegion(r, 5, 0));
    EXPECT_TRUE(PtInRegion(r, 0, 5));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            EXPECT_EQ(PtInRegion(r, x, y), PtInRegion(r, 9 - x, y));
            EXPECT_EQ(PtInRegion(r, x, y), PtInRegion(r, x, 9 - y));
        }
    RECT same{0, 0, 10, 10};
    HRGN s = CreateEllipticRgnIndirect(&same);
    EXPECT_TRUE(EqualRgn(r, s));
    DeleteObject(r);
    DeleteObject(s);
}

TEST_F(RegionFunctionsTest, PolygonRegionsFollowTheFillMode)
{
    POINT square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    HRGN poly = CreatePolygonRgn(square, 4, ALTERNATE);
    HRGN rect = CreateRectRgn(2, 2, 12, 12);
    EXPECT_TRUE(EqualRgn(poly, rect));
    POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
    HRGN winding = CreatePolygonRgn(star, 5, WINDING);
    EXPECT_FALSE(PtInRegion(alternate, 50, 50));
    EXPECT_TRUE(PtInRegion(winding, 50, 50));
    EXPECT_TRUE(PtInRegion(alternate, 50, 10));
    EXPECT_TRUE(PtInRegion(winding, 50, 10));
    // Two overlapping squares: the overlap is a hole under ALTERNATE only.
    POINT two[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    INT counts[] = {4, 4};
    HRGN even = CreatePolyPolygonRgn(two, counts, 2, ALTERNATE);
    HRGN nonzero = CreatePolyPolygonRgn(two, counts, 2, WINDING);
    EXPECT_FALSE(PtInRegion(even, 7, 7));
    EXPECT_TRUE(PtInRegion(nonzero, 7, 7));
    EXPECT_TRUE(PtInRegion(even, 2, 2));
    EXPECT_TRUE(PtInRegion(even, 12, 12));
    for (HRGN h : {poly, rect, alternate, winding, even, nonzero})
        DeleteObject(h);
}

TEST_F(RegionFunctionsTest, PaintingRegions)
{
    MakeCanvas(10, 10);
    HRGN r = CreateRectRgn(1, 1, 6, 6);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(FrameRgn(m_dc, r, black, 1, 1));
    EXPECT_EQ(Art(0, 0, 7, 7), ".......|.#####.|.#...#.|.#...#.|.#...#.|.#####.|.......");
    EXPECT_TRUE(FillRgn(m_dc, r, black));
    EXPECT_EQ(At(3, 3), 0u);
    EXPECT_TRUE(InvertRgn(m_dc, r));
    EXPECT_EQ(At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(At(6, 3), 0xFFFFFFu);
    // Region coordinates are logical.
    SetWindowOrgEx(m_dc, 1, 1, nullptr);
    SelectObject(m_dc, black);
    EXPECT_TRUE(PaintRgn(m_dc, r));
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(FrameRgn(m_dc, r, black, 0, 1));
    EXPECT_FALSE(FillRgn(m_dc, nullptr, black));
    DeleteObject(r);
}

TEST_F(RegionFunctionsTest, ClipRegionsAreCopiedAndReadBack)
{
    MakeCanvas(10, 10);
    HRGN clip = CreateRectRgn(2, 2, 5, 5);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(m_dc, out), 0);
    EXPECT_EQ(SelectClipRgn(m_dc, clip), SIMPLEREGION);
    OffsetRgn(clip, 3, 3); // the DC holds its own copy
    EXPECT_EQ(GetClipRgn(m_dc, out), 1);
    RECT box;
    GetRgnBox(out, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(ExtSelectClipRgn(m_dc, clip, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(m_dc, 6, 6));
    EXPECT_EQ(ExtSelectClipRgn(m_dc, clip, RGN_DIFF), SIMPLEREGION);
    EXPECT_FALSE(PtVisible(m_dc, 6, 6));
    EXPECT_EQ(ExtSelectClipRgn(m_dc, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(OffsetClipRgn(m_dc, 1, 0), SIMPLEREGION);
    EXPECT_TRUE(PtVisible(m_dc, 5, 2));
    EXPECT_EQ(reinterpret_cast<intptr_t>(SelectObject(m_dc, clip)), SIMPLEREGION);
    EXPECT_TRUE(PtVisible(m_dc, 5, 5));
    DeleteObject(clip);
    DeleteObject(out);
}

} // namespace
