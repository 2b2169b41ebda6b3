#include "kiln/plugins/plugin_filter_operation.h"

#include "kiln/plugins/tests/filter_test_support.h"

#include <gtest/gtest.h>

namespace
{

using kiln_test::CFilterTest;

int Pattern(int x, int y, int c)
{
    return (x * 5 + y * 11 + c * 70) & 255;
}

class PlugInFilterOperationTest : public CFilterTest
{
protected:
    CObjectLayer* MakePainted(int width, int height, int channels = 3, int kiln = 0)
    {
        CObjectLayer* object = MakeObject(width, height, 0, channels, kiln);
        for (int l = 0; l < object->GetLevelCount(); ++l)
            for (int c = 0; c < channels; ++c)
                PaintLevel(object->GetLevel(l), c, [c](int x, int y) { return Pattern(x, y, c); });
        return object;
    }
    int Record(CObjectLayer* object, const char* menu = "Invert")
    {
        const int category = m_filters.IndexOfCategory("Test");
        int index = -1;
        for (int i = 0; i < m_filters.GetCategory(category)->GetEntryCount(); ++i)
            if (std::string(m_filters.GetFilter(category, i)->GetName()) == menu)
                index = i;
        m_record.SetParameterData(m_block);
        return object->RecordCheckpoint(0) && object->RecordPluginFilter(category, index, m_record);
    }
    // Channel c of the level inverted where the mask m(x) says, else kept.
    int CountWrong(CTiledImage* level, int c, bool inverted, int (*mask)(int) = nullptr)
    {
        int wrong = 0;
        for (int y = 0; y < level->GetHeight(); ++y)
            for (int x = 0; x < level->GetWidth(); ++x)
            {
                const int old = Pattern(x, y, c);
                int want = old;
                if (inverted)
                {
                    const int m = mask ? mask(x) : 255;
                    want = (m * (255 - old) + (255 - m) * old) / 255;
                }
                wrong += std::abs(kiln_test::LevelPixel(level, x, y, c) - want) > 1;
            }
        return wrong;
    }

    CFilterParameterBlock* m_block = MakeFilterParameterBlock();
    CFilterRunRecord m_record;
};

int HalfMask(int x)
{
    return x < 100 ? 255 : x < 200 ? 100 : 0;
}

TEST_F(PlugInFilterOperationTest, RecordBytesNameTheRunAndTheEntry)
{
    CObjectLayer* object = MakePainted(64, 64);
    ASSERT_TRUE(Record(object, "Wild Rects"));
    ASSERT_EQ(object->GetFilterRuns()->GetCount(), 1);
    EXPECT_EQ(object->GetFilterRuns()->GetFilterOpAt<CFilterRunRecord>(0)->GetParameterData(),
              m_block);
    std::uint8_t bytes[64];
    const int n = MakePlugInFilterRecord(0, "Test", "Wild Rects", bytes, sizeof bytes);
    EXPECT_EQ(n, 4 + 5 + 11);
    CPlugInFilterOperation op;
    EXPECT_TRUE(op.IsRecordExecutable(bytes, n));
    EXPECT_FALSE(op.IsRecordExecutable(bytes, n - 1));
    EXPECT_FALSE(op.IsRecordExecutable(bytes, 8));
    EXPECT_TRUE(op.NeedsPreviousState(bytes, nullptr));
}

TEST_F(PlugInFilterOperationTest, ALevelOfManyTilesRunsTheModuleOnceAndStampsEveryTile)
{
    CObjectLayer* object = MakePainted(6 * 128, 4 * 128);
    ASSERT_TRUE(Record(object));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(Log()->runCount, 1);
    EXPECT_EQ(Log()->parameterCalls, 1);
    CTiledImage* level = object->GetLevel0();
    const int last = level->GetTileStampAt(0, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(level->GetTileStampAt(c, r), last);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(CountWrong(level, c, true), 0);
}

TEST_F(PlugInFilterOperationTest, UndoRedoAndAnotherLevelGiveTheSameResult)
{
    CObjectLayer* object = MakePainted(300, 160, 3, 1);
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return HalfMask(x); });
    ASSERT_TRUE(Record(object));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(CountWrong(object->GetLevel0(), 0, true, HalfMask), 0);
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(CountWrong(object->GetLevel0(), 0, false), 0);
    ASSERT_TRUE(object->Redo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(CountWrong(object->GetLevel0(), 2, true, HalfMask), 0);
    // Level 1 has no mask: the whole level, with the kept parameters.
    ASSERT_TRUE(UpdateLevelTiles(object, 1));
    EXPECT_EQ(CountWrong(object->GetLevel(1), 1, true), 0);
    EXPECT_EQ(Log()->parameterCalls, 1);
}

TEST_F(PlugInFilterOperationTest, ARecordReadBackAsksOnceOnTheDummyImage)
{
    CObjectLayer* object = MakePainted(200, 200, 3, 1);
    ASSERT_TRUE(Record(object));
    // A document's record comes back with its colours only.
    CFilterRunRecord* run = object->GetFilterRuns()->GetFilterOpAt<CFilterRunRecord>(0);
    run->SetParameterData(nullptr);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 2));
    EXPECT_EQ(Log()->parameterCalls, 1);
    EXPECT_EQ(Log()->parameterRuns[0].sizeV, 300);
    EXPECT_NE(run->GetParameterData(), nullptr);
    EXPECT_EQ(Log()->runCount, 2);
    EXPECT_EQ(CountWrong(object->GetLevel(2), 0, true), 0);
}

