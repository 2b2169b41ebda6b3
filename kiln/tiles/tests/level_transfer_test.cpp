#include "level_test_support.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/worker_pool.h"

#include <cstring>

namespace
{

class LevelTransferTest : public CLevelTest
{
};

TEST_F(LevelTransferTest, RowsCrossTileColumnsPieceByPiece)
{
    LevelPtr level = MakeLevel(130, 3);
    std::vector<std::uint8_t> row(130);
    for (int x = 0; x < 130; ++x)
        row[x] = static_cast<std::uint8_t>(x + 1);
    ASSERT_TRUE(level->PutRow(1, 0, row.data()));
    EXPECT_EQ(LevelPixel(level.get(), 127, 1), 128);
    EXPECT_EQ(LevelPixel(level.get(), 128, 1), 129);
    EXPECT_EQ(LevelPixel(level.get(), 129, 1), 130);
    EXPECT_EQ(LevelPixel(level.get(), 130, 1), 0); // beyond the width: untouched
    std::vector<std::uint8_t> back(130);
    ASSERT_TRUE(level->GetRow(1, 0, back.data()));
    EXPECT_EQ(back, row);
    EXPECT_EQ(level->PutRow(3, 0, row.data()), 0); // no such row
    EXPECT_EQ(level->PutRow(0, 5, row.data()), 0); // no such channel

    std::uint8_t segment[4] = {9, 8, 7, 6};
    ASSERT_TRUE(level->PutRowSegment(126, 2, 0, 4, segment));
    std::uint8_t read[4] = {};
    ASSERT_TRUE(level->GetRowSegmentPacked(126, 2, 0, 4, read));
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 4),
              std::vector<std::uint8_t>(segment, segment + 4));
    EXPECT_EQ(LevelPixel(level.get(), 128, 2), 7);
}

