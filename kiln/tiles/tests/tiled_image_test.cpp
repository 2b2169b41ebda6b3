#include "level_test_support.h"

#include "kiln/foundation/bit_matrix.h"
#include "kiln/foundation/file_layer.h"

namespace
{

class TiledImageTest : public CLevelTest
{
};

TEST_F(TiledImageTest, GridGeometryFollowsThePixelSize)
{
    struct Case
    {
        int w, h, columns, rows;
    };
    const Case cases[] = {
        {1, 1, 1, 1}, {128, 128, 1, 1}, {129, 1, 2, 1}, {300, 200, 3, 2}, {20000, 20000, 157, 157}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.w);
        LevelPtr level = MakeLevel(c.w, c.h);
        EXPECT_EQ(level->GetTileGridSize(), CIntPoint(c.columns, c.rows));
        EXPECT_EQ(level->GetTileCount(), static_cast<long>(c.columns) * c.rows);
        EXPECT_EQ(level->CountPresentTiles(), 0);
        EXPECT_EQ(TileGridSizeFor(CIntPoint(c.w, c.h)), CIntPoint(c.columns, c.rows));
    }
    LevelPtr empty(new CTiledImage(0, 5, 1, COLOR_MODE_GRAY, CColor(), 1));
    EXPECT_FALSE(empty->IsValid());
    EXPECT_EQ(empty->GetTileStack(0, 0), nullptr);
}

