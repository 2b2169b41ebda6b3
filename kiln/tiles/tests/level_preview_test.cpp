#include "level_test_support.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/settings.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/resources/string_ids.h"

#include <cmath>
#include <cstring>

namespace
{

class LevelPreviewTest : public CLevelTest
{
protected:
    void SetUp() override
    {
        CLevelTest::SetUp();
        ASSERT_TRUE(InitLevelGlobals());
    }
    void TearDown() override
    {
        ReleaseLevelGlobals();
        CLevelTest::TearDown();
    }
};

std::vector<int> BitmapPixel(CRgbaBitmap* bitmap, int x, int y)
{
    EXPECT_TRUE(bitmap->Lock());
    const std::uint8_t* p = bitmap->PixelAddress(CIntPoint(x, y));
    std::vector<int> v = {p[2], p[1], p[0], p[3]}; // red, green, blue, alpha
    bitmap->Unlock();
    return v;
}

TEST_F(LevelPreviewTest, APreviewFitsTheLevelAndCentresIt)
{
    LevelPtr level = MakeLevel(256, 128, 3, COLOR_MODE_RGB);
    PaintLevel(level.get(), 0, [](int x, int) { return x; });
    PaintLevel(level.get(), 1, [](int, int y) { return y; });
    PaintLevel(level.get(), 2, [](int, int) { return 7; });
    CRgbaBitmap bitmap(64, 64);
    ASSERT_TRUE(bitmap.IsValid());
    ASSERT_TRUE(level->RenderToBitmap(&bitmap, nullptr));
    // sx = 4, sy = 2: scale 4, drawn 64 x 32 at a vertical offset of 16, a step of 4 pixels.
    EXPECT_EQ(BitmapPixel(&bitmap, 10, 15), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(BitmapPixel(&bitmap, 10, 16), (std::vector<int>{40, 0, 7, 255}));
    EXPECT_EQ(BitmapPixel(&bitmap, 63, 47), (std::vector<int>{252, 124, 7, 255}));
    EXPECT_EQ(BitmapPixel(&bitmap, 10, 48), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(LevelPreviewTest, TheCoverageChannelLaysTheColourOverWhite)
{
    LevelPtr level = MakeLevel(2, 1, 4, COLOR_MODE_RGB);
    std::uint8_t rgb[2][3] = {{200, 100, 50}, {200, 100, 50}};
    for (int c = 0; c < 3; ++c)
    {
        std::uint8_t row[2] = {rgb[0][c], rgb[1][c]};
        ASSERT_TRUE(level->PutRow(0, c, row));
    }
    std::uint8_t alpha[2] = {0, 255};
    ASSERT_TRUE(level->PutRow(0, 3, alpha));
    level->GetTileStack(0, 0)->SetChannelBit0(3, true);
    CRgbaBitmap bitmap(2, 1);
    ASSERT_TRUE(level->RenderToBitmap(&bitmap, nullptr));
    EXPECT_EQ(BitmapPixel(&bitmap, 0, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(BitmapPixel(&bitmap, 1, 0), (std::vector<int>{200, 100, 50, 255}));
}

TEST_F(LevelPreviewTest, EveryModeShowsThroughItsOwnColours)
{
    CColorTable table;
    table.Clear();
    table.SetEntry(3, 9, 8, 7);
    struct Case
    {
        int mode;
        int channels;
        std::uint8_t value;
        const CColorTable* table;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {COLOR_MODE_GRAY, 1, 90, nullptr, {90, 90, 90, 255}},
        {COLOR_MODE_INDEXED, 1, 3, &table, {9, 8, 7, 255}},
        {COLOR_MODE_INDEXED, 1, 3, nullptr, {255, 255, 255, 255}}, // no table: nothing drawn
        {COLOR_MODE_HLS, 3, 3, nullptr, {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        LevelPtr level = MakeLevel(4, 4, c.channels, c.mode);
        for (int k = 0; k < c.channels; ++k)
            ASSERT_TRUE(level->GetTileStack(0, 0)->FillPlane(k, c.value));
        CRgbaBitmap bitmap(4, 4);
        ASSERT_TRUE(level->RenderToBitmap(&bitmap, c.table));
        EXPECT_EQ(BitmapPixel(&bitmap, 2, 2), c.expected);
    }
}

// A thumbnail of three 64 x 64 planes, as the painting engine keeps it.
struct CFakeThumbnail
{
    std::uint8_t planes[3][64 * 64];
    int locks = 0;
};

TEST_F(LevelPreviewTest, ThumbnailsAreDrawnThroughThePaintingEnginesPicture)
{
    g_levelFakes.m_thumbnailClear = [](CThumbnail* t)
    {
        auto* f = reinterpret_cast<CFakeThumbnail*>(t);
        std::memset(f->planes, 255, sizeof(f->planes));
        return 1;
    };
    g_levelFakes.m_thumbnailLock = [](CThumbnail* t)
    {
        ++reinterpret_cast<CFakeThumbnail*>(t)->locks;
        return 1;
    };
    g_levelFakes.m_thumbnailUnlock = [](CThumbnail* t)
    { --reinterpret_cast<CFakeThumbnail*>(t)->locks; };
    g_levelFakes.m_thumbnailPlanePtr = [](CThumbnail* t, int x, int y, int plane)
    { return &reinterpret_cast<CFakeThumbnail*>(t)->planes[plane][y * 64 + x]; };
    LevelPtr level = MakeLevel(128, 256); // taller than wide
    PaintLevel(level.get(), 0, [](int, int y) { return y & 255; });
    CFakeThumbnail thumbnail;
    ASSERT_TRUE(level->RenderThumbnail(reinterpret_cast<CThumbnail*>(&thumbnail), nullptr, 64, 64));
    EXPECT_EQ(thumbnail.locks, 0);
    // Drawn 32 x 64 at a horizontal offset of 16.
    EXPECT_EQ(thumbnail.planes[0][10 * 64 + 15], 255);
    EXPECT_EQ(thumbnail.planes[1][10 * 64 + 16], 40);
    EXPECT_EQ(thumbnail.planes[2][10 * 64 + 48], 255);
    g_levelFakes.m_thumbnailLock = nullptr;
    EXPECT_EQ(level->RenderThumbnail(reinterpret_cast<CThumbnail*>(&thumbnail), nullptr, 64, 64),
              0);
}

TEST_F(LevelPreviewTest, BitmapsExchangeTheColourPlanesOfAnRgbLevel)
{
    LevelPtr level = MakeLevel(200, 130, 3, COLOR_MODE_RGB);
    PaintLevel(level.get(), 0, [](int x, int) { return x & 255; });
    PaintLevel(level.get(), 1, [](int, int y) { return y & 255; });
    PaintLevel(level.get(), 2, [](int x, int y) { return (x + y) & 255; });
    CRgbaBitmap bitmap(200, 130);
    ASSERT_TRUE(bitmap.Fill(1, 2, 3));
    ASSERT_TRUE(level->CopyToBitmap(&bitmap));
    EXPECT_EQ(BitmapPixel(&bitmap, 150, 129), (std::vector<int>{150, 129, (150 + 129) & 255, 255}));
    EXPECT_EQ(BitmapPixel(&bitmap, 0, 0), (std::vector<int>{0, 0, 0, 255})); // alpha untouched

    LevelPtr copy = MakeLevel(200, 130, 3, COLOR_MODE_RGB);
    ASSERT_TRUE(copy->CopyFromBitmap(&bitmap));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{199, 129}, std::pair{128, 64}})
    {
        EXPECT_EQ(LevelPixel(copy.get(), x, y, 0), x & 255);
        EXPECT_EQ(LevelPixel(copy.get(), x, y, 1), y & 255);
        EXPECT_EQ(LevelPixel(copy.get(), x, y, 2), (x + y) & 255);
    }
    CRgbaBitmap wrong(199, 130);
    EXPECT_EQ(level->CopyToBitmap(&wrong), 0);
    LevelPtr gray = MakeLevel(200, 130);
    EXPECT_EQ(gray->CopyToBitmap(&bitmap), 0);
}

TEST_F(LevelPreviewTest, ABitmapCopyFailsRatherThanLeaveATileOut)
{
    LevelPtr level = MakeLevel(256, 128, 3, COLOR_MODE_RGB);
    PaintLevel(level.get(), 0, [](int, int) { return 1; });
    CRgbaBitmap bitmap(256, 128);
    ASSERT_TRUE(bitmap.Fill(9, 9, 9));
    // Every block is held elsewhere: the second tile's planes cannot be locked.
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(level->GetTileStack(1, 0)->FillPlane(c, 5));
    std::vector<std::unique_ptr<CTile>> held;
    for (int i = GetTileBlocksLeft() + GetSpareTileBlockCount(); i > 0; --i)
    {
        held.emplace_back(new CTile);
        ASSERT_TRUE(held.back()->Lock());
    }
    EXPECT_EQ(level->CopyToBitmap(&bitmap), 0);
    EXPECT_EQ(level->CopyFromBitmap(&bitmap), 0);
    EXPECT_FALSE(bitmap.IsLocked());
    for (auto& tile : held)
        tile->Unlock();
    EXPECT_EQ(level->CopyToBitmap(&bitmap), 1);
}

TEST_F(LevelPreviewTest, HistogramsCountTheValidPixelsOfEveryTile)
{
    LevelPtr level = MakeLevel(130, 130, 1, COLOR_MODE_GRAY);
    PaintLevel(level.get(), 0, [](int x, int) { return x < 65 ? 10 : 20; });
    std::vector<long> channel(256, 0), luminance(256, 0);
    int cancelled = -1;
    static int steps = 0;
    steps = 0;
    ASSERT_TRUE(level->AccumulateHistogram(
        CIntRect(0, 0, 5, 5), channel.data(), 0, [](void*) { ++steps; }, nullptr, &cancelled));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(channel[10], 65 * 130);
    EXPECT_EQ(channel[20], 65 * 130);
    ASSERT_TRUE(level->AccumulateHistogram(level->GetTileGridRect(), luminance.data(), -1, nullptr,
                                           nullptr, &cancelled));
    EXPECT_EQ(luminance[10] + luminance[20], 16900);
    EXPECT_EQ(luminance, channel);
    EXPECT_EQ(level->AccumulateHistogram(level->GetTileGridRect(), luminance.data(), 3, nullptr,
                                         nullptr, &cancelled),
              0);
}

TEST_F(LevelPreviewTest, MaskBoundsUniteTheTilesAndStayInTheImage)
{
    LevelPtr level = MakeLevel(300, 300, 1, COLOR_MODE_GRAY);
    CIntRect bounds(1, 1, 1, 1);
    ASSERT_TRUE(level->GetEffectiveMaskBounds(&bounds));
    EXPECT_EQ(bounds, CIntRect(0, 0, 0, 0));
    ASSERT_TRUE(level->GetTileStack(0, 0)->EnsureMaskPlane(0));
    ASSERT_TRUE(level->GetTileStack(2, 2)->EnsureMaskPlane(255)); // a solid tile counts whole
    CTile* mask = level->GetTileStack(0, 0)->GetMaskPlane();
    ASSERT_TRUE(mask->Lock());
    mask->SetPixel(10, 20, 1);
    mask->MarkDirty();
    mask->Unlock();
    ASSERT_TRUE(level->GetEffectiveMaskBounds(&bounds));
    EXPECT_EQ(bounds, CIntRect(10, 20, 300, 300));

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(level->GetTileStack(c, r)->EnsureMaskPlane(0));
    level->SetTileStampAt(0, 0, 4);
    ASSERT_TRUE(level->GetMaskBoundsAtStamp(CIntRect(0, 0, 300, 300), &bounds, 4));
    EXPECT_EQ(bounds, CIntRect(10, 20, 11, 21));
    ASSERT_TRUE(level->GetMaskBoundsAtStamp(CIntRect(0, 0, 300, 300), &bounds, 0));
    EXPECT_EQ(bounds, CIntRect(256, 256, 300, 300));
    LevelPtr plain = MakeLevel(10, 10);
    EXPECT_EQ(plain->GetMaskBoundsAtStamp(CIntRect(0, 0, 10, 10), &bounds, 0), 0); // no mask plane

    static int updates = 0;
    updates = 0;
    CFakeLevelOwner owner;
    owner.m_updateTile = [](CFakeLevelOwner*, CIntPoint, int)
    {
        ++updates;
        return 1;
    };
    int channels = 0;
    int cancelled = -1;
    ASSERT_TRUE(
        level->GetMaskBoundsReplayed(&bounds, &channels, 0, nullptr, nullptr, &cancelled, &owner));
    EXPECT_EQ(updates, 9);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bounds, CIntRect(10, 20, 300, 300));
}

TEST_F(LevelPreviewTest, TheOutlineTraceSkipsFlatNeighbourhoods)
{
    LevelPtr level = MakeLevel(300, 300);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(level->GetTileStack(c, r)->EnsureMaskPlane(0));
    CPointBuffer points;
    ASSERT_TRUE(level->TraceMaskOutline(CIntRect(0, 0, 300, 300), &points));
    EXPECT_EQ(points.GetCount(), 0);
    // A solid 255 tile at the image's edge is traced along its inner edges.
    ASSERT_TRUE(level->GetTileStack(2, 0)->FillPlane(-1, 255));
    ASSERT_TRUE(level->TraceMaskOutline(CIntRect(0, 0, 300, 300), &points));
    // Tile (2, 0) has valid pixels 44 x 128; outside the image and beyond its valid pixels
    // the mask reads 0, so its whole border is outline.
    EXPECT_EQ(points.GetCount(), 2 * 44 + 2 * 128 - 4);
    // A single pixel in a zero neighbourhood gives one point with all four edges.
    points.Reset();
    ASSERT_TRUE(level->GetTileStack(2, 0)->FillPlane(-1, 0));
    CTile* mask = level->GetTileStack(1, 1)->GetMaskPlane();
    ASSERT_TRUE(mask->Lock());
    mask->SetPixel(7, 9, 255);
    mask->MarkDirty();
    mask->Unlock();
    ASSERT_TRUE(level->TraceMaskOutline(CIntRect(0, 0, 300, 300), &points));
    ASSERT_EQ(points.GetCount(), 1);
    points.Rewind();
    CIntPoint point;
    std::uint8_t flags = 0;
    points.Next(&point, &flags);
    EXPECT_EQ(point, CIntPoint(128 + 7, 128 + 9));
    EXPECT_EQ(flags, 15);
}

int g_styleCalls = 0;
CIntRect g_styleRect;

TEST_F(LevelPreviewTest, BrushStylesRunOnlyWhereTheStrokeLeftCoverage)
{
    LevelPtr level = MakeLevel(300, 100, 1, COLOR_MODE_GRAY, 3);
    g_styleCalls = 0;
    for (int style = 0; style <= 6; ++style)
        g_levelFakes.m_styleKernels[style] = [](CTileChannelSet* current, CTileChannelSet* previous,
                                                const CIntRect& rect, const int* parameters)
        {
            ++g_styleCalls;
            g_styleRect = rect;
            EXPECT_NE(current, previous);
            EXPECT_EQ(parameters[0], 11);
            return 1;
        };
    CTileStateStack* stack = level->GetTileStack(1, 0);
    ASSERT_TRUE(stack->PushShared());
    // The stroke's first step made the previous state real before its dabs laid the coverage.
    ASSERT_TRUE(level->SavePreviousStateAt(1, 0));
    ASSERT_TRUE(stack->GetState(0)->EnsureCoveragePlane());
    ASSERT_TRUE(stack->GetState(0)->GetCoveragePlane()->FillRect(9, CIntRect(0, 0, 4, 4)));
    int parameters[4] = {11, 0, 0, 0};
    ASSERT_TRUE(level->ApplyShadingStyle(CIntRect(100, 10, 200, 20), parameters));
    EXPECT_EQ(g_styleCalls, 1); // tile 0 has no coverage
    EXPECT_EQ(g_styleRect, CIntRect(0, 10, 72, 20));
    EXPECT_NE(stack->GetEntry(1), nullptr);
    for (auto run : {&CTiledImage::ApplySpongeStyle, &CTiledImage::ApplyContrastStyle})
        ASSERT_TRUE((level.get()->*run)(CIntRect(0, 0, 300, 100), parameters));
    ASSERT_TRUE(level->ApplyFastStyle(CIntRect(0, 0, 300, 100), parameters));
    ASSERT_TRUE(level->ApplyYiqStyle(CIntRect(0, 0, 300, 100), parameters));
    ASSERT_TRUE(level->ApplyNoiseStyle(CIntRect(0, 0, 300, 100), parameters, 1));
    EXPECT_EQ(g_styleCalls, 6);
    g_levelFakes.m_styleKernels[4] = nullptr;
    EXPECT_EQ(level->ApplyNoiseStyle(CIntRect(0, 0, 300, 100), parameters, 0), 0);
}

TEST_F(LevelPreviewTest, GammaTablesAndThePrimaryPreference)
{
    BuildGammaTables(1.0, 2.0, 0.5);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(GetGammaTables()[0][i], i);
    EXPECT_EQ(GetGammaTables()[1][64], 127);
    EXPECT_EQ(GetGammaTables()[1][255], 255);
    EXPECT_EQ(GetGammaTables()[2][128], static_cast<int>(std::pow(128 / 255.0, 2.0) * 255.0));
    double r, g, b;
    GetDisplayGammas(&r, &g, &b);
    EXPECT_EQ(g, 2.0);
    BuildGammaTables(0.0, -1.0, std::nan(""));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(GetGammaTables()[c][100], 100); // no usable gamma: no change
    SetGammaEnabled(5);
    EXPECT_EQ(IsGammaEnabled(), 1);
    SetGammaEnabled(0);

    SetGrayPrimary(0);
    ReleaseLevelGlobals();
    EXPECT_EQ(GetBlankTile(), nullptr);
    ASSERT_TRUE(InitLevelGlobals());
    EXPECT_EQ(GetGrayPrimary(), 0); // written at release, read at start
    ASSERT_NE(GetBlankTile(), nullptr);
    EXPECT_EQ(GetBlankTile()->GetLockCount(), 1);
    EXPECT_EQ(GetBlankTile()->GetPixel(5, 5), 0);
    ASSERT_NE(GetLevelPaddedTile(), nullptr);
    EXPECT_EQ(GetLevelPaddedTile()->GetBorder(), 1);
    SetGrayPrimary(1);
}

} // namespace
