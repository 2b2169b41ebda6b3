#include "kiln/operations/tile_operation.h"

#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/history_object_fixture.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/memory.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using engine_test::CEngineTest;
using engine_test::PaintLevel;
using kiln_test::CTestHistoryObject;

int Pattern(int x, int y)
{
    return (x * 3 + y * 5) & 255;
}

class TileJobTest : public CEngineTest
{
protected:
    void SetUp() override
    {
        CEngineTest::SetUp();
        m_object.reset(new CTestHistoryObject(300, 200, COLOR_MODE_RGB, CColor(), 4, 2));
        ASSERT_TRUE(m_object && m_object->IsValid());
        m_baseLocks = GetOutstandingTileLocks();
    }
    void TearDown() override
    {
        m_object.reset();
        CEngineTest::TearDown();
    }
    CTileJob Job(CIntPoint tile, const std::uint8_t* record = nullptr, int length = 0)
    {
        static const std::uint8_t zeros[MAX_RECORD_BYTES] = {};
        return CTileJob(m_object.get(), 0, tile, 0, record ? record : zeros,
                        m_registry->GetOperation(0), length);
    }
    CTiledImage* Level() { return m_object->GetLevel(0); }
    CTileChannelSet* StateOf(CIntPoint tile) { return Level()->GetStateAt(tile, 0); }

    std::unique_ptr<CTestHistoryObject> m_object;
    int m_baseLocks = 0;
};

TEST_F(TileJobTest, IntegerParametersAreReadLittleEndianWithinTheRecordBuffer)
{
    std::uint8_t record[MAX_RECORD_BYTES] = {};
    const std::int32_t values[] = {1, -2, 0x12345678, INT32_MIN};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            record[4 * i + b] =
                static_cast<std::uint8_t>((static_cast<std::uint32_t>(values[i]) >> (8 * b)) & 255);
    record[252] = 7;
    CTileJob job = Job(CIntPoint(0, 0), record, 16);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(job.GetIntParam(i), values[i]);
    EXPECT_EQ(job.GetIntParam(63), 7);
    EXPECT_EQ(job.GetIntParam(64), 0);
    EXPECT_EQ(job.GetIntParam(-1), 0);
    EXPECT_EQ(job.GetRecordLength(), 16);
}

