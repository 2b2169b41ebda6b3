#include "kiln/operations/state_operations.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace
{

using engine_test::CEngineTest;

std::vector<std::uint8_t> Ints(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> bytes(MAX_RECORD_BYTES, 0);
    int i = 0;
    for (std::int32_t v : values)
    {
        for (int b = 0; b < 4; ++b)
            bytes[static_cast<std::size_t>(4 * i + b)] =
                static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * b)) & 255);
        ++i;
    }
    return bytes;
}

class StateOperationTest : public CEngineTest
{
protected:
    void Make(int mode, int channels, int depth)
    {
        m_object.reset(new CObjectLayer(200, 130, mode, CColor(), channels, depth, 0));
        ASSERT_TRUE(m_object && m_object->IsValid());
    }
    void TearDown() override
    {
        m_object.reset();
        CEngineTest::TearDown();
    }
    // Runs one operation on tile (0, 0) as a record would.
    int Run(OperationId id, const std::vector<std::uint8_t>& record, int length)
    {
        CTileOperation* operation = m_registry->GetOperation(m_registry->FindPosition(id));
        EXPECT_NE(operation, nullptr);
        CTileJob job(m_object.get(), 0, CIntPoint(0, 0), 0, record.data(), operation, length);
        int cancelled = 0;
        return operation->Execute(&job, 0, &cancelled);
    }
    CTileStateStack* Stack() { return m_object->GetLevel(0)->GetTileStack(0, 0); }
    CTileChannelSet* State() { return Stack()->GetState(0); }
    int Update() { return m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr); }

    std::unique_ptr<CObjectLayer> m_object;
};

TEST_F(StateOperationTest, UndoAndRedoRotateTheStatesTheCheckpointSaved)
{
    Make(COLOR_MODE_RGB, 3, 2);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordChannelFlag(0, 77));
    ASSERT_TRUE(Update());
    EXPECT_EQ(State()->GetChannelFlag(0), 77);
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(Update());
    EXPECT_EQ(State()->GetChannelFlag(0), 255);
    ASSERT_TRUE(m_object->Redo());
    ASSERT_TRUE(Update());
    EXPECT_EQ(State()->GetChannelFlag(0), 77);
    // A tile never computed runs the checkpoint, the step, the undo and the redo in a row and
    // ends the same.
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(1, 1), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStack(1, 1)->GetChannelFlag(0), 77);
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(1, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStack(1, 0)->GetChannelFlag(0), 255);
}

TEST_F(StateOperationTest, UndoWithOneStatePerTileChangesNothing)
{
    Make(COLOR_MODE_RGB, 3, 1);
    auto none = Ints({});
    ASSERT_TRUE(Run(OP_GROUP_BEGIN, none, 1));
    State()->SetChannelFlag(0, 9);
    ASSERT_TRUE(Run(OP_UNDO, none, 0));
    EXPECT_EQ(State()->GetChannelFlag(0), 9);
    ASSERT_TRUE(Run(OP_REDO, none, 0));
    EXPECT_EQ(State()->GetChannelFlag(0), 9);
    EXPECT_EQ(Stack()->GetCount(), 1);
}

TEST_F(StateOperationTest, RedoWithoutAParkedStateChangesNothing)
{
    Make(COLOR_MODE_RGB, 3, 3);
    auto none = Ints({});
    ASSERT_TRUE(Run(OP_GROUP_BEGIN, none, 1));
    State()->SetChannelFlag(1, 5);
    ASSERT_TRUE(Run(OP_REDO, none, 0));
    EXPECT_EQ(State()->GetChannelFlag(1), 5);
    ASSERT_TRUE(Run(OP_UNDO, none, 0));
    EXPECT_EQ(State()->GetChannelFlag(1), 255);
    ASSERT_TRUE(Run(OP_REDO, none, 0));
    EXPECT_EQ(State()->GetChannelFlag(1), 5);
}