TEST_F(TiledImageTest, TileRangesAndValidRectangles)
{
    LevelPtr level = MakeLevel(200, 300);
    struct Case
    {
        CIntRect rect;
        CIntRect range;
    };
    const Case cases[] = {
        {CIntRect(0, 0, 128, 128), CIntRect(0, 0, 0, 0)},
        {CIntRect(-10, -10, 5, 5), CIntRect(0, 0, 0, 0)},
        {CIntRect(0, 0, 200, 300), CIntRect(0, 0, 1, 2)},
        {CIntRect(127, 129, 129, 257), CIntRect(0, 1, 1, 2)},
        {CIntRect(-500, -500, 5000, 5000), CIntRect(0, 0, 1, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level->TileRangeOfRect(c.rect), c.range);
    // Wholly outside: a range over which no loop runs.
    CIntRect outside = level->TileRangeOfRect(CIntRect(1000, 1000, 1100, 1100));
    EXPECT_GT(outside.left, outside.right);
    EXPECT_EQ(level->GetTileValidRectAt(1, 0), CIntRect(0, 0, 72, 128));
    EXPECT_EQ(level->GetTileValidRectAt(1, 2), CIntRect(0, 0, 72, 44));
    EXPECT_EQ(level->GetTileValidRectAt(0, 0), CIntRect(0, 0, 128, 128));
    EXPECT_EQ(CTiledImage::TileRangeToPixelRect(CIntRect(1, 0, 1, 2)), CIntRect(128, 0, 256, 384));
    EXPECT_EQ(CTiledImage::TileOfPixel(CIntPoint(-1, 130)), CIntPoint(-1, 1));
    EXPECT_EQ(CTiledImage::PixelOffsetInTile(CIntPoint(-1, 130)), CIntPoint(127, 2));
    EXPECT_TRUE(level->ContainsPixel(CIntPoint(199, 299)));
    EXPECT_FALSE(level->ContainsPixel(CIntPoint(200, 0)));
    EXPECT_FALSE(level->IsTileInGrid(2, 0));
    EXPECT_EQ(level->GetTileStack(2, 0), nullptr);
    EXPECT_EQ(level->GetTileStack(-1, 0), nullptr);
}

TEST_F(TiledImageTest, PixelAndTileCoordinates)
{
    LevelPtr level = MakeLevel(300, 200);
    EXPECT_EQ(level->GetPixelSize(), CIntPoint(300, 200));
    EXPECT_EQ(level->GetPixelRect(), CIntRect(0, 0, 300, 200));
    EXPECT_EQ(level->GetSourcePixelSize(), CIntPoint(300, 200));
    struct Case
    {
        int v, tile;
    };
    const Case cases[] = {{0, 0},   {127, 0}, {128, 1},   {255, 1},
                          {256, 2}, {-1, -1}, {-128, -1}, {-129, -2}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CTiledImage::TileColumnOf(c.v), c.tile) << c.v;
        EXPECT_EQ(CTiledImage::TileRowOf(c.v), c.tile) << c.v;
    }
    EXPECT_EQ(CTiledImage::TileOrigin(CIntPoint(2, 1)), CIntPoint(256, 128));
    EXPECT_EQ(CTiledImage::GetTilePixelRect(CIntPoint(2, 1)), CIntRect(256, 128, 384, 256));
}

TEST_F(TiledImageTest, PositionsHoldStacksAndTheirPlanes)
{
    LevelPtr level = MakeLevel(300, 200, 3, COLOR_MODE_RGB);
    const CIntPoint at(1, 1);
    EXPECT_FALSE(level->HasTileAt(at));
    // A tile made for a reduction takes the channel count and mode it is asked for.
    CTileStateStack* made = level->GetOrCreateTile(1, 1, 1, COLOR_MODE_GRAY);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(level->HasTileAt(at));
    EXPECT_TRUE(level->HasTile(1, 1));
    EXPECT_EQ(made->GetState(0)->GetChannelCount(), 1);
    EXPECT_EQ(made->GetState(0)->GetColorMode(), COLOR_MODE_GRAY);
    EXPECT_EQ(level->GetOrCreateTile(1, 1, 3, COLOR_MODE_RGB), made);
    EXPECT_EQ(level->GetTileChannelCount(at, 0), 1);

    // Every current plane, or 0 when one is missing.
    CTileStateStack* stack = level->GetTileStackAt(CIntPoint(0, 0));
    ASSERT_NE(stack, nullptr);
    CTile* planes[MAX_TILE_CHANNELS] = {};
    ASSERT_TRUE(stack->EnsurePlane(0));
    ASSERT_TRUE(stack->EnsurePlane(1));
    stack->GetState(0)->SetPlane(2, nullptr);
    EXPECT_EQ(level->GetTilePlanes(planes, CIntPoint(0, 0)), 0);
    ASSERT_TRUE(stack->EnsurePlane(2));
    ASSERT_EQ(level->GetTilePlanes(planes, CIntPoint(0, 0)), 1);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(planes[c], stack->GetPlane(c, 0)) << c;
        EXPECT_EQ(level->GetTilePlane(CIntPoint(0, 0), c, 0), planes[c]) << c;
        EXPECT_EQ(level->GetTilePlaneAt(0, 0, c, 0), planes[c]) << c;
    }
    EXPECT_EQ(level->GetTilePlaneAt(2, 1, 0, 0), nullptr) << "an empty position";

    // A stored stack changes owner; the old one is the caller's.
    CTileStateStack* replacement = new CTileStateStack(3, COLOR_MODE_RGB, 1);
    level->SetTileStackAt(at, replacement);
    EXPECT_EQ(level->GetTileStackAt(at), replacement);
    delete made;
}

TEST_F(TiledImageTest, ANewTileReadsZerosOrTheFillColour)
{
    LevelPtr level = MakeLevel(300, 200, 4, COLOR_MODE_RGB);
    CTileStateStack* stack = level->GetTileStack(1, 1);
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(level->HasTile(1, 1));
    EXPECT_EQ(level->GetTileStack(1, 1), stack);
    EXPECT_EQ(stack->GetChannelCount(), 4);
    EXPECT_EQ(LevelPixel(level.get(), 200, 150, 2), 0);

    LevelPtr filled(new CTiledImage(300, 200, 4, COLOR_MODE_RGB, CColor(200, 100, 50, 0), 2));
    filled->SetFillNewTiles(1);
    EXPECT_EQ(filled->GetTileStack(0, 0), nullptr); // no fill routine yet: the tile is not made
    EXPECT_FALSE(filled->HasTile(0, 0));
    g_levelFakes.m_fillTileWithColor = FakeFillTileWithColor;
    ASSERT_NE(filled->GetTileStack(0, 0), nullptr);
    EXPECT_EQ(LevelPixel(filled.get(), 5, 5, 0), 200);
    EXPECT_EQ(LevelPixel(filled.get(), 5, 5, 1), 100);
    EXPECT_EQ(LevelPixel(filled.get(), 5, 5, 2), 50);
    EXPECT_EQ(LevelPixel(filled.get(), 5, 5, 3), (30 * 200 + 59 * 100 + 11 * 50) / 100);
}