TEST_F(TileJobTest, GeometryOfTheJobTile)
{
    CTileJob job = Job(CIntPoint(2, 1));
    EXPECT_EQ(job.GetLevelColumns(), 3);
    EXPECT_EQ(job.GetLevelRows(), 2);
    EXPECT_EQ(job.GetTilePixelRect(), CIntRect(256, 128, 384, 256));
    EXPECT_EQ(job.GetValidRect(), CIntRect(0, 0, 44, 72));
    EXPECT_EQ(Job(CIntPoint(0, 0)).GetValidRect(), CIntRect(0, 0, 128, 128));
    EXPECT_EQ(job.GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(job.GetColorChannelCount(), 3);
    EXPECT_EQ(job.GetChannelCount(), 4);
}

TEST_F(TileJobTest, NeighbourListsKeepPositionsOutsideTheGrid)
{
    const struct
    {
        CIntPoint tile;
        int outside;
    } cases[] = {{{0, 0}, 5}, {{1, 0}, 3}, {{2, 1}, 5}, {{0, 1}, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tile.x * 10 + c.tile.y);
        CTileJob job = Job(c.tile);
        CIntPoint* list = nullptr;
        int count = 0;
        ASSERT_TRUE(CTileOperation::ListNeighbourTiles(&job, &list, &count));
        ASSERT_EQ(count, 8);
        int outside = 0;
        for (int i = 0; i < count; ++i)
            outside += Level()->IsTileInGrid(list[i]) ? 0 : 1;
        EXPECT_EQ(outside, c.outside);
        EXPECT_EQ(list[0], CIntPoint(c.tile.x - 1, c.tile.y - 1));
        EXPECT_EQ(list[3], CIntPoint(c.tile.x - 1, c.tile.y));
        EXPECT_EQ(list[7], CIntPoint(c.tile.x + 1, c.tile.y + 1));
        MemFree(list);
    }
    CTileJob job = Job(CIntPoint(1, 1));
    CIntPoint* list = nullptr;
    int count = 0;
    ASSERT_TRUE(CTileOperation::ListAllTiles(&job, &list, &count));
    ASSERT_EQ(count, 6);
    EXPECT_EQ(list[0], CIntPoint(0, 0));
    EXPECT_EQ(list[2], CIntPoint(2, 0));
    EXPECT_EQ(list[3], CIntPoint(0, 1));
    MemFree(list);
}

TEST_F(TileJobTest, WrappedTilesSeeTheLevelAsATorusOfItsPixelSize)
{
    PaintLevel(Level(), 1, Pattern);
    // Each case: quadrant and position, then the pixels of the result that the table defines
    // and where on the level each comes from.
    const struct
    {
        const char* name;
        int quadrant;
        CIntPoint position;
        CIntRect area;
        int fromX;
        int fromY;
    } cases[] = {
        {"inside: the tile itself", 0, {0, 0}, {0, 0, 128, 128}, 0, 0},
        {"last column, own part", 0, {2, 0}, {0, 0, 44, 128}, 256, 0},
        {"last column, wrapped part", 0, {2, 0}, {44, 0, 128, 128}, -44, 0},
        {"beyond the last column", 1, {2, 0}, {0, 0, 44, 128}, 84, 0},
        {"last row, own part", 2, {0, 0}, {0, 0, 128, 72}, 0, 128},
        {"last row, wrapped part", 2, {0, 0}, {0, 72, 128, 128}, 0, -72},
        {"beyond the last row", 2, {1, 1}, {0, 0, 128, 72}, 128, 56},
        {"corner, own part", 0, {2, 1}, {0, 0, 44, 72}, 256, 128},
        {"corner, right part", 0, {2, 1}, {44, 0, 128, 72}, -44, 128},
        {"corner, lower part", 0, {2, 1}, {0, 72, 44, 128}, 256, -72},
        {"corner, lower right part", 0, {2, 1}, {44, 72, 128, 128}, -44, -72},
        {"beyond both edges", 3, {2, 1}, {0, 0, 44, 72}, 84, 56},
        {"beyond the column, last row", 1, {2, 1}, {0, 0, 44, 72}, 84, 128},
        {"beyond the column, wrapped row", 1, {2, 1}, {0, 72, 44, 128}, 84, -72},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTileJob job = Job(CIntPoint(0, 0));
        CTile* tile = job.GetWrappedChannelTile(c.quadrant, c.position, 1);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->Lock());
        int wrong = 0;
        for (int y = c.area.top; y < c.area.bottom; ++y)
            for (int x = c.area.left; x < c.area.right; ++x)
                if (tile->GetPixel(x, y) != Pattern(c.fromX + x, c.fromY + y))
                    ++wrong;
        tile->Unlock();
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
    CTileJob job = Job(CIntPoint(0, 0));
    EXPECT_EQ(job.GetWrappedChannelTile(0, CIntPoint(4, 0), 1), nullptr);
    EXPECT_EQ(job.GetWrappedChannelTile(4, CIntPoint(0, 0), 1), nullptr);
    EXPECT_EQ(job.GetWrappedChannelTile(0, CIntPoint(0, 0), 9), nullptr);
}

TEST_F(TileJobTest, HistoryPlanesFollowTheStampAndTheSpareState)
{
    CIntPoint tile(1, 0);
    CTileJob job = Job(tile);
    CTile* current = job.GetChannelTile(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(job.GetHistoryChannelTile(0), current);
    ASSERT_TRUE(job.KeepSpareState());
    CTile* spare = job.GetHistoryChannelTile(0);
    ASSERT_NE(spare, nullptr);
    EXPECT_NE(spare, current);
    // Once the tile has moved on, only the spare state answers for the index.
    Level()->SetTileStamp(tile, 1);
    EXPECT_EQ(job.GetHistoryChannelTile(0), spare);
    job.DiscardSpareState();
    EXPECT_EQ(job.GetHistoryChannelTile(0), nullptr);
    ASSERT_TRUE(job.MarkSpareStateCurrent());
    CTileJob later(m_object.get(), 0, tile, 1, nullptr, m_registry->GetOperation(0));
    EXPECT_EQ(later.GetHistoryChannelTile(0), current);
    EXPECT_EQ(job.GetChannelTile(4), nullptr);
    EXPECT_EQ(job.GetChannelTile(-1), nullptr);
}

TEST_F(TileJobTest, SelectionMaskByTheMaskPlaneAndTheMaskChannels)
{
    CIntPoint tile(0, 0);
    CTileJob job = Job(tile);
    CTile* mask = reinterpret_cast<CTile*>(1);
    // Neither a mask plane nor mask channels: the whole tile.
    ASSERT_TRUE(job.GetSelectionMask(&mask));
    EXPECT_EQ(mask, nullptr);
    EXPECT_TRUE(job.IsTileFullySelected());
    EXPECT_FALSE(job.IsTileUnselected());
    CTileChannelSet* state = StateOf(tile);
    // A solid 255 mask selects the whole tile too.
    ASSERT_TRUE(state->EnsureMaskPlane(255));
    ASSERT_TRUE(job.GetSelectionMask(&mask));
    EXPECT_EQ(mask, nullptr);
    // Solid 0: nothing.
    ASSERT_TRUE(state->GetMaskPlane()->Fill(0));
    EXPECT_TRUE(job.IsTileUnselected());
    // A real mask: the plane itself, locked.
    ASSERT_TRUE(state->GetMaskPlane()->Lock());
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            state->GetMaskPlane()->SetPixel(x, y, static_cast<std::uint8_t>(x * 2));
    state->GetMaskPlane()->Unlock();
    ASSERT_TRUE(job.GetSelectionMask(&mask));
    EXPECT_EQ(mask, state->GetMaskPlane());
    EXPECT_TRUE(mask->IsLocked());
    mask->Unlock();
    // A mask channel multiplies in through the mask work tile.
    state->SetChannelBit1(3, true);
    ASSERT_TRUE(state->FillPlane(3, 128));
    ASSERT_TRUE(job.GetSelectionMask(&mask));
    EXPECT_EQ(mask, GetMaskWorkTile());
    EXPECT_EQ(mask->GetPixel(100, 5), 200 * 128 / 255);
    mask->Unlock();
    // One mask channel without a mask plane: that channel's plane.
    state->DeleteMask();
    ASSERT_TRUE(job.GetSelectionMask(&mask));
    EXPECT_EQ(mask, state->GetPlane(3));
    mask->Unlock();
    EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
}

TEST_F(TileJobTest, ChannelSelectionQueries)
{
    CIntPoint tile(0, 0);
    CTileJob job = Job(tile);
    CTileChannelSet* state = StateOf(tile);
    EXPECT_TRUE(job.IsChannelSelected(-1));
    EXPECT_TRUE(job.IsChannelSelected(0));
    EXPECT_FALSE(job.IsChannelSelected(3));
    EXPECT_TRUE(job.AreColorChannelsSelected());
    EXPECT_FALSE(job.IsChannelSelectedSingly(0));
    state->SetChannelSelected(3, true);
    EXPECT_TRUE(job.IsChannelSelectedSingly(3));
    state->SetChannelSelected(1, false);
    EXPECT_FALSE(job.AreColorChannelsSelected());
    EXPECT_TRUE(job.IsChannelSelectedSingly(0));
    EXPECT_EQ(job.GetSelectedChannelCount(), 3);
    CTile* tiles[4] = {};
    int indices[4] = {};
    ASSERT_TRUE(job.LockSelectedChannelTiles(tiles, indices));
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 2);
    EXPECT_EQ(indices[2], 3);
    job.ReleaseChannelTiles(tiles);
    EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
}

} // namespace
