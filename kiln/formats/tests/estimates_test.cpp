// The estimates made before an object is written: the structure its history builds, the tiles
// of a render and the size of an LRG file.
#include "kiln/formats/estimates.h"

#include "kiln/color/color_modes.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/object_engine_fixture.h"

#include <gtest/gtest.h>

namespace
{

class EstimatesTest : public CEngineFixture
{
};

TEST_F(EstimatesTest, AnObjectWithoutHistoryNeedsOneStateOfItsChannels)
{
    CObjectLayer* object = MakeObject(300, 130, COLOR_MODE_RGB, 3, 0);
    CReplayEstimate e;
    ASSERT_TRUE(EstimateReplayMemory(object, &e));
    EXPECT_EQ(e.m_colorMode, COLOR_MODE_RGB);
    EXPECT_EQ(e.m_channelCount, 3);
    EXPECT_EQ(e.m_maxChannelCount, 3);
    EXPECT_EQ(e.m_statesPerTile, 1);
    std::int64_t render = 0, output = 0;
    ASSERT_TRUE(EstimateObjectRenderTiles(object, 0, &render, &output));
    EXPECT_EQ(output, 3 * 2 * 3); // 3 x 2 tile positions, 3 channels
    EXPECT_EQ(render, output);
    std::int64_t swap = 0, disk = 0;
    ASSERT_TRUE(EstimateLrgSize(object, &swap, &disk));
    EXPECT_EQ(swap, render * 16);
    // Levels 300 x 130, 150 x 65, 75 x 32 and four more of one tile: 6 + 2 + 5 = 13 positions.
    std::int64_t bytes = 512 + 13 * 8 + 13 * 3 * (16384 + 1);
    EXPECT_EQ(disk, (bytes + 1023) / 1024);
    EXPECT_FALSE(EstimateObjectRenderTiles(object, 1, &render, &output));
}

TEST_F(EstimatesTest, TheHistoryAddsChannelsAndStates)
{
    CObjectLayer* object = MakeObject(128, 128, COLOR_MODE_RGB, 3, 0);
    ASSERT_TRUE(object->RecordInts(OP_GROUP_BEGIN));
    ASSERT_TRUE(object->RecordInts(OP_ADD_CHANNEL, 0));
    ASSERT_TRUE(object->RecordInts(OP_ADD_CHANNEL, 0));
    ASSERT_TRUE(object->RecordInts(OP_REMOVE_CHANNEL, 3));
    CReplayEstimate e;
    ASSERT_TRUE(EstimateReplayMemory(object, &e));
    EXPECT_EQ(e.m_channelCount, 4);
    EXPECT_EQ(e.m_maxChannelCount, 5);
    EXPECT_EQ(e.m_statesPerTile, 2);
    std::int64_t render = 0, output = 0;
    ASSERT_TRUE(EstimateObjectRenderTiles(object, 0, &render, &output));
    EXPECT_EQ(render, 5 * 2);
    EXPECT_EQ(output, 4);
}

} // namespace