int g_rasterCalls = 0;

TEST_F(TiledImageTest, TextTilesTakeTheTextColourAndACoverageChannel)
{
    g_rasterCalls = 0;
    g_levelFakes.m_getTextBlockColor = [](CTextBlock*, CColor* color)
    { *color = CColor(9, 8, 7, 0); };
    g_levelFakes.m_rasterizeTextTile =
        [](CTile* plane, int column, int, int levelIndex, CTextBlock*)
    {
        if (++g_rasterCalls == 1)
            return 0; // the first attempt fails
        EXPECT_EQ(levelIndex, 2);
        return plane->FillRect(static_cast<std::uint8_t>(column + 1), CIntRect(0, 0, 4, 4));
    };
    LevelPtr level = MakeLevel(200, 100, 4, COLOR_MODE_RGB);
    CTextBlock* block = reinterpret_cast<CTextBlock*>(0x40);
    level->SetTextBlock(block, 2);
    EXPECT_EQ(level->GetTileStack(1, 0), nullptr);
    EXPECT_FALSE(level->HasTile(1, 0));
    CTileStateStack* stack = level->GetTileStack(1, 0);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(g_rasterCalls, 2);
    EXPECT_EQ(LevelPixel(level.get(), 130, 10, 0), 9);
    EXPECT_EQ(LevelPixel(level.get(), 130, 10, 2), 7);
    EXPECT_TRUE(stack->TestChannelBit0(3));
    EXPECT_EQ(LevelPixel(level.get(), 129, 1, 3), 2);
    EXPECT_EQ(LevelPixel(level.get(), 140, 1, 3), 0);

    // A text level needs a plane beyond the colour model's.
    LevelPtr narrow = MakeLevel(10, 10, 3, COLOR_MODE_RGB);
    narrow->SetTextBlock(block, 0);
    EXPECT_EQ(narrow->GetTileStack(0, 0), nullptr);
}

TEST_F(TiledImageTest, StampsRewindAndTheMostAdvancedTile)
{
    LevelPtr level = MakeLevel(300, 300);
    EXPECT_EQ(level->GetMostAdvancedTile(), level->GetTileStack(0, 0));
    level->SetTileStampAt(1, 0, 5);
    level->SetTileStampAt(2, 2, 2);
    level->SetTileStampAt(0, 1, 5);
    EXPECT_EQ(level->GetMostAdvancedTile(), level->GetTileStack(1, 0));
    EXPECT_EQ(level->GetLowestStamp(), 0);
    level->RewindTiles(3);
    EXPECT_EQ(level->GetTileStampAt(1, 0), 3);
    EXPECT_EQ(level->GetTileStampAt(2, 2), 2);
    CIntPoint tile;
    int stamp = 0;
    EXPECT_EQ(level->FindMostAdvancedTile(&tile, &stamp), level->GetTileStack(1, 0));
    EXPECT_EQ(tile, CIntPoint(1, 0));
    EXPECT_EQ(stamp, 3);

    level->SetTileStampAndState(1, 0, 7);
    EXPECT_EQ(level->GetTileStack(1, 0)->GetCurrentStamp(), 7);
    level->SetTileStamp(CIntPoint(2, 1), 4);
    ASSERT_TRUE(level->SyncTileStateStamp(CIntPoint(2, 1)));
    EXPECT_EQ(level->GetTileStack(2, 1)->GetCurrentStamp(), 4);
    level->CopyStampsToDryRun();
    EXPECT_EQ(level->GetDryRunStamp(CIntPoint(1, 0)), 7);
    level->ClearDryRunStamps();
    EXPECT_EQ(level->GetDryRunStamp(CIntPoint(1, 0)), 0);
    level->ClearStamps();
    EXPECT_EQ(level->GetTileStampAt(1, 0), 0);
    EXPECT_EQ(level->GetTileStack(1, 0)->GetCurrentStamp(), 0);

    LevelPtr empty = MakeLevel(300, 300);
    EXPECT_EQ(empty->FindMostAdvancedTile(&tile, &stamp), nullptr);
    EXPECT_EQ(stamp, -1);
}