TEST_F(LevelTransferTest, InterlacedRowsWriteOnlyTheirPassesColumns)
{
    struct Case
    {
        int pass;
        std::vector<int> written;
    };
    const Case cases[] = {
        {1, {0, 8, 16}},
        {2, {4, 12}},
        {3, {0, 4, 8, 12, 16}},
        {4, {2, 6, 10, 14, 18}},
        {5, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {6, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
    };
    std::vector<std::uint8_t> row(20, 200);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        LevelPtr level = MakeLevel(20, 1);
        ASSERT_TRUE(level->PutRowInterlaced(0, 0, row.data(), c.pass));
        for (int x = 0; x < 20; ++x)
        {
            bool expected = std::find(c.written.begin(), c.written.end(), x) != c.written.end();
            EXPECT_EQ(LevelPixel(level.get(), x, 0), expected ? 200 : 0) << x;
        }
    }
    LevelPtr level = MakeLevel(20, 1);
    ASSERT_TRUE(level->PutRowInterlaced(0, 0, row.data(), 7));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(LevelPixel(level.get(), x, 0), 200);
    EXPECT_EQ(level->PutRowInterlaced(0, 0, row.data(), 8), 0);
}

TEST_F(LevelTransferTest, ColourRowsFillTheirPlanesInOrder)
{
    LevelPtr level = MakeLevel(200, 2, 4, COLOR_MODE_RGB);
    std::vector<std::uint8_t> bgr(3 * 200, 0);
    bgr[0] = 10;
    bgr[1] = 20;
    bgr[2] = 30;
    bgr[3 * 150] = 1;
    ASSERT_TRUE(level->PutRowBgr(0, bgr.data()));
    EXPECT_EQ(LevelPixel(level.get(), 0, 0, 0), 30);
    EXPECT_EQ(LevelPixel(level.get(), 0, 0, 1), 20);
    EXPECT_EQ(LevelPixel(level.get(), 0, 0, 2), 10);
    EXPECT_EQ(LevelPixel(level.get(), 150, 0, 2), 1);

    std::vector<std::uint8_t> rgba(4 * 200, 0);
    rgba[4 * 130 + 0] = 1;
    rgba[4 * 130 + 1] = 2;
    rgba[4 * 130 + 2] = 3;
    rgba[4 * 130 + 3] = 4;
    ASSERT_TRUE(level->PutRowRgba(1, rgba.data()));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(LevelPixel(level.get(), 130, 1, c), c + 1);
    ASSERT_TRUE(level->PutRowRgb(1, rgba.data())); // read as 3-byte pixels
    EXPECT_EQ(LevelPixel(level.get(), 0, 1, 0), 0);

    CColorTable table;
    table.Clear();
    table.SetEntry(7, 70, 80, 90);
    std::vector<std::uint8_t> indexes(200, 7);
    ASSERT_TRUE(level->PutRowIndexed(0, indexes.data(), table));
    EXPECT_EQ(LevelPixel(level.get(), 199, 0, 0), 70);
    EXPECT_EQ(LevelPixel(level.get(), 199, 0, 2), 90);
    std::vector<std::uint8_t> other(200, 0);
    ASSERT_TRUE(level->PutRowIndexedInterlaced(0, other.data(), 2, table));
    EXPECT_EQ(LevelPixel(level.get(), 4, 0, 0), 0);
    EXPECT_EQ(LevelPixel(level.get(), 5, 0, 0), 70);

    LevelPtr gray = MakeLevel(10, 1);
    EXPECT_EQ(gray->PutRowIndexed(0, indexes.data(), table), 0); // three planes needed
}

TEST_F(LevelTransferTest, InterleavedSegmentsRoundTripAndBlendThroughTheMask)
{
    LevelPtr level = MakeLevel(200, 1, 3, COLOR_MODE_RGB);
    std::vector<std::uint8_t> pixels(3 * 100);
    for (int i = 0; i < 300; ++i)
        pixels[i] = static_cast<std::uint8_t>(i & 255);
    ASSERT_TRUE(
        level->PutInterleavedRowSegment(CIntPoint(80, 0), 100, 0, 3, pixels.data(), 0, 0, 0));
    std::vector<std::uint8_t> back(300);
    ASSERT_TRUE(level->GetInterleavedRowSegment(CIntPoint(80, 0), 100, 0, 3, back.data(), 0));
    EXPECT_EQ(back, pixels);
    EXPECT_EQ(LevelPixel(level.get(), 130, 0, 1), (3 * 50 + 1) & 255);
    EXPECT_EQ(level->GetInterleavedRowSegment(CIntPoint(0, 0), 10, 2, 2, back.data(), 0), 0);

    // Mask 128 over an old 0 and a new 255: T[127][0] + T[128][255] = 128.
    LevelPtr masked = MakeLevel(10, 1, 1, COLOR_MODE_GRAY);
    ASSERT_TRUE(masked->GetTileStack(0, 0)->EnsureMaskPlane(128));
    std::vector<std::uint8_t> full(10, 255);
    ASSERT_TRUE(masked->PutInterleavedRowSegment(CIntPoint(0, 0), 10, 0, 1, full.data(), 0, 1, 0));
    EXPECT_EQ(LevelPixel(masked.get(), 3, 0), 128);
    // A mask of 0 leaves the pixels; a resident mask is read pixel by pixel.
    masked->GetTileStack(0, 0)->FillPlane(-1, 0);
    std::vector<std::uint8_t> zero(10, 0);
    ASSERT_TRUE(masked->PutInterleavedRowSegment(CIntPoint(0, 0), 10, 0, 1, zero.data(), 0, 1, 0));
    EXPECT_EQ(LevelPixel(masked.get(), 3, 0), 128);
    CTile* mask = masked->GetTileStack(0, 0)->GetMaskPlane();
    ASSERT_TRUE(mask->Lock());
    mask->SetPixel(2, 0, 255);
    mask->MarkDirty();
    mask->Unlock();
    ASSERT_TRUE(masked->PutInterleavedRowSegment(CIntPoint(0, 0), 10, 0, 1, zero.data(), 0, 1, 0));
    EXPECT_EQ(LevelPixel(masked.get(), 2, 0), 0);
    EXPECT_EQ(LevelPixel(masked.get(), 3, 0), 128);

    std::vector<std::uint8_t> maskRow(10, 0);
    ASSERT_TRUE(masked->GetEffectiveMaskRowSegment(CIntPoint(0, 0), 10, maskRow.data(), 0));
    EXPECT_EQ(maskRow[2], 255);
    EXPECT_EQ(maskRow[3], 0);
    LevelPtr unmasked = MakeLevel(10, 1);
    ASSERT_TRUE(unmasked->GetEffectiveMaskRowSegment(CIntPoint(0, 0), 10, maskRow.data(), 0));
    EXPECT_EQ(maskRow[3], 255); // no mask: everything selected

    std::vector<std::uint8_t> bytes(10, 200);
    std::vector<std::uint8_t> weights = {0, 255, 128, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(unmasked->PutInterleavedRowSegmentWithMask(CIntPoint(0, 0), 10, 0, 1, bytes.data(),
                                                           0, weights.data()));
    EXPECT_EQ(LevelPixel(unmasked.get(), 0, 0), 0);
    EXPECT_EQ(LevelPixel(unmasked.get(), 1, 0), 200);
    EXPECT_EQ(LevelPixel(unmasked.get(), 2, 0), ProductOf(128, 200));
}

TEST_F(LevelTransferTest, ReadingAnAreaClipsToTheLevelAndReportsTheFilledPart)
{
    LevelPtr level = MakeLevel(300, 300, 3, COLOR_MODE_RGB);
    PaintLevel(level.get(), 0, [](int x, int y) { return (x + y) & 255; });
    std::unique_ptr<CTile> tile(new CTile);
    CIntRect used;
    ASSERT_TRUE(
        level->ReadAreaIntoTile(tile.get(), 0, CIntPoint(-5, 0), CIntPoint(20, 10), &used, 0));
    EXPECT_EQ(used, CIntRect(5, 0, 20, 10));
    ASSERT_TRUE(tile->Lock());
    EXPECT_EQ(tile->GetPixel(5, 0), 0);
    EXPECT_EQ(tile->GetPixel(19, 9), 14 + 9);
    EXPECT_EQ(tile->GetPixel(4, 0), 0);
    tile->Unlock();

    // An area across four level tiles.
    ASSERT_TRUE(
        level->ReadAreaIntoTile(tile.get(), 0, CIntPoint(100, 120), CIntPoint(64, 64), &used, 0));
    EXPECT_EQ(used, CIntRect(0, 0, 64, 64));
    ASSERT_TRUE(tile->Lock());
    for (auto [x, y] : {std::pair{0, 0}, std::pair{27, 7}, std::pair{28, 8}, std::pair{63, 63}})
        EXPECT_EQ(tile->GetPixel(x, y), (100 + x + 120 + y) & 255);
    tile->Unlock();

    // A channel the tiles do not have reads as full.
    ASSERT_TRUE(level->ReadAreaIntoTile(tile.get(), 3, CIntPoint(0, 0), CIntPoint(8, 8), &used, 0));
    ASSERT_TRUE(tile->Lock());
    EXPECT_EQ(tile->GetPixel(7, 7), 255);
    tile->Unlock();
    ASSERT_TRUE(
        level->ReadAreaIntoTile(tile.get(), 0, CIntPoint(400, 0), CIntPoint(8, 8), &used, 0));
    EXPECT_EQ(used, CIntRect(0, 0, 0, 0));
}

TEST_F(LevelTransferTest, CopyIntoLevelReadsAtTheOffset)
{
    LevelPtr source = MakeLevel(300, 300);
    PaintLevel(source.get(), 0, [](int x, int y) { return (x * 3 + y) & 255; });
    LevelPtr target = MakeLevel(100, 200);
    int cancelled = -1;
    ASSERT_TRUE(source->CopyIntoLevel(target.get(), CIntPoint(150, 20), 1, &cancelled));
    EXPECT_EQ(cancelled, 0);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{99, 199}, std::pair{50, 130}})
        EXPECT_EQ(LevelPixel(target.get(), x, y), ((x + 150) * 3 + y + 20) & 255);

    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    LevelPtr stopped = MakeLevel(300, 300);
    EXPECT_EQ(source->CopyIntoLevel(stopped.get(), CIntPoint(0, 0), 1, &cancelled), 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(stopped->CountPresentTiles(), 1);
}

TEST_F(LevelTransferTest, TwoByTwoReductionFillsMissingFinerTilesWithZero)
{
    LevelPtr finer = MakeLevel(300, 128); // three tile columns
    PaintLevel(finer.get(), 0, [](int x, int) { return x < 256 ? 100 : 200; });
    LevelPtr coarser = MakeLevel(150, 64);
    ASSERT_TRUE(coarser->ReduceRowFrom(finer.get(), 0, 0, 1, COLOR_MODE_GRAY, nullptr, 0));
    EXPECT_EQ(LevelPixel(coarser.get(), 10, 10), 100);
    EXPECT_EQ(LevelPixel(coarser.get(), 130, 10), 200);
    EXPECT_EQ(LevelPixel(coarser.get(), 140, 10), 200); // finer pixels 280 and 281
    EXPECT_EQ(LevelPixel(coarser.get(), 155, 10), 0);   // finer pixels beyond 300 hold 0
    EXPECT_EQ(LevelPixel(coarser.get(), 200, 10), 0);   // the right half: no finer tile
    // Averages of four pixels.
    LevelPtr stripes = MakeLevel(128, 128);
    PaintLevel(stripes.get(), 0, [](int x, int y) { return (x & 1) * 100 + (y & 1) * 40; });
    LevelPtr half = MakeLevel(64, 64);
    ASSERT_TRUE(half->ReduceTileFrom(stripes.get(), 0, 0, 0, 1, COLOR_MODE_GRAY, nullptr, 0));
    EXPECT_EQ(LevelPixel(half.get(), 5, 5), (0 + 100 + 40 + 140) >> 2);
}

TEST_F(LevelTransferTest, ReduceAllSkipsPositionsThatHoldTiles)
{
    LevelPtr finer = MakeLevel(256, 256);
    PaintLevel(finer.get(), 0, [](int, int) { return 80; });
    LevelPtr coarser = MakeLevel(128, 128);
    SetLevelPixel(coarser.get(), 0, 0, 0, 5);
    int cancelled = -1;
    ASSERT_TRUE(coarser->ReduceAllFrom(finer.get(), 1, &cancelled, 1, COLOR_MODE_GRAY, nullptr, 0));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(LevelPixel(coarser.get(), 0, 0), 5);
    EXPECT_EQ(LevelPixel(coarser.get(), 1, 0), 0);
    LevelPtr fresh = MakeLevel(128, 128);
    ASSERT_TRUE(fresh->ReduceAllFrom(finer.get(), 0, nullptr, 1, COLOR_MODE_GRAY, nullptr, 0));
    EXPECT_EQ(LevelPixel(fresh.get(), 100, 100), 80);
}

// Reductions run on the tile-pass pool give the pixels, the solid tiles and the written order
// of one thread, and hand back every lock they took.
TEST_F(LevelTransferTest, ReductionsOnThePoolEqualThoseOfOneThread)
{
    // Five by three finer tiles of three channels: gradients, a solid block, a solid quadrant
    // set that differs, a missing edge, and a tile one channel shares with no other.
    LevelPtr finer = MakeLevel(600, 300, 3, COLOR_MODE_RGB);
    for (int c = 0; c < 3; ++c)
        PaintLevel(finer.get(), c,
                   [c](int x, int y)
                   {
                       if (x < 256 && y < 256)
                           return 90 + c; // four solid finer tiles: one solid coarse tile
                       if (x >= 512 && y < 128)
                           return (x / 128) * 7 + c; // solid, but not all equal
                       return (x * (c + 3) + y * 5 + (x ^ y)) & 255;
                   });
    for (int r = 0; r < finer->GetTileRows(); ++r)
        for (int col = 0; col < finer->GetTileColumns(); ++col)
            for (int c = 0; c < 3; ++c)
                finer->GetState(col, r, 0)->GetPlane(c)->CollapseIfUniform();
    const int locksBefore = GetOutstandingTileLocks();
    struct Run
    {
        std::vector<std::vector<std::uint8_t>> pixels;
        std::vector<bool> solid;
    };
    auto collect = [](CTiledImage* level)
    {
        Run run;
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int col = 0; col < level->GetTileColumns(); ++col)
                for (int c = 0; c < 3; ++c)
                {
                    CTile* plane = level->GetState(col, r, 0)->GetPlane(c);
                    run.solid.push_back(plane && plane->IsSolid());
                    run.pixels.push_back(plane ? kiln_test::PixelsOf(plane)
                                               : std::vector<std::uint8_t>());
                }
        return run;
    };
    std::vector<Run> all;
    std::vector<Run> rows;
    for (int workers : {1, 4})
    {
        SCOPED_TRACE(workers);
        SetTilePassWorkers(workers);
        LevelPtr whole = MakeLevel(300, 150, 3, COLOR_MODE_RGB);
        ASSERT_TRUE(whole->ReduceAllFrom(finer.get(), 0, nullptr, 3, COLOR_MODE_RGB, nullptr, 0));
        all.push_back(collect(whole.get()));
        LevelPtr byRow = MakeLevel(300, 150, 3, COLOR_MODE_RGB);
        for (int r = 0; r < byRow->GetTileRows(); ++r)
            for (int c = 0; c < 3; ++c)
                ASSERT_TRUE(
                    byRow->ReduceRowFrom(finer.get(), r, c, 3, COLOR_MODE_RGB, nullptr, 1));
        rows.push_back(collect(byRow.get()));
        EXPECT_EQ(GetOutstandingTileLocks(), locksBefore);
    }
    SetTilePassWorkers(0);
    EXPECT_EQ(all[0].pixels, all[1].pixels);
    EXPECT_EQ(all[0].solid, all[1].solid);
    EXPECT_EQ(rows[0].pixels, rows[1].pixels);
    EXPECT_EQ(rows[0].solid, rows[1].solid);
    EXPECT_EQ(all[0].pixels, rows[0].pixels);
    EXPECT_TRUE(all[1].solid[0]); // the solid block stays one value, not a block of pixels
}

