#include "kiln/operations/channel_operations.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/pixel_callback_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using engine_test::LevelPixel;
using engine_test::PaintLevel;

// Inverts, but fails on the pass given by g_failOnPass (counting from 0).
int g_pass = 0;
int g_failOnPass = -1;
int FailingInvertKernel(CTile* target, CTileJob*)
{
    if (g_pass++ == g_failOnPass)
        return 0;
    return target->Invert();
}

// Channel records are p0 channel first; an id whose operation comes later carries the test's.
constexpr OperationId FAILING_INVERT = OP_POSTERIZE;

class ChannelOperationTest : public CEngineTest
{
protected:
    void RegisterFactories() override
    {
        // The channel calculations' operations come with their kernels.
        ASSERT_TRUE(RegisterToneAndMaskOperations());
        RegisterOperationFactory(FAILING_INVERT,
                                 []() -> CTileOperation*
                                 { return new COneChannelOperation(FailingInvertKernel); });
    }
    void Make(int mode, int channels)
    {
        m_object.reset(new CObjectLayer(150, 140, mode, CColor(), channels, 2, 0));
        ASSERT_TRUE(m_object && m_object->IsValid());
        g_pass = 0;
        g_failOnPass = -1;
    }
    void TearDown() override
    {
        m_object.reset();
        CEngineTest::TearDown();
    }
    CTiledImage* Level() { return m_object->GetLevel(0); }
    int Update() { return m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr); }

    std::unique_ptr<CObjectLayer> m_object;
};

