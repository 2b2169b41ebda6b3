#include "level_test_support.h"

#include <cmath>

namespace
{

class LevelTransformTest : public CLevelTest
{
};

LevelPtr MakeSource()
{
    LevelPtr source = MakeLevel(300, 200, 2, COLOR_MODE_GRAY);
    PaintLevel(source.get(), 0, [](int x, int y) { return (x + 7 * y) & 255; });
    PaintLevel(source.get(), 1, [](int x, int) { return x < 150 ? 10 : 20; });
    return source;
}

TEST_F(LevelTransformTest, TheIdentityReadsEverySourcePixelInPlace)
{
    LevelPtr source = MakeSource();
    for (int bilinear = 0; bilinear <= 1; ++bilinear)
    {
        SCOPED_TRACE(bilinear);
        LevelPtr level = MakeLevel(300, 200, 2, COLOR_MODE_GRAY);
        level->SetSourceLevel(source.get());
        level->SetTransform(CIntPoint(300, 200), CMatrix2x2(), bilinear);
        const std::int32_t* inverse = level->GetInverseTransform();
        EXPECT_EQ(inverse[0], 256);
        EXPECT_EQ(inverse[1], 0);
        EXPECT_EQ(inverse[2], 0);
        EXPECT_EQ(inverse[4], 256);
        EXPECT_EQ(inverse[5], 0);
        for (auto [x, y] :
             {std::pair{0, 0}, std::pair{299, 199}, std::pair{150, 100}, std::pair{129, 1}})
        {
            EXPECT_EQ(LevelPixel(level.get(), x, y, 0), (x + 7 * y) & 255) << x << "," << y;
            EXPECT_EQ(LevelPixel(level.get(), x, y, 1), x < 150 ? 10 : 20);
        }
        // The edge tiles' pixels beyond the source read 0 and have no coverage (bilinear
        // sampling repeats the edge pixel one pixel outward).
        EXPECT_EQ(LevelPixel(level.get(), 300, 5, 0), bilinear ? (299 + 35) & 255 : 0);
        EXPECT_EQ(LevelPixel(level.get(), 301, 5, 0), 0);
        EXPECT_EQ(LevelPixel(level.get(), 5, 201, 0), 0);
        ASSERT_TRUE(level->AllocCoverageGrid());
        CTile* coverage = level->GetCoverageTile(2, 1);
        ASSERT_NE(coverage, nullptr);
        EXPECT_EQ(level->GetCoverageTile(2, 1), coverage);
        ASSERT_TRUE(coverage->Lock());
        EXPECT_EQ(coverage->GetPixel(299 - 256, 199 - 128), 255);
        EXPECT_EQ(coverage->GetPixel(300 - 256, 199 - 128), 0);
        EXPECT_EQ(coverage->GetPixel(5, 200 - 128), 0);
        coverage->Unlock();
        level->FreeCoverageGrid();
    }
}

int SourceValue(int x, int y)
{
    return (x * 5 + y * 3) & 255;
}

// The transformed pixel as the sampling rules give it, from the level's own inverse.
int DirectSample(const std::int32_t* inv, int w, int h, int X, int Y, bool bilinear)
{
    std::int64_t sx =
        static_cast<std::int64_t>(inv[0]) * X + static_cast<std::int64_t>(inv[1]) * Y + inv[2];
    std::int64_t sy =
        static_cast<std::int64_t>(inv[3]) * X + static_cast<std::int64_t>(inv[4]) * Y + inv[5];
    if (!bilinear)
    {
        if (sx < 0 || sx >= w * 256LL || sy < 0 || sy >= h * 256LL)
            return 0;
        return SourceValue(static_cast<int>(sx >> 8), static_cast<int>(sy >> 8));
    }
    std::int64_t ix = sx >> 8, iy = sy >> 8;
    int fx = static_cast<int>(sx & 255), fy = static_cast<int>(sy & 255);
    int p[4];
    for (int q = 0; q < 4; ++q)
    {
        std::int64_t nx = ix + (q & 1), ny = iy + (q >> 1);
        if (nx == -1)
            nx = 0;
        else if (nx == w)
            nx = w - 1;
        if (ny == -1)
            ny = 0;
        else if (ny == h)
            ny = h - 1;
        p[q] = (nx >= 0 && nx < w && ny >= 0 && ny < h)
                   ? SourceValue(static_cast<int>(nx), static_cast<int>(ny))
                   : 0;
    }
    int top = p[0] + (((p[1] - p[0]) * fx) >> 8);
    int bottom = p[2] + (((p[3] - p[2]) * fx) >> 8);
    return (top + (((bottom - top) * fy) >> 8)) & 255;
}

TEST_F(LevelTransformTest, TransformedTilesAgreeWithADirectComputation)
{
    const int w = 300, h = 200;
    LevelPtr source = MakeLevel(w, h);
    PaintLevel(source.get(), 0, SourceValue);
    const double angle = 0.5;
    CMatrix2x2 m(1.3 * std::cos(angle), -1.3 * std::sin(angle), 0.8 * std::sin(angle),
                 0.8 * std::cos(angle));
    for (int bilinear = 0; bilinear <= 1; ++bilinear)
    {
        SCOPED_TRACE(bilinear);
        CIntPoint extent = CMatrix2x2::TransformedExtent(m, CIntPoint(w, h));
        LevelPtr level = MakeLevel(extent.x, extent.y);
        level->SetSourceLevel(source.get());
        level->SetTransform(CIntPoint(w, h), m, bilinear);

        // The inverse in 24.8, with the offset that puts pixel (0, 0) at the minimum corner of
        // the quad over the outer pixel centres.
        CMatrix2x2 inv = CMatrix2x2::Inverse(m);
        const double cxm = (w - 1) / 2.0, cym = (h - 1) / 2.0;
        double minX = 1e9, minY = 1e9;
        for (auto [cx, cy] : {std::pair{0.0, 0.0}, std::pair{w - 1.0, 0.0}, std::pair{0.0, h - 1.0},
                              std::pair{w - 1.0, h - 1.0}})
        {
            double qx = m.a11 * (cx - cxm) + m.a12 * (cy - cym);
            double qy = m.a21 * (cx - cxm) + m.a22 * (cy - cym);
            minX = std::min(minX, qx);
            minY = std::min(minY, qy);
        }
        double tx = cxm + inv.a11 * minX + inv.a12 * minY;
        double ty = cym + inv.a21 * minX + inv.a22 * minY;
        const std::int32_t* fixed = level->GetInverseTransform();
        EXPECT_EQ(fixed[0], static_cast<std::int32_t>(std::trunc(inv.a11 * 256)));
        EXPECT_EQ(fixed[1], static_cast<std::int32_t>(std::trunc(inv.a12 * 256)));
        EXPECT_EQ(fixed[2], static_cast<std::int32_t>(std::trunc(tx * 256)));
        EXPECT_EQ(fixed[3], static_cast<std::int32_t>(std::trunc(inv.a21 * 256)));
        EXPECT_EQ(fixed[4], static_cast<std::int32_t>(std::trunc(inv.a22 * 256)));
        EXPECT_EQ(fixed[5], static_cast<std::int32_t>(std::trunc(ty * 256)));

        int mismatches = 0;
        for (int Y = 0; Y < level->GetTileRows() * 128; Y += 3)
            for (int X = 0; X < level->GetTileColumns() * 128; X += 3)
                if (LevelPixel(level.get(), X, Y) != DirectSample(fixed, w, h, X, Y, bilinear))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(LevelTransformTest, HalfAPixelOutsideRepeatsTheEdgeAndHalvesTheCoverage)
{
    LevelPtr source = MakeLevel(128, 128);
    PaintLevel(source.get(), 0, SourceValue);
    // A shear x' = x + y / 2: pixel (0, 1) samples the source at sx = -0.5 pixel.
    CMatrix2x2 shear(1, 0.5, 0, 1);
    LevelPtr level = MakeLevel(200, 128);
    level->SetSourceLevel(source.get());
    level->SetTransform(CIntPoint(128, 128), shear, 1);
    const std::int32_t* inverse = level->GetInverseTransform();
    EXPECT_EQ(inverse[1], -128);
    EXPECT_EQ(inverse[2], 0);
    EXPECT_EQ(inverse[1] * 1 + inverse[2], -128);
    EXPECT_EQ(LevelPixel(level.get(), 0, 1), SourceValue(0, 1)); // ix = -1 became 0 twice
    ASSERT_TRUE(level->AllocCoverageGrid());
    CTile* coverage = level->GetCoverageTile(0, 0);
    ASSERT_NE(coverage, nullptr);
    ASSERT_TRUE(coverage->Lock());
    EXPECT_EQ(coverage->GetPixel(0, 1), 127); // 255 x 128 >> 8 between outside and inside
    EXPECT_EQ(coverage->GetPixel(0, 0), 255);
    EXPECT_EQ(coverage->GetPixel(10, 10), 255);
    coverage->Unlock();

    LevelPtr nearest = MakeLevel(200, 128);
    nearest->SetSourceLevel(source.get());
    nearest->SetTransform(CIntPoint(128, 128), shear, 0);
    EXPECT_EQ(LevelPixel(nearest.get(), 0, 1), 0);
    EXPECT_EQ(LevelPixel(nearest.get(), 1, 1), SourceValue(0, 1));
    ASSERT_TRUE(nearest->AllocCoverageGrid());
    coverage = nearest->GetCoverageTile(0, 0);
    ASSERT_TRUE(coverage->Lock());
    EXPECT_EQ(coverage->GetPixel(0, 1), 0);
    EXPECT_EQ(coverage->GetPixel(1, 1), 255);
    coverage->Unlock();
}

TEST_F(LevelTransformTest, NearestSamplingResamplesTheMaskAndNeverMixes)
{
    LevelPtr source = MakeSource();
    ASSERT_TRUE(source->GetTileStack(0, 0)->EnsureMaskPlane(99));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(source->GetTileStack(c, r)->EnsureMaskPlane(99));
    source->GetTileStack(0, 0)->SetChannelBit1(1, true);
    LevelPtr level = MakeLevel(400, 400, 2, COLOR_MODE_GRAY);
    level->SetSourceLevel(source.get());
    // Twice the size: every source pixel is repeated, never blended.
    level->SetTransform(CIntPoint(300, 200), CMatrix2x2(2, 0, 0, 2), 0);
    EXPECT_EQ(level->GetInverseTransform()[0], 128);
    CTileStateStack* stack = level->GetTileStack(1, 1);
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(stack->GetMaskPlane(), nullptr);
    EXPECT_TRUE(stack->TestChannelBit1(1));
    for (int y = 128; y < 140; ++y)
        for (int x = 128; x < 140; ++x)
        {
            int v = LevelPixel(level.get(), x, y, 0);
            EXPECT_EQ(v, (x / 2 + 7 * (y / 2)) & 255) << x << "," << y;
        }
    ASSERT_TRUE(stack->GetMaskPlane()->Lock());
    EXPECT_EQ(stack->GetMaskPlane()->GetPixel(5, 5), 99);
    stack->GetMaskPlane()->Unlock();
}

TEST_F(LevelTransformTest, CoverageFoldsIntoTheTransparency)
{
    LevelPtr source = MakeLevel(100, 100, 1, COLOR_MODE_GRAY);
    PaintLevel(source.get(), 0, [](int, int) { return 50; });
    LevelPtr level = MakeLevel(200, 100, 2, COLOR_MODE_GRAY);
    level->SetSourceLevel(source.get());
    level->SetTransform(CIntPoint(100, 100), CMatrix2x2(), 0);
    ASSERT_TRUE(level->AllocCoverageGrid());
    EXPECT_EQ(level->ApplyCoverageTiles(), 0); // coverage tiles not made yet
    // One tile with a coverage channel, one without.
    level->GetTileStack(0, 0)->SetChannelBit0(1, true);
    ASSERT_TRUE(level->GetTileStack(0, 0)->FillPlane(1, 200));
    CTile* alpha = nullptr;
    ASSERT_TRUE(level->GetTileAlpha(0, 0, &alpha, CIntRect(0, 0, 128, 128)));
    EXPECT_EQ(alpha, GetLevelWorkTile()); // coverage channel times coverage tile
    ASSERT_TRUE(level->GetTileAlpha(1, 0, &alpha, CIntRect(0, 0, 128, 128)));
    EXPECT_EQ(alpha, level->GetCoverageTile(1, 0));
    EXPECT_FALSE(level->IsTileOpaqueInRect(0, 0, CIntRect(0, 0, 128, 128)));
    ASSERT_TRUE(level->GetCoverageTile(0, 0));
    ASSERT_TRUE(level->ApplyCoverageTiles());
    EXPECT_FALSE(level->HasCoverageGrid());
    CTileStateStack* first = level->GetTileStack(0, 0);
    EXPECT_EQ(first->GetChannelCount(), 2);
    EXPECT_EQ(LevelPixel(level.get(), 5, 5, 1), 200);
    EXPECT_EQ(LevelPixel(level.get(), 100, 5, 1), 0); // outside the source: coverage 0
    CTileStateStack* second = level->GetTileStack(1, 0);
    EXPECT_EQ(second->GetChannelCount(), 3); // the coverage was added as a channel
    EXPECT_TRUE(second->TestChannelBit0(2));
    EXPECT_FALSE(second->TestChannelMask3(2));
    EXPECT_EQ(second->GetChannelFlag(2), 255);
}

TEST_F(LevelTransformTest, TransparencyAndOpacityOfPlainTiles)
{
    LevelPtr level = MakeLevel(10, 10, 3, COLOR_MODE_RGB);
    CTile* alpha = reinterpret_cast<CTile*>(1);
    ASSERT_TRUE(level->GetTileAlpha(0, 0, &alpha, CIntRect(0, 0, 128, 128)));
    EXPECT_EQ(alpha, nullptr);
    EXPECT_TRUE(level->IsTileOpaqueInRect(0, 0, CIntRect(0, 0, 10, 10)));
    CTileStateStack* stack = level->GetTileStack(0, 0);
    ASSERT_TRUE(stack->AddChannel());
    stack->SetChannelBit0(3, true);
    ASSERT_TRUE(stack->FillPlane(3, 255));
    ASSERT_TRUE(level->GetTileAlpha(0, 0, &alpha, CIntRect(0, 0, 128, 128)));
    EXPECT_EQ(alpha, stack->GetPlane(3));
    EXPECT_TRUE(level->IsTileOpaqueInRect(0, 0, CIntRect(0, 0, 10, 10)));
    ASSERT_TRUE(stack->GetPlane(3)->FillRect(254, CIntRect(5, 5, 6, 6)));
    EXPECT_FALSE(level->IsTileOpaqueInRect(0, 0, CIntRect(0, 0, 10, 10)));
    EXPECT_TRUE(level->IsTileOpaqueInRect(0, 0, CIntRect(0, 0, 5, 5)));
    // Two coverage channels multiply in the level work tile: 255 and 128 give 128.
    ASSERT_TRUE(stack->AddChannel());
    stack->SetChannelBit0(4, true);
    ASSERT_TRUE(stack->FillPlane(4, 128));
    ASSERT_TRUE(level->GetTileAlpha(0, 0, &alpha, CIntRect(0, 0, 128, 128)));
    EXPECT_EQ(alpha, GetLevelWorkTile());
    ASSERT_TRUE(alpha->Lock());
    EXPECT_EQ(alpha->GetPixel(0, 0), 128);
    alpha->Unlock();
    // A colour channel that is not shown makes the tile not opaque.
    stack->SetChannelBit3(1, false);
    EXPECT_FALSE(level->IsTileOpaqueInRect(0, 0, CIntRect(0, 0, 5, 5)));
}

} // namespace

namespace
{

// Flips and quarter turns by a matrix land every source pixel on a target pixel: nothing is
// lost at the edges and nothing is mixed.
TEST_F(LevelTransformTest, FlipsAndQuarterTurnsKeepEveryEdgePixel)
{
    struct Case
    {
        const char* what;
        CMatrix2x2 m;
        int w, h;
        // The source pixel that target pixel (X, Y) shows.
        std::pair<int, int> (*from)(int X, int Y, int w, int h);
    } cases[] = {
        {"horizontal flip 300 wide", CMatrix2x2(-1, 0, 0, 1), 300, 200,
         [](int X, int Y, int w, int) { return std::pair{w - 1 - X, Y}; }},
        {"vertical flip", CMatrix2x2(1, 0, 0, -1), 7, 5,
         [](int X, int Y, int, int h) { return std::pair{X, h - 1 - Y}; }},
        {"half turn", CMatrix2x2(-1, 0, 0, -1), 6, 9,
         [](int X, int Y, int w, int h) { return std::pair{w - 1 - X, h - 1 - Y}; }},
        {"clockwise quarter", CMatrix2x2(0, -1, 1, 0), 7, 5,
         [](int X, int Y, int, int h) { return std::pair{Y, h - 1 - X}; }},
        {"counter-clockwise quarter", CMatrix2x2(0, 1, -1, 0), 7, 5,
         [](int X, int Y, int w, int) { return std::pair{w - 1 - Y, X}; }},
    };
    for (const Case& c : cases)
    {
        LevelPtr source = MakeLevel(c.w, c.h);
        PaintLevel(source.get(), 0, SourceValue);
        const CIntPoint extent = CMatrix2x2::TransformedExtent(c.m, CIntPoint(c.w, c.h));
        for (int bilinear = 0; bilinear <= 1; ++bilinear)
        {
            SCOPED_TRACE(std::string(c.what) + (bilinear ? " bilinear" : " nearest"));
            LevelPtr level = MakeLevel(extent.x, extent.y);
            level->SetSourceLevel(source.get());
            level->SetTransform(CIntPoint(c.w, c.h), c.m, bilinear);
            int wrong = 0;
            for (int Y = 0; Y < extent.y; ++Y)
                for (int X = 0; X < extent.x; ++X)
                {
                    const auto [sx, sy] = c.from(X, Y, c.w, c.h);
                    if (LevelPixel(level.get(), X, Y) != SourceValue(sx, sy))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0);
            if (c.w == 300)
            {
                EXPECT_EQ(LevelPixel(level.get(), 0, 10), SourceValue(299, 10));
                EXPECT_EQ(LevelPixel(level.get(), 299, 10), SourceValue(0, 10));
            }
        }
    }
}

} // namespace