TEST_F(StateOperationTest, SharedCheckpointKeepsNoCopyAndReleaseFindsNothingToFree)
{
    Make(COLOR_MODE_RGB, 3, 3);
    auto shared = Ints({1});
    ASSERT_TRUE(Run(OP_GROUP_BEGIN, shared, 1));
    EXPECT_EQ(Stack()->GetEntry(1), nullptr);
    ASSERT_TRUE(Run(OP_GROUP_RELEASE_PREVIOUS, Ints({}), 0));
    EXPECT_EQ(Stack()->GetEntry(1), nullptr);
    // A copy's planes are released, its structure kept.
    ASSERT_TRUE(State()->FillPlane(0, 40));
    ASSERT_TRUE(Run(OP_GROUP_BEGIN, Ints({0}), 1));
    ASSERT_NE(Stack()->GetEntry(1), nullptr);
    ASSERT_NE(Stack()->GetEntry(1)->GetPlane(0), nullptr);
    ASSERT_TRUE(Run(OP_GROUP_RELEASE_PREVIOUS, Ints({}), 0));
    ASSERT_NE(Stack()->GetEntry(1), nullptr);
    EXPECT_EQ(Stack()->GetEntry(1)->GetPlane(0), nullptr);
    EXPECT_EQ(Stack()->GetEntry(1)->GetChannelCount(), 3);
    ASSERT_TRUE(Run(OP_GROUP_PLACEHOLDER, Ints({}), 0));
}

TEST_F(StateOperationTest, ChannelBitsOfEveryMask)
{
    Make(COLOR_MODE_RGB, 5, 2);
    const struct
    {
        OperationId id;
        int bit;
    } masks[] = {{OP_SET_CHANNEL_BIT0, 0}, {OP_SET_CHANNEL_BIT1, 1}, {OP_SET_CHANNEL_SELECTED, 2},
                 {OP_SET_CHANNEL_BIT3, 3}, {OP_SET_CHANNEL_BIT4, 4}, {OP_SET_CHANNEL_BIT5, 5}};
    for (const auto& m : masks)
    {
        SCOPED_TRACE(m.bit);
        ASSERT_TRUE(Run(m.id, Ints({4, 1}), 8));
        EXPECT_TRUE(State()->TestChannelBit(m.bit, 4));
        ASSERT_TRUE(Run(m.id, Ints({4, 0}), 8));
        EXPECT_FALSE(State()->TestChannelBit(m.bit, 4));
        // A channel a mask cannot hold changes nothing and succeeds.
        std::uint32_t before[CHANNEL_BIT_WORDS];
        State()->GetChannelBits(before);
        for (int channel : {-1, -100, 32, 33, 64, 1000, INT32_MAX, INT32_MIN})
            ASSERT_TRUE(Run(m.id, Ints({channel, 1}), 8));
        std::uint32_t after[CHANNEL_BIT_WORDS];
        State()->GetChannelBits(after);
        for (int w = 0; w < CHANNEL_BIT_WORDS; ++w)
            EXPECT_EQ(before[w], after[w]);
    }
}

TEST_F(StateOperationTest, OnlyOneChannelInBitOneOrSelected)
{
    Make(COLOR_MODE_CMYK, 6, 2);
    ASSERT_TRUE(Run(OP_SET_ONLY_CHANNEL_BIT1, Ints({2}), 4));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(State()->TestChannelBit1(c), c == 2);
    ASSERT_TRUE(Run(OP_SELECT_ONLY_CHANNEL, Ints({5}), 4));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(State()->IsChannelSelected(c), c == 5);
    // An index equal to the channel count leaves none selected.
    ASSERT_TRUE(Run(OP_SELECT_ONLY_CHANNEL, Ints({6}), 4));
    EXPECT_EQ(State()->CountSelected(), 0);
}