// The object of an LRG writer: its levels, and the tiles written, in order.
struct CFakeWriter
{
    CTiledImage* levels[2];
    std::vector<std::string> written;
};

TEST_F(LevelTransferTest, FinishedReducedTilesGoToTheWriterAndGiveUpTheirPlanes)
{
    LevelPtr finer = MakeLevel(256, 128);
    LevelPtr coarser = MakeLevel(128, 64);
    CFakeWriter writer{{finer.get(), coarser.get()}, {}};
    static CFakeWriter* current = nullptr;
    current = &writer;
    CFakeLevelOwner owner;
    owner.m_getLevel = [](const CFakeLevelOwner*, int index) { return current->levels[index]; };
    owner.m_getLevelCount = [](const CFakeLevelOwner*) { return 2; };
    g_levelFakes.m_writeLrgTile = [](ILevelOwner*, int, int level, int column, int row, int)
    {
        current->written.push_back(std::to_string(level) + ":" + std::to_string(column) + "," +
                                   std::to_string(row));
        return 1;
    };
    PaintLevel(finer.get(), 0, [](int x, int) { return x & 255; });
    ASSERT_TRUE(coarser->AllocReductionCounts());
    CReductionSink sink{&owner, 1, NO_FILE, 0};
    ASSERT_TRUE(coarser->ReduceRowFrom(finer.get(), 0, 0, 1, COLOR_MODE_GRAY, &sink, 0));
    EXPECT_EQ(writer.written, (std::vector<std::string>{"0:0,0", "0:1,0", "1:0,0"}));
    // Written tiles dropped their planes, the last level's own tile too.
    EXPECT_EQ(finer->GetTileStack(0, 0)->GetPlane(0), nullptr);
    EXPECT_EQ(finer->GetTileStack(1, 0)->GetPlane(0), nullptr);
    EXPECT_EQ(coarser->GetTileStack(0, 0)->GetPlane(0), nullptr);

    // Kept planes stay; a failed write ends the walk.
    writer.written.clear();
    PaintLevel(finer.get(), 0, [](int x, int) { return x & 255; });
    ASSERT_TRUE(coarser->AllocReductionCounts());
    ASSERT_TRUE(coarser->ReduceRowFrom(finer.get(), 0, 0, 1, COLOR_MODE_GRAY, &sink, 1));
    EXPECT_EQ(LevelPixel(finer.get(), 200, 0), 200);
    EXPECT_EQ(LevelPixel(coarser.get(), 100, 0), (200 + 201 + 200 + 201) >> 2);
    g_levelFakes.m_writeLrgTile = [](ILevelOwner*, int, int, int, int, int) { return 0; };
    ASSERT_TRUE(coarser->AllocReductionCounts());
    EXPECT_EQ(coarser->ReduceRowFrom(finer.get(), 0, 0, 1, COLOR_MODE_GRAY, &sink, 1), 0);
    coarser->FreeReductionCounts();
}