TEST_F(TiledImageTest, RequiredTilesGrowToTheDryRunsStamps)
{
    LevelPtr level = MakeLevel(128 * 6, 128 * 6);
    level->ClearDryRunStamps();
    level->SetDryRunStamp(CIntPoint(1, 0), 1);
    level->SetDryRunStamp(CIntPoint(5, 4), 1);
    level->ComputeRequiredTiles(CIntRect(2, 2, 3, 3));
    EXPECT_EQ(level->GetRequiredTiles(), CIntRect(1, 0, 5, 4));
    level->ClearDryRunStamps();
    level->ComputeRequiredTiles(CIntRect(2, 2, 3, 3));
    EXPECT_EQ(level->GetRequiredTiles(), CIntRect(2, 2, 3, 3));
}

TEST_F(TiledImageTest, StateCopiesAroundAnOperation)
{
    LevelPtr level = MakeLevel(10, 10, 1, COLOR_MODE_GRAY, 3);
    CIntPoint tile(0, 0);
    EXPECT_EQ(level->KeepStateCopy(tile), 0); // no tile yet
    CTileStateStack* stack = level->GetTileStack(0, 0);
    ASSERT_TRUE(stack->PushShared());
    ASSERT_TRUE(level->SavePreviousState(tile));
    EXPECT_NE(stack->GetEntry(1), nullptr);
    level->SetTileStamp(tile, 6);
    ASSERT_TRUE(level->KeepStateCopy(tile));
    EXPECT_EQ(stack->GetSpareStamp(), 6);
    EXPECT_NE(stack->GetSpare(), nullptr);
    ASSERT_TRUE(level->MarkStateCopyCurrent(tile));
    EXPECT_EQ(stack->GetSpare(), nullptr);
    EXPECT_EQ(stack->GetSpareStamp(), 6);
    level->DropStateCopy(tile);
    EXPECT_EQ(stack->GetSpareStamp(), -1);
    ASSERT_TRUE(level->AllocateStatePlanes(tile));
    EXPECT_NE(stack->GetPlane(0), nullptr);
    ASSERT_TRUE(stack->GetState(0)->EnsureCoveragePlane());
    SetLevelPixel(level.get(), 1, 1, 0, 9);
    ASSERT_TRUE(stack->GetState(0)->GetCoveragePlane()->FillRect(5, CIntRect(0, 0, 3, 3)));
    level->ClearCoveragePlane(0, 0);
    EXPECT_TRUE(stack->GetState(0)->GetCoveragePlane()->IsSolidZero());
}

TEST_F(TiledImageTest, PlanesAsOfAHistoryPosition)
{
    LevelPtr level = MakeLevel(10, 10, 1, COLOR_MODE_GRAY, 3);
    CTileStateStack* stack = level->GetTileStack(0, 0);
    ASSERT_TRUE(stack->FillPlane(0, 1));
    level->SetTileStampAt(0, 0, 4);
    ASSERT_TRUE(stack->SaveSpare(2));
    ASSERT_TRUE(stack->FillPlane(0, 9));
    EXPECT_EQ(level->GetTilePlaneAtStamp(0, 0, 0, 4), stack->GetPlane(0));
    EXPECT_EQ(level->GetTilePlaneAtStamp(0, 0, 0, 2), stack->GetSparePlane(0));
    EXPECT_EQ(level->GetTilePlaneAtStamp(0, 0, 0, 2)->GetSolidValue(), 1);
    EXPECT_EQ(level->GetTilePlaneAtStamp(0, 0, 0, 3), nullptr);
    stack->ResetSpare(2);
    EXPECT_EQ(level->GetTilePlaneAtStamp(0, 0, 0, 2), stack->GetPlane(0));
    EXPECT_EQ(level->GetTileMaskAtStamp(0, 0, 4), nullptr);
}