TEST_F(StateOperationTest, ChannelColourTakesTheComponentsOfTheStatesMode)
{
    const struct
    {
        int mode;
        CColor expected;
    } cases[] = {
        {COLOR_MODE_GRAY, CColor(100, 0, 0, 0)},
        {COLOR_MODE_RGB, CColor(100, 200, 300, 0)},
        {COLOR_MODE_CMYK, CColor(100, 200, 300, 400)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Make(c.mode, 5, 2);
        ASSERT_TRUE(Run(OP_SET_CHANNEL_COLOR, Ints({4, 100, 200, 300, 400}), 20));
        CColor color;
        State()->GetChannelColor(4, &color);
        EXPECT_EQ(color, c.expected);
        // Beyond the channels: nothing, and success.
        State()->GetChannelColor(0, &color);
        ASSERT_TRUE(Run(OP_SET_CHANNEL_COLOR, Ints({5, 1, 1, 1, 1}), 20));
        ASSERT_TRUE(Run(OP_SET_CHANNEL_COLOR, Ints({-1, 1, 1, 1, 1}), 20));
        CColor after;
        State()->GetChannelColor(0, &after);
        EXPECT_EQ(after, color);
    }
}

TEST_F(StateOperationTest, ChannelFlagTakesTheLowByte)
{
    Make(COLOR_MODE_RGB, 4, 2);
    ASSERT_TRUE(Run(OP_SET_CHANNEL_FLAG, Ints({3, 0x1234}), 8));
    EXPECT_EQ(State()->GetChannelFlag(3), 0x34);
    for (int channel : {4, 31, 32, 5000, -1})
        ASSERT_TRUE(Run(OP_SET_CHANNEL_FLAG, Ints({channel, 1}), 8));
    EXPECT_EQ(State()->GetChannelFlag(3), 0x34);
    EXPECT_EQ(State()->GetChannelFlag(0), 255);
}

TEST_F(StateOperationTest, AddChannelMakesASolidPlaneOfTheFillValue)
{
    Make(COLOR_MODE_RGB, 3, 2);
    ASSERT_TRUE(Run(OP_ADD_CHANNEL, Ints({0x1FF}), 4));
    ASSERT_EQ(State()->GetChannelCount(), 4);
    CTile* plane = State()->GetPlane(3);
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->IsSolidFull());
    for (int i = 4; i < MAX_TILE_CHANNELS; ++i)
        ASSERT_TRUE(Run(OP_ADD_CHANNEL, Ints({i}), 4));
    EXPECT_EQ(State()->GetChannelCount(), MAX_TILE_CHANNELS);
    // A 33rd channel fails the record and leaves the state as it was.
    EXPECT_FALSE(Run(OP_ADD_CHANNEL, Ints({1}), 4));
    EXPECT_EQ(State()->GetChannelCount(), MAX_TILE_CHANNELS);
}

TEST_F(StateOperationTest, AddChannelThatCannotMakeItsPlaneLeavesNoChannelBehind)
{
    Make(COLOR_MODE_RGB, 3, 2);
    ASSERT_NE(State(), nullptr);
    int failures = 0;
    for (int skip = 0; skip < 6; ++skip)
    {
        SCOPED_TRACE(skip);
        int before = State()->GetChannelCount();
        kiln_test::CRefusingHeap::RefuseAfter(skip, 2);
        int ok = Run(OP_ADD_CHANNEL, Ints({7}), 4);
        kiln_test::CRefusingHeap::Disarm();
        EXPECT_EQ(State()->GetChannelCount(), before + (ok ? 1 : 0));
        failures += ok ? 0 : 1;
    }
    EXPECT_GT(failures, 0);
}