TEST_F(LevelTransferTest, PaddedNeighbourhoodWithinAReachEqualsTheWholeOneThere)
{
    // A 3 x 3 grid and a centre tile with every neighbour, and an edge tile with missing ones.
    LevelPtr level = MakeLevel(3 * 128, 300);
    PaintLevel(level.get(), 0, [](int x, int y) { return (x * 7 + y * 13 + (x ^ y)) & 255; });
    for (CIntPoint tile : {CIntPoint(1, 1), CIntPoint(0, 2), CIntPoint(2, 0)})
        for (int reach : {0, 1, 5, 64})
        {
            CPaddedTile whole(128), within(128);
            ASSERT_TRUE(whole.IsValid() && within.IsValid());
            within.Clear();
            ASSERT_TRUE(level->FillPaddedTile(&whole, tile, 0, 0));
            ASSERT_TRUE(level->FillPaddedTile(&within, tile, 0, 0, reach));
            for (int y = -reach; y < 128 + reach; ++y)
                for (int x = -reach; x < 128 + reach; ++x)
                    ASSERT_EQ(within.GetPixel(x, y), whole.GetPixel(x, y))
                        << "reach " << reach << " at " << x << "," << y;
            // Beyond the reach the neighbours in the grid were not copied.
            if (tile.x == 1 && reach < 64)
            {
                EXPECT_EQ(within.GetPixel(-65, 10), 0);
            }
        }
}