TEST_F(TiledImageTest, ChangeMapsStartWithTheWholeTileAndKeepTheOriginPixel)
{
    LevelPtr level = MakeLevel(300, 200);
    ASSERT_TRUE(level->AllocChangeMaps());
    ASSERT_NE(level->GetChangeMap(), nullptr);
    EXPECT_EQ(level->GetChangeMap()->GetWidth(), 3);
    EXPECT_EQ(level->GetChangeMap()->GetHeight(), 2);
    EXPECT_EQ(level->GetChangeRectRow(1)[2], 0x00007F7Fu);
    EXPECT_EQ(level->GetCompositeChangeRectRow(0)[0], 0x00007F7Fu);
    // A one-pixel change at a tile's origin is a change, not the empty word.
    std::uint32_t word = CIntRect::PackTileRect(CIntRect(0, 0, 1, 1));
    EXPECT_NE(word, 0u);
    level->GetChangeRectRow(0)[0] = word;
    EXPECT_EQ(CIntRect::UnpackTileRect(level->GetChangeRectRow(0)[0]), CIntRect(0, 0, 1, 1));
    level->GetChangeMap()->SetBit(2, 1, 1);
    level->CopyChangeMap();
    EXPECT_EQ(level->GetSavedChangeMap()->GetBit(2, 1), 1);
    ASSERT_TRUE(level->AllocChangeMaps()); // again: fresh maps, nothing leaks
    EXPECT_EQ(level->GetChangeMap()->GetBit(2, 1), 0);
}

TEST_F(TiledImageTest, ReleaseAndSwap)
{
    LevelPtr a = MakeLevel(300, 200);
    LevelPtr b = MakeLevel(300, 200);
    LevelPtr other = MakeLevel(100, 100);
    SetLevelPixel(a.get(), 150, 150, 0, 7);
    a->SetTileStampAt(1, 1, 3);
    CTileStateStack* stack = a->GetTileStack(1, 1);
    EXPECT_EQ(a->SwapTiles(other.get()), 0);
    EXPECT_EQ(a->GetTileStack(1, 1), stack);
    ASSERT_TRUE(a->SwapTiles(b.get()));
    EXPECT_EQ(b->GetTileStack(1, 1), stack);
    EXPECT_FALSE(a->HasTile(1, 1));
    EXPECT_EQ(a->GetTileStampAt(1, 1), 3); // stamps stay
    b->GetTileStack(0, 0);
    b->ReleaseTileRow(1);
    EXPECT_FALSE(b->HasTile(1, 1));
    EXPECT_TRUE(b->HasTile(0, 0));
    b->ReleaseAllTiles();
    EXPECT_EQ(b->CountPresentTiles(), 0);
}

TEST_F(TiledImageTest, UntouchedPositionsHoldNoRecordsAndReleasedOnesGiveThemBack)
{
    long before = GetTileRecordBytes();
    LevelPtr level = MakeLevel(128 * 40, 128 * 40);
    // The grid's tables are records, inside the budget: a pointer and two stamps a position,
    // and nothing else for a position never touched.
    const long grid = GetTileRecordBytes() - before;
    EXPECT_GE(grid, 40L * 40 * 16);
    EXPECT_LE(grid, 40L * 40 * 16 + 3 * 41 * 64);
    before += grid;
    ASSERT_NE(level->GetTileStack(3, 4), nullptr);
    SetLevelPixel(level.get(), 130, 10, 0, 9);
    EXPECT_EQ(level->CountPresentTiles(), 2);
    long two = GetTileRecordBytes();
    EXPECT_GT(two, before);
    level->ReleaseTileRow(4);
    EXPECT_LT(GetTileRecordBytes(), two);
    EXPECT_GT(GetTileRecordBytes(), before);
    level->ReleaseAllTiles();
    EXPECT_EQ(GetTileRecordBytes(), before);
    level.reset();
    EXPECT_EQ(GetTileRecordBytes(), before - grid);
}

TEST_F(TiledImageTest, StatesPerTileChangeEveryStack)
{
    LevelPtr level = MakeLevel(300, 10, 1, COLOR_MODE_GRAY, 2);
    level->GetTileStack(0, 0);
    level->GetTileStack(2, 0);
    ASSERT_TRUE(level->SetStatesPerTile(5));
    EXPECT_EQ(level->GetTileStack(0, 0)->GetCapacity(), 5);
    EXPECT_EQ(level->GetTileStack(2, 0)->GetCapacity(), 5);
    EXPECT_EQ(level->GetTileStack(1, 0)->GetCapacity(), 5);
    EXPECT_EQ(level->GetStatesPerTile(), 5);
}