TEST_F(StateOperationTest, RemoveChannelMovesTheLaterOnesDown)
{
    Make(COLOR_MODE_RGB, 4, 2);
    CTileChannelSet* state = State();
    ASSERT_TRUE(state->FillPlane(2, 22));
    ASSERT_TRUE(state->FillPlane(3, 33));
    state->SetChannelColor(2, CColor(2, 2, 2, 2));
    state->SetChannelColor(3, CColor(3, 3, 3, 3));
    state->SetChannelFlag(2, 20);
    state->SetChannelFlag(3, 30);
    state->SetChannelBit5(3, true);
    state->SetChannelBit5(2, false);
    ASSERT_TRUE(Run(OP_REMOVE_CHANNEL, Ints({1}), 4));
    ASSERT_EQ(State()->GetChannelCount(), 3);
    CColor color;
    State()->GetChannelColor(1, &color);
    EXPECT_EQ(color, CColor(2, 2, 2, 2));
    State()->GetChannelColor(2, &color);
    EXPECT_EQ(color, CColor(3, 3, 3, 3));
    EXPECT_EQ(State()->GetChannelFlag(1), 20);
    EXPECT_EQ(State()->GetChannelFlag(2), 30);
    EXPECT_TRUE(State()->TestChannelBit5(2));
    EXPECT_FALSE(State()->TestChannelBit5(1));
    EXPECT_EQ(State()->GetPlane(1)->GetSolidValue(), 22);
    EXPECT_EQ(State()->GetPlane(2)->GetSolidValue(), 33);
    // Beyond the channels: nothing, and success.
    ASSERT_TRUE(Run(OP_REMOVE_CHANNEL, Ints({3}), 4));
    ASSERT_TRUE(Run(OP_REMOVE_CHANNEL, Ints({400}), 4));
    EXPECT_EQ(State()->GetChannelCount(), 3);
}

TEST_F(StateOperationTest, RemoveChannelMinusOneRemovesTheMaskAndKeepsEveryChannel)
{
    Make(COLOR_MODE_RGB, 3, 2);
    ASSERT_TRUE(State()->EnsureMaskPlane(128));
    ASSERT_TRUE(Run(OP_REMOVE_CHANNEL, Ints({-1}), 4));
    EXPECT_EQ(State()->GetMaskPlane(), nullptr);
    EXPECT_EQ(State()->GetChannelCount(), 3);
}

TEST_F(StateOperationTest, ChannelMasksAreStoredWhole)
{
    Make(COLOR_MODE_RGB, 3, 2);
    ASSERT_TRUE(Run(OP_SET_CHANNEL_MASKS,
                    Ints({1, 2, 4, 8, 16, static_cast<std::int32_t>(0xFFFFFFFFu)}), 24));
    std::uint32_t bits[CHANNEL_BIT_WORDS];
    State()->GetChannelBits(bits);
    const std::uint32_t expected[] = {1, 2, 4, 8, 16, 0xFFFFFFFFu};
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        EXPECT_EQ(bits[i], expected[i]);
}

TEST_F(StateOperationTest, TextureRecordGoesIntoTheObjectAndAlwaysRunsToItsEnd)
{
    Make(COLOR_MODE_RGB, 3, 2);
    std::vector<std::uint8_t> record(MAX_RECORD_BYTES, 0);
    for (int i = 0; i < TEXTURE_RECORD_BYTES; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    ASSERT_TRUE(Run(OP_SET_TEXTURE, record, TEXTURE_RECORD_BYTES));
    std::uint8_t texture[TEXTURE_RECORD_BYTES];
    m_object->GetTexture(texture);
    for (int i = 0; i < TEXTURE_RECORD_BYTES; ++i)
        EXPECT_EQ(texture[i], i + 1);
    CTileOperation* operation = m_registry->GetOperation(m_registry->FindPosition(OP_SET_TEXTURE));
    EXPECT_FALSE(operation->IsInterruptible());
}

TEST_F(StateOperationTest, StructureEstimatesOfAddingAndRemovingChannels)
{
    CAddChannelOperation add;
    CRemoveChannelOperation remove;
    int mode = COLOR_MODE_RGB;
    int mask = 1;
    int count = 31;
    int maximum = 31;
    auto zero = Ints({0});
    add.AccumulateChannels(&mode, &mask, &count, &maximum, zero.data());
    add.AccumulateChannels(&mode, &mask, &count, &maximum, zero.data());
    EXPECT_EQ(count, 32);
    EXPECT_EQ(maximum, 32);
    remove.AccumulateChannels(&mode, &mask, &count, &maximum, zero.data());
    EXPECT_EQ(count, 31);
    EXPECT_EQ(maximum, 32);
    auto minus = Ints({-1});
    remove.AccumulateChannels(&mode, &mask, &count, &maximum, minus.data());
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(count, 31);
    count = 0;
    remove.AccumulateChannels(&mode, &mask, &count, &maximum, zero.data());
    EXPECT_EQ(count, 0);
}

} // namespace