TEST_F(LevelTransferTest, PaddedNeighbourhoodsRepeatTheImageEdges)
{
    LevelPtr level = MakeLevel(200, 200);
    PaintLevel(level.get(), 0, [](int x, int y) { return (x + 2 * y) & 255; });
    CPaddedTile padded(2);
    ASSERT_TRUE(padded.IsValid());
    ASSERT_TRUE(level->FillPaddedTile(&padded, CIntPoint(0, 0), 0, 0));
    EXPECT_EQ(padded.GetPixel(-1, 5), 10);       // left: column 0 repeated
    EXPECT_EQ(padded.GetPixel(5, -2), 5);        // top: row 0 repeated
    EXPECT_EQ(padded.GetPixel(-2, -2), 0);       // corner: pixel (0, 0)
    EXPECT_EQ(padded.GetPixel(129, 3), 129 + 6); // right: the neighbour tile
    EXPECT_EQ(padded.GetPixel(3, 129), (3 + 258) & 255);
    // At the far edge the pixels beyond the image are the valid rectangle's edge.
    ASSERT_TRUE(level->FillPaddedTile(&padded, CIntPoint(1, 1), 0, 0));
    EXPECT_EQ(padded.GetPixel(100, 5), (199 + 2 * 133) & 255);
    EXPECT_EQ(padded.GetPixel(129, 0), (199 + 2 * 128) & 255);
    EXPECT_EQ(padded.GetPixel(-1, -1), (127 + 2 * 127) & 255); // the diagonal neighbour exists
    EXPECT_EQ(level->FillPaddedTile(&padded, CIntPoint(0, 0), 5, 0), 0); // no state at stamp 5

    CPaddedTile flat(1);
    flat.Clear();
    ASSERT_TRUE(level->StorePaddedTile(&flat, CIntPoint(1, 0), 0));
    EXPECT_TRUE(level->GetTileStack(1, 0)->GetPlane(0)->IsSolidZero());
    *flat.GetPixelPtr(3, 4) = 9;
    ASSERT_TRUE(level->StorePaddedTile(&flat, CIntPoint(1, 0), 0));
    EXPECT_EQ(LevelPixel(level.get(), 131, 4), 9);
}