TEST_F(TiledImageTest, MaskQueriesOfTheMostAdvancedTile)
{
    LevelPtr level = MakeLevel(10, 10, 2, COLOR_MODE_GRAY);
    EXPECT_FALSE(level->HasMask());
    level->GetTileStack(0, 0)->SetChannelBit1(1, true);
    EXPECT_TRUE(level->HasMask());
    EXPECT_EQ(level->GetTileColorModeAt(0, 0, 0), COLOR_MODE_GRAY);
    LevelPtr fresh = MakeLevel(10, 10, 3, COLOR_MODE_RGB);
    EXPECT_EQ(fresh->GetTileChannelCount(CIntPoint(0, 0), 0), 3);
    EXPECT_FALSE(fresh->HasTile(0, 0));
    EXPECT_EQ(fresh->GetTileColorMode(CIntPoint(0, 0), 0), COLOR_MODE_RGB);
}

// An upstream object: one level, whose tiles it counts as brought up to date.
struct CFakeObject
{
    CTiledImage* level;
    int updates;
};

TEST_F(TiledImageTest, UpstreamTilesCopyTheShiftedPixelsOfTheOtherObject)
{
    LevelPtr source = MakeLevel(400, 400, 1, COLOR_MODE_GRAY);
    PaintLevel(source.get(), 0, [](int x, int y) { return (x + 3 * y) & 255; });
    ASSERT_TRUE(source->GetTileStack(1, 1)->EnsureMaskPlane(77));
    static int updates = 0;
    updates = 0;
    CTiledImage* sourceLevel = source.get();
    static CTiledImage* s_level = nullptr;
    s_level = sourceLevel;
    CFakeLevelOwner object;
    object.m_getLevel = [](const CFakeLevelOwner*, int) { return s_level; };
    object.m_updateTile = [](CFakeLevelOwner*, CIntPoint, int)
    {
        ++updates;
        return 1;
    };
    LevelPtr level = MakeLevel(100, 100, 1, COLOR_MODE_GRAY);
    // Offset (200, 90) at full size, level 0.
    level->SetUpstream(&object, 0, CIntPoint(200, 90));
    ASSERT_NE(level->GetTileStack(0, 0), nullptr);
    EXPECT_EQ(updates, 4); // the tile covers four upstream tiles
    for (auto [x, y] : {std::pair{0, 0}, std::pair{55, 37}, std::pair{99, 99}, std::pair{127, 127}})
        EXPECT_EQ(LevelPixel(level.get(), x, y), (200 + x + 3 * (90 + y)) & 255) << x << "," << y;
    ASSERT_NE(level->GetTileStack(0, 0)->GetMaskPlane(), nullptr);

    // A failed update leaves the position empty.
    LevelPtr again = MakeLevel(100, 100, 1, COLOR_MODE_GRAY);
    again->SetUpstream(&object, 0, CIntPoint(0, 0));
    object.m_updateTile = [](CFakeLevelOwner*, CIntPoint, int) { return 0; };
    EXPECT_EQ(again->GetTileStack(0, 0), nullptr);
    EXPECT_FALSE(again->HasTile(0, 0));
}

// The LRG channel record of the file formats, as the level reads it.
struct CFakeLrgRecord
{
    int count;
    int mode;
};