TEST_F(PlugInFilterOperationTest, SelectedExtraChannelsRunOneByOneAsGrey)
{
    CObjectLayer* object = MakePainted(100, 100, 5);
    CTiledImage* level = object->GetLevel0();
    CTileStateStack* stack = level->GetTileStack(0, 0);
    for (int c = 0; c < 5; ++c)
        stack->SetChannelSelected(c, c == 3 || c == 4);
    ASSERT_TRUE(Record(object));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    ASSERT_EQ(Log()->runCount, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(Log()->runs[i].planes, 1);
        EXPECT_EQ(Log()->runs[i].imageMode, PLUGIN_MODE_GRAY);
    }
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(CountWrong(level, c, c >= 3), 0) << c;
}

TEST_F(PlugInFilterOperationTest, AMissingPlugInReplaysAsNothing)
{
    CObjectLayer* object = MakePainted(200, 130);
    ASSERT_TRUE(Record(object));
    m_filters.Clear();
    ASSERT_TRUE(m_filters.AddFilter("Test", "Other", "none", 0, nullptr, ""));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(Log()->runCount, 0);
    EXPECT_EQ(CountWrong(object->GetLevel0(), 0, false), 0);
    EXPECT_EQ(object->GetLevel0()->GetTileStampAt(1, 1), object->GetLevel0()->GetTileStampAt(0, 0));
}

TEST_F(PlugInFilterOperationTest, AFailingModuleLeavesTheLevelAndFailsTheReplay)
{
    CObjectLayer* object = MakePainted(200, 300);
    ASSERT_TRUE(Record(object, "Failing"));
    kiln_test::CCollectedErrors errors;
    EXPECT_FALSE(UpdateLevelTiles(object, 0));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(CountWrong(object->GetLevel0(), c, false), 0);
}

TEST_F(PlugInFilterOperationTest, ACancelledParametersCallStampsNothing)
{
    CObjectLayer* object = MakePainted(100, 100);
    ASSERT_TRUE(Record(object, "Cancel..."));
    int cancelled = 0;
    EXPECT_TRUE(object->UpdateLevel(0, 0, &cancelled));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(m_block->m_obtained, 0);
    EXPECT_EQ(CountWrong(object->GetLevel0(), 0, false), 0);
}

} // namespace