TEST_F(LevelTransferTest, GatheringFromLockedSourcesReadsSolidPlanesByTheirValue)
{
    // A 3 x 2 grid with a solid centre column: its value, not pixels, fills the neighbourhood
    // and the planes stay solid.
    LevelPtr level = MakeLevel(3 * 128, 200);
    PaintLevel(level.get(), 0, [](int x, int y) { return (x * 3 + y * 5) & 255; });
    for (int row = 0; row < 2; ++row)
        ASSERT_TRUE(level->GetState(1, row, 0)->FillPlane(0, 77));
    const int locks = GetOutstandingTileLocks();
    for (CIntPoint tile : {CIntPoint(1, 0), CIntPoint(0, 1), CIntPoint(1, 1)})
    {
        CPaddedSources sources;
        ASSERT_TRUE(level->LockPaddedSources(&sources, tile, 0, 0, 3, 4));
        EXPECT_EQ(sources.m_reach, 3);
        EXPECT_EQ(sources.m_planes[0][1] == nullptr, tile.y == 0);
        EXPECT_EQ(sources.m_locked[1][1], tile.x != 1);
        CPaddedTile padded(4);
        ASSERT_TRUE(padded.IsValid());
        ASSERT_TRUE(padded.GatherFrom(sources));
        CTiledImage::UnlockPaddedSources(&sources);
        EXPECT_EQ(GetOutstandingTileLocks(), locks);
        CPaddedTile expected(4);
        ASSERT_TRUE(expected.IsValid());
        ASSERT_TRUE(level->FillPaddedTile(&expected, tile, 0, 0, 3));
        for (int y = -3; y < 131; ++y)
            for (int x = -3; x < 131; ++x)
                ASSERT_EQ(padded.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
    }
    // Above the solid top tile, beyond the image: its value again; the column of tile (1, 1)
    // to the left holds the painted pixels.
    CPaddedSources sources;
    ASSERT_TRUE(level->LockPaddedSources(&sources, CIntPoint(1, 0), 0, 0, -1, 2));
    EXPECT_EQ(sources.m_reach, 2);
    CPaddedTile padded(2);
    ASSERT_TRUE(padded.GatherFrom(sources));
    CTiledImage::UnlockPaddedSources(&sources);
    EXPECT_EQ(padded.GetPixel(5, -2), 77);
    EXPECT_EQ(padded.GetPixel(-2, -1), 77);
    EXPECT_EQ(padded.GetPixel(-1, 10), (127 * 3 + 10 * 5) & 255);
    EXPECT_TRUE(level->GetState(1, 0, 0)->GetPlane(0)->IsSolid());
    // A reach beyond the padded tile's border is refused.
    sources.m_reach = 3;
    EXPECT_FALSE(padded.GatherFrom(sources));
    // A tile with no state at the stamp: nothing stays locked.
    EXPECT_FALSE(level->LockPaddedSources(&sources, CIntPoint(0, 0), 5, 0, 2, 2));
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
}

TEST_F(LevelTransferTest, InstalledPlanesReplaceTheOldOneOrGoIntoItWhileItIsHeld)
{
    LevelPtr level = MakeLevel(200, 200);
    PaintLevel(level.get(), 0, [](int x, int y) { return (x + y) & 255; });
    const int locks = GetOutstandingTileLocks();
    auto fresh = [](int value)
    {
        CTile* tile = NewLockedTile();
        EXPECT_NE(tile, nullptr);
        if (tile)
            std::memset(tile->GetData(), value, TILE_BLOCK_BYTES);
        return tile;
    };
    // Pixels: the new tile becomes the plane.
    CTile* made = fresh(40);
    ASSERT_NE(made, nullptr);
    made->SetPixel(3, 4, 41);
    ASSERT_TRUE(level->InstallPlane(CIntPoint(1, 0), 0, made, false, 0));
    EXPECT_EQ(level->GetState(1, 0, 0)->GetPlane(0), made);
    EXPECT_TRUE(made->IsDirty());
    EXPECT_EQ(LevelPixel(level.get(), 128 + 3, 4), 41);
    EXPECT_EQ(LevelPixel(level.get(), 128 + 5, 4), 40);
    // One value: the plane turns solid and the tile handed over goes.
    made = fresh(0);
    ASSERT_TRUE(level->InstallPlane(CIntPoint(1, 0), 0, made, true, 9));
    EXPECT_TRUE(level->GetState(1, 0, 0)->GetPlane(0)->IsSolid());
    EXPECT_EQ(LevelPixel(level.get(), 130, 7), 9);
    // An old plane someone holds keeps its place and takes the pixels.
    CTile* held = level->GetState(0, 1, 0)->GetPlane(0);
    ASSERT_TRUE(held->Lock());
    made = fresh(200);
    ASSERT_TRUE(level->InstallPlane(CIntPoint(0, 1), 0, made, false, 0));
    EXPECT_EQ(level->GetState(0, 1, 0)->GetPlane(0), held);
    EXPECT_EQ(held->GetPixel(10, 10), 200);
    held->Unlock();
    EXPECT_EQ(LevelPixel(level.get(), 10, 138), 200);
    // A channel the tile does not have: refused, the tile handed over deleted.
    EXPECT_FALSE(level->InstallPlane(CIntPoint(0, 0), 3, fresh(1), false, 0));
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
}

TEST_F(LevelTransferTest, UniformNeighbourhoods)
{
    LevelPtr level = MakeLevel(300, 300);
    std::uint8_t value = 1;
    EXPECT_FALSE(level->IsUniformNeighbourhood(1, 1, 0, &value)); // the centre has no plane yet
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(level->GetTileStack(c, r)->FillPlane(0, 0));
    EXPECT_TRUE(level->IsUniformNeighbourhood(1, 1, 0, &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(level->IsUniformNeighbourhood(0, 0, 0, &value)); // outside passes for 0
    ASSERT_TRUE(level->GetTileStack(2, 2)->FillPlane(0, 3));
    EXPECT_FALSE(level->IsUniformNeighbourhood(1, 1, 0, &value));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(level->GetTileStack(c, r)->FillPlane(0, 3));
    EXPECT_TRUE(level->IsUniformNeighbourhood(1, 1, 0, &value));
    EXPECT_FALSE(level->IsUniformNeighbourhood(0, 0, 0, &value)); // outside fails for 3
    EXPECT_TRUE(level->IsUniformNeighbourhoodAtStamp(CIntPoint(1, 1), 0, 0, &value));
    EXPECT_FALSE(level->IsUniformNeighbourhoodAtStamp(CIntPoint(1, 1), 4, 0, &value));
}

TEST_F(LevelTransferTest, SinglePixels)
{
    LevelPtr level = MakeLevel(200, 200, 3, COLOR_MODE_RGB, 3);
    SetLevelPixel(level.get(), 150, 20, 1, 66);
    std::uint8_t value = 0;
    ASSERT_TRUE(level->ReadPixel(&value, CIntPoint(150, 20), 1, 0));
    EXPECT_EQ(value, 66);
    ASSERT_TRUE(level->ReadPixel(&value, CIntPoint(150, 20), 1, 9)); // no state at stamp 9
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(level->ReadPixel(&value, CIntPoint(-1, 0), 1, 0));
    EXPECT_EQ(value, 0);
    value = 7;
    ASSERT_TRUE(level->ReadEffectiveMaskPixel(CIntPoint(500, 5), &value));
    EXPECT_EQ(value, 7); // outside the grid: unchanged
    ASSERT_TRUE(level->ReadEffectiveMaskPixel(CIntPoint(5, 5), &value));
    EXPECT_EQ(value, 255);
    ASSERT_TRUE(level->GetTileStack(0, 0)->EnsureMaskPlane(30));
    ASSERT_TRUE(level->ReadEffectiveMaskPixel(CIntPoint(5, 5), &value));
    EXPECT_EQ(value, 30);

    CColor current, previous;
    ASSERT_TRUE(level->GetPixelColors(CIntPoint(150, 20), &current, &previous, 1, nullptr));
    EXPECT_EQ(current, CColor(0, 66, 0, 0));
    EXPECT_EQ(previous, current);
    CTileStateStack* stack = level->GetTileStack(1, 0);
    ASSERT_TRUE(stack->PushCopy());
    SetLevelPixel(level.get(), 150, 20, 1, 99);
    ASSERT_TRUE(level->GetPixelColors(CIntPoint(150, 20), &current, &previous, 1, nullptr));
    EXPECT_EQ(current.GetChannel(1), 99);
    EXPECT_EQ(previous.GetChannel(1), 66);
    EXPECT_TRUE(level->GetPixelColors(CIntPoint(-5, 20), &current, &previous, 1, nullptr));
}

TEST_F(LevelTransferTest, RowChannelsLockAsOneAndUndoOnFailure)
{
    LevelPtr level = MakeLevel(300, 10);
    ASSERT_TRUE(level->LockRowChannel(0, 0));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(level->GetTileStack(c, 0)->GetPlane(0)->GetLockCount(), 1);
    level->UnlockRowChannel(0, 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(level->GetTileStack(c, 0)->GetPlane(0)->GetLockCount(), 0);
    EXPECT_EQ(level->LockRowChannel(0, 4), 0);
    EXPECT_EQ(level->LockRowChannel(1, 0), 0);
}

} // namespace