TEST_F(TiledImageTest, FileTilesAreOpenedInPlaceFromTheirRecords)
{
    LevelPtr written = MakeLevel(300, 10, 2, COLOR_MODE_GRAY);
    PaintLevel(written.get(), 0, [](int x, int) { return x & 255; });
    PaintLevel(written.get(), 1, [](int, int) { return 9; });
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, m_scratch.File("large").c_str(), OPEN_UPDATE));
    std::vector<long> offsets;
    for (int c = 0; c < 3; ++c)
    {
        long at = 0;
        ASSERT_TRUE(FileTell(file, &at));
        offsets.push_back(at);
        ASSERT_TRUE(written->GetState(c, 0, 0)->WritePlanes(file, 1));
    }
    CFakeLrgRecord record{2, COLOR_MODE_GRAY};
    g_levelFakes.m_lrgChannelCount = [](CLrgChannelRecord* r)
    { return reinterpret_cast<CFakeLrgRecord*>(r)->count; };
    g_levelFakes.m_lrgColorMode = [](CLrgChannelRecord* r)
    { return reinterpret_cast<CFakeLrgRecord*>(r)->mode; };
    static int applied = 0;
    applied = 0;
    g_levelFakes.m_applyLrgChannelRecord = [](CLrgChannelRecord*, CTileChannelSet* set)
    {
        ++applied;
        set->SetChannelBit1(1, true);
    };
    LevelPtr opened = MakeLevel(300, 10, 2, COLOR_MODE_GRAY);
    EXPECT_EQ(opened->GetTileStack(0, 0)->GetChannelCount(), 2); // no file yet: a new tile
    opened->ReleaseAllTiles();
    ASSERT_TRUE(opened->AllocFileTileTable());
    for (int c = 0; c < 3; ++c)
        opened->GetFileTileRow(0)[c] = static_cast<std::int32_t>(offsets[c]);
    opened->SetFile(file);
    EXPECT_EQ(opened->GetTileStack(2, 0), nullptr); // no channel record yet
    opened->SetLrgChannelRecord(reinterpret_cast<CLrgChannelRecord*>(&record));
    CTileStateStack* stack = opened->GetTileStack(2, 0);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(stack->TestChannelBit1(1));
    EXPECT_TRUE(stack->GetPlane(0)->IsFileBacked());
    EXPECT_EQ(LevelPixel(opened.get(), 299, 3, 0), 299 & 255);
    EXPECT_EQ(LevelPixel(opened.get(), 299, 3, 1), 9);
    // Every tile is written when the level is stored, each loaded from the file.
    int out = NO_FILE;
    ASSERT_TRUE(FileOpen(&out, m_scratch.File("direct").c_str(), OPEN_UPDATE));
    int cancelled = 1;
    ASSERT_TRUE(opened->WriteTiles(out, &cancelled));
    EXPECT_EQ(cancelled, 0);
    FileClose(out);
    // A record offset past the data fails the tile.
    opened->ReleaseTileRow(0);
    opened->GetFileTileRow(0)[1] = 1 << 30;
    EXPECT_EQ(opened->GetTileStack(1, 0), nullptr);
    EXPECT_FALSE(opened->HasTile(1, 0));
    FileClose(file);
}

TEST_F(TiledImageTest, TheDocumentStreamHoldsOneChannelSetPerPosition)
{
    LevelPtr level = MakeLevel(300, 200, 2, COLOR_MODE_GRAY);
    PaintLevel(level.get(), 0, [](int x, int y) { return (x ^ y) & 255; });
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, m_scratch.File("tiles").c_str(), OPEN_UPDATE));
    int cancelled = -1;
    ASSERT_TRUE(level->WriteTiles(file, &cancelled));
    EXPECT_EQ(cancelled, 0);
    long end = 0;
    ASSERT_TRUE(FileTell(file, &end));
    ASSERT_TRUE(FileSeek(file, 0, SEEK_FROM_START));
    LevelPtr back = MakeLevel(300, 200, 2, COLOR_MODE_GRAY, 3);
    ASSERT_TRUE(back->ReadTiles(file, &cancelled));
    EXPECT_EQ(back->CountPresentTiles(), 6);
    EXPECT_EQ(back->GetTileStack(2, 1)->GetCapacity(), 3);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{299, 199}, std::pair{130, 77}})
        EXPECT_EQ(LevelPixel(back.get(), x, y), (x ^ y) & 255);

    // A stream cut short fails at the first position it cannot read.
    FileClose(file);
    std::filesystem::resize_file(m_scratch.File("tiles"), static_cast<std::uintmax_t>(end / 2));
    ASSERT_TRUE(FileOpen(&file, m_scratch.File("tiles").c_str(), OPEN_READ));
    LevelPtr cut = MakeLevel(300, 200, 2, COLOR_MODE_GRAY);
    EXPECT_EQ(cut->ReadTiles(file, &cancelled), 0);
    FileClose(file);
}

} // namespace