// Every channel operation on solid planes A = 200 (channel 0), B = 60 (1), C = 128 (2).
TEST_F(ChannelOperationTest, EveryChannelOperationAtItsPosition)
{
    const struct
    {
        OperationId id;
        std::vector<std::int32_t> parameters;
        int channel;
        int expected;
    } cases[] = {
        {OP_CHANNEL_FILL, {3, 0x17F}, 3, 0x7F},
        {OP_CHANNEL_INVERT, {0}, 0, 55},
        {OP_CHANNEL_MAP, {0, 300}, 0, 200},
        {OP_CHANNEL_MAP, {0, -5}, 0, 0},
        {OP_CHANNEL_MAP, {0, 128}, 0, ProductOf(200, 128)},
        {OP_CHANNEL_COPY, {1, 3}, 3, 60},
        {OP_CHANNEL_ADD, {0, 1, 3, 10}, 3, 255},
        {OP_CHANNEL_ADD, {0, 1, 3, -100}, 3, 160},
        {OP_CHANNEL_SUBTRACT, {0, 1, 3, 5}, 3, 145},
        {OP_CHANNEL_SUBTRACT, {1, 0, 3, 0}, 3, 0},
        {OP_CHANNEL_DIFFERENCE, {1, 0, 3}, 3, 140},
        {OP_CHANNEL_COMBINE, {0, 1, 3}, 3, ProductOf(200, 60)},
        {OP_CHANNEL_MINIMUM, {0, 1, 3}, 3, 60},
        {OP_CHANNEL_MAXIMUM, {1, 0, 3}, 3, 200},
        {OP_CHANNEL_BLEND, {0, 1, 3, 0x140}, 3, ProductOf(64, 60) + ProductOf(191, 200)},
        {OP_CHANNEL_BLEND_MASKED, {0, 1, 2, 3}, 3, ProductOf(127, 200) + ProductOf(128, 60)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        Make(COLOR_MODE_GRAY, 4);
        CTileStateStack* stack = Level()->GetTileStack(0, 0);
        ASSERT_TRUE(stack->FillPlane(0, 200));
        ASSERT_TRUE(stack->FillPlane(1, 60));
        ASSERT_TRUE(stack->FillPlane(2, 128));
        ASSERT_TRUE(m_object->RecordOperationInts(c.id, c.parameters.data(),
                                                  static_cast<int>(c.parameters.size())));
        ASSERT_TRUE(Update());
        EXPECT_EQ(LevelPixel(Level(), 9, 9, c.channel), c.expected);
    }
}

TEST_F(ChannelOperationTest, FillOfEveryColourChannelLeavesAdditionalChannelsAlone)
{
    Make(COLOR_MODE_CMYK, 6);
    PaintLevel(Level(), 4, [](int, int) { return 9; });
    ASSERT_TRUE(m_object->RecordInts(OP_CHANNEL_FILL, -1, 0x1C8));
    ASSERT_TRUE(Update());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(LevelPixel(Level(), 5, 5, c), 0xC8);
    EXPECT_EQ(LevelPixel(Level(), 5, 5, 4), 9);
    EXPECT_EQ(LevelPixel(Level(), 5, 5, 5), 0);
    CTileOperation* operation = m_registry->GetOperation(m_registry->FindPosition(OP_CHANNEL_FILL));
    EXPECT_TRUE(operation->NeedsSpareState());
}

TEST_F(ChannelOperationTest, EveryPassReadsThePlanesEarlierPassesWrote)
{
    Make(COLOR_MODE_RGB, 3);
    PaintLevel(Level(), 0, [](int x, int) { return x; });
    PaintLevel(Level(), 1, [](int, int y) { return y; });
    PaintLevel(Level(), 2, [](int x, int y) { return (x + y) / 2; });
    ASSERT_TRUE(m_object->RecordInts(OP_CHANNEL_ADD, 1, 2, -1, 3));
    ASSERT_TRUE(Update());
    for (int y = 0; y < 128; y += 17)
        for (int x = 0; x < 128; x += 13)
        {
            int ch1 = y;
            int ch2 = (x + y) / 2;
            int pass0 = std::min(255, ch1 + ch2 + 3);
            int pass1 = std::min(255, ch1 + ch2 + 3);
            int pass2 = std::min(255, pass1 + pass1 + 3);
            EXPECT_EQ(LevelPixel(Level(), x, y, 0), pass0);
            EXPECT_EQ(LevelPixel(Level(), x, y, 1), pass1);
            EXPECT_EQ(LevelPixel(Level(), x, y, 2), pass2);
        }
}

// A fixed target that is also a source reads that source as it was before the record.
TEST_F(ChannelOperationTest, TargetThatIsAlsoASourceReadsItsOldValues)
{
    auto ch0 = [](int x, int) { return x; };
    auto ch1 = [](int, int y) { return y; };
    auto ch2 = [](int x, int y) { return (x * 3 + y) & 127; };
    struct Case
    {
        const char* what;
        int id;
        std::vector<int> parameters;
        int (*expected)(int a0, int a1, int a2);
    } cases[] = {
        {"ch2 = ch1 + ch2", OP_CHANNEL_ADD, {1, 2, 2, 0},
         [](int, int a1, int a2) { return std::min(255, a1 + a2); }},
        {"ch2 = ch2 + ch1 + 5", OP_CHANNEL_ADD, {2, 1, 2, 5},
         [](int, int a1, int a2) { return std::min(255, a1 + a2 + 5); }},
        {"ch1 = max(ch0, ch1)", OP_CHANNEL_MAXIMUM, {0, 1, 1, 0},
         [](int a0, int a1, int) { return std::max(a0, a1); }},
        {"blend of ch0 and ch1 through ch2 into ch2", OP_CHANNEL_BLEND_MASKED, {0, 1, 2, 2},
         [](int a0, int a1, int a2) { return ProductOf(255 - a2, a0) + ProductOf(a2, a1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(COLOR_MODE_RGB, 3);
        PaintLevel(Level(), 0, ch0);
        PaintLevel(Level(), 1, ch1);
        PaintLevel(Level(), 2, ch2);
        ASSERT_TRUE(m_object->RecordOperationInts(c.id, c.parameters.data(),
                                                  static_cast<int>(c.parameters.size())));
        ASSERT_TRUE(Update());
        const int target = c.id == OP_CHANNEL_BLEND_MASKED ? c.parameters[3] : c.parameters[2];
        int wrong = 0;
        for (int y = 0; y < 128; y += 7)
            for (int x = 0; x < 128; x += 5)
                if (LevelPixel(Level(), x, y, target) != c.expected(ch0(x, y), ch1(x, y), ch2(x, y)))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ChannelOperationTest, FixedTargetWithAnEveryChannelSourceReadsChannelZero)
{
    Make(COLOR_MODE_RGB, 3);
    PaintLevel(Level(), 0, [](int x, int y) { return x ^ y; });
    ASSERT_TRUE(m_object->RecordInts(OP_CHANNEL_COPY, -1, 2));
    ASSERT_TRUE(Update());
    EXPECT_EQ(LevelPixel(Level(), 7, 3, 2), 7 ^ 3);
    EXPECT_EQ(LevelPixel(Level(), 100, 64, 2), 100 ^ 64);
    EXPECT_EQ(LevelPixel(Level(), 100, 64, 1), 0);
}

TEST_F(ChannelOperationTest, SolidMixingChannelBlendsByItsValue)
{
    Make(COLOR_MODE_GRAY, 4);
    PaintLevel(Level(), 0, [](int, int) { return 200; });
    PaintLevel(Level(), 1, [](int, int) { return 40; });
    ASSERT_TRUE(Level()->GetTileStack(0, 0)->FillPlane(2, 128));
    ASSERT_TRUE(m_object->RecordInts(OP_CHANNEL_BLEND_MASKED, 0, 1, 2, 3));
    ASSERT_TRUE(Update());
    int expected = ProductOf(255 - 128, 200) + ProductOf(128, 40);
    EXPECT_EQ(LevelPixel(Level(), 3, 3, 3), expected);
}

TEST_F(ChannelOperationTest, TilesOutsideTheSelectionChangeAllTheSame)
{
    Make(COLOR_MODE_RGB, 3);
    ASSERT_TRUE(Level()->GetTileStack(0, 0)->EnsureMaskPlane(0));
    ASSERT_TRUE(m_object->RecordInts(OP_CHANNEL_FILL, 1, 77));
    ASSERT_TRUE(Update());
    EXPECT_EQ(LevelPixel(Level(), 0, 0, 1), 77);
}

TEST_F(ChannelOperationTest, ChannelThatNamesNoPlaneFailsTheRecordWithoutAChange)
{
    Make(COLOR_MODE_RGB, 3);
    PaintLevel(Level(), 0, [](int, int) { return 11; });
    ASSERT_TRUE(m_object->RecordInts(OP_CHANNEL_COPY, 0, 7));
    EXPECT_FALSE(Update());
    EXPECT_EQ(Level()->GetTileStampAt(0, 0), 0);
    EXPECT_EQ(LevelPixel(Level(), 0, 0, 0), 11);
}

TEST_F(ChannelOperationTest, FailingPassLeavesTheTileAsBeforeAndTheRetryAppliesOnce)
{
    Make(COLOR_MODE_RGB, 3);
    PaintLevel(Level(), 0, [](int, int) { return 10; });
    PaintLevel(Level(), 1, [](int, int) { return 20; });
    PaintLevel(Level(), 2, [](int, int) { return 30; });
    ASSERT_TRUE(m_object->RecordInts(FAILING_INVERT, -1));
    // Passes 0 and 1 invert, pass 2 fails.
    g_failOnPass = 2;
    EXPECT_FALSE(Update());
    EXPECT_EQ(Level()->GetTileStampAt(0, 0), 0);
    EXPECT_EQ(LevelPixel(Level(), 1, 1, 0), 10);
    EXPECT_EQ(LevelPixel(Level(), 1, 1, 1), 20);
    EXPECT_EQ(LevelPixel(Level(), 1, 1, 2), 30);
    g_failOnPass = -1;
    ASSERT_TRUE(Update());
    EXPECT_EQ(Level()->GetTileStampAt(0, 0), 1);
    EXPECT_EQ(LevelPixel(Level(), 1, 1, 0), 245);
    EXPECT_EQ(LevelPixel(Level(), 1, 1, 1), 235);
    EXPECT_EQ(LevelPixel(Level(), 1, 1, 2), 225);
}

} // namespace
