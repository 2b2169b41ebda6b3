#include "tile_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/testing/files.h"
#include "kiln/tiles/state_stack.h"

#include <memory>

namespace
{

using StackPtr = std::unique_ptr<CTileStateStack>;

class StateStackTest : public CTileMemoryTest
{
};

// The value of plane 0 of state s, which every test keeps solid.
int ValueOf(CTileStateStack* stack, int s)
{
    CTile* plane = stack->GetPlane(0, s);
    return plane ? plane->GetSolidValue() : -1;
}

// Values 1, 2 and 3 with stamps 10, 20 and 30, each pushed as a copy before the next.
bool MakeThreeStates(CTileStateStack* stack)
{
    for (int v = 1; v <= 3; ++v)
    {
        if (v > 1 && !stack->PushCopy())
            return false;
        if (!stack->FillPlane(0, static_cast<std::uint8_t>(v)))
            return false;
        stack->SetCurrentStamp(10 * v);
    }
    return true;
}

TEST_F(StateStackTest, CapacityOneKeepsNoUndoStep)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 1));
    ASSERT_TRUE(stack->IsValid());
    ASSERT_TRUE(stack->FillPlane(0, 5));
    EXPECT_TRUE(stack->PushCopy());
    EXPECT_TRUE(stack->PushShared());
    EXPECT_EQ(stack->GetUndoCount(), 0);
    CTileChannelSet* current = stack->GetState(0);
    stack->Undo();
    EXPECT_EQ(stack->GetState(0), current);
    EXPECT_EQ(stack->GetParkedCount(), 0);
}

TEST_F(StateStackTest, DropHistoryKeepsOnlyTheCurrentState)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 4));
    ASSERT_TRUE(MakeThreeStates(stack.get()));
    stack->Undo();
    ASSERT_EQ(stack->GetParkedCount(), 1);
    CTileChannelSet* current = stack->GetState(0);
    stack->DropHistory();
    EXPECT_EQ(stack->GetState(0), current);
    EXPECT_EQ(stack->GetCount(), 1);
    EXPECT_EQ(stack->GetParkedCount(), 0);
    EXPECT_EQ(stack->GetUndoCount(), 0);
    for (int i = 1; i < stack->GetCapacity(); ++i)
    {
        EXPECT_EQ(stack->GetEntry(i), nullptr) << i;
        EXPECT_EQ(stack->GetStamp(i), 0) << i;
    }
    EXPECT_EQ(ValueOf(stack.get(), 0), 2);
    EXPECT_EQ(stack->GetCurrentStamp(), 20);
}

TEST_F(StateStackTest, AverageColorsReadTheCurrentAndThePreviousState)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 2));
    ASSERT_TRUE(stack->FillPlane(0, 40));
    CColor current, previous;
    // No undo state: the previous colour is the current one.
    ASSERT_EQ(stack->AverageColors(CIntPoint(5, 5), &current, &previous, 1, nullptr), 1);
    CColor expected;
    ASSERT_EQ(stack->GetState(0)->AverageColorAt(CIntPoint(5, 5), &expected, 1, nullptr), 1);
    EXPECT_EQ(current, expected);
    EXPECT_EQ(previous, expected);

    ASSERT_TRUE(stack->PushCopy());
    ASSERT_TRUE(stack->FillPlane(0, 200));
    ASSERT_EQ(stack->AverageColors(CIntPoint(5, 5), &current, &previous, 1, nullptr), 1);
    EXPECT_EQ(previous, expected);
    CColor now;
    ASSERT_EQ(stack->GetState(0)->AverageColorAt(CIntPoint(5, 5), &now, 1, nullptr), 1);
    EXPECT_EQ(current, now);
    EXPECT_NE(current, previous);
}

TEST_F(StateStackTest, AFullStackRecyclesItsOldestSet)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 3));
    ASSERT_TRUE(MakeThreeStates(stack.get()));
    EXPECT_EQ(stack->GetUndoCount(), 2);
    CTileChannelSet* oldest = stack->GetEntry(2);
    ASSERT_TRUE(stack->PushCopy());
    EXPECT_EQ(stack->GetUndoCount(), 2);
    EXPECT_EQ(stack->GetEntry(0), oldest); // recycled, planes and all
    EXPECT_EQ(ValueOf(stack.get(), 0), 3);
    EXPECT_EQ(ValueOf(stack.get(), 1), 3);
    EXPECT_EQ(ValueOf(stack.get(), 2), 2);
    EXPECT_EQ(stack->GetStamp(0), 30);
    EXPECT_EQ(stack->GetStamp(1), 30);
    EXPECT_EQ(stack->GetStamp(2), 20);
}

TEST_F(StateStackTest, UndoAndRedoRotateStatesAndStampsAtCapacity)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 3));
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE(stack->FillPlane(0, static_cast<std::uint8_t>(step)));
        stack->SetCurrentStamp(step * 10);
        if (step < 4)
        {
            ASSERT_TRUE(stack->PushCopy());
        }
    }
    // Current 4 (stamp 40), undo states 3 (30) and 2 (20).
    ASSERT_EQ(stack->GetUndoCount(), 2);
    stack->Undo();
    EXPECT_EQ(ValueOf(stack.get(), 0), 3);
    EXPECT_EQ(stack->GetCurrentStamp(), 30);
    EXPECT_EQ(stack->GetParkedCount(), 1);
    stack->Undo();
    EXPECT_EQ(ValueOf(stack.get(), 0), 2);
    EXPECT_EQ(stack->GetCurrentStamp(), 20);
    stack->Undo(); // nothing left
    EXPECT_EQ(ValueOf(stack.get(), 0), 2);
    EXPECT_EQ(stack->GetParkedCount(), 2);
    stack->Redo();
    EXPECT_EQ(ValueOf(stack.get(), 0), 3);
    EXPECT_EQ(stack->GetCurrentStamp(), 30);
    stack->Redo();
    EXPECT_EQ(ValueOf(stack.get(), 0), 4);
    EXPECT_EQ(stack->GetCurrentStamp(), 40);
    stack->Redo(); // nothing parked
    EXPECT_EQ(stack->GetParkedCount(), 0);
    EXPECT_EQ(ValueOf(stack.get(), 1), 3);
    EXPECT_EQ(ValueOf(stack.get(), 2), 2);
}

TEST_F(StateStackTest, ASharedStepUndoesInPlaceAndRedoesBackToSharing)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 3));
    ASSERT_TRUE(stack->FillPlane(0, 7));
    stack->SetCurrentStamp(5);
    ASSERT_TRUE(stack->PushShared());
    EXPECT_EQ(stack->GetEntry(1), nullptr);
    EXPECT_TRUE(stack->NeedsPreviousCopy());
    EXPECT_EQ(stack->GetState(1), stack->GetState(0));
    stack->SetCurrentStamp(6);
    CTileChannelSet* current = stack->GetEntry(0);
    stack->Undo();
    EXPECT_EQ(stack->GetEntry(0), current);
    EXPECT_EQ(stack->GetCurrentStamp(), 5);
    stack->Redo();
    EXPECT_EQ(stack->GetEntry(0), current);
    EXPECT_EQ(stack->GetEntry(1), nullptr);
    EXPECT_EQ(stack->GetCurrentStamp(), 6);
    EXPECT_EQ(stack->GetStamp(1), 5);

    // Copy on write: the shared previous state becomes a real copy before a change.
    ASSERT_TRUE(stack->EnsurePreviousCopy());
    ASSERT_NE(stack->GetEntry(1), nullptr);
    EXPECT_FALSE(stack->NeedsPreviousCopy());
    ASSERT_TRUE(stack->FillPlane(0, 8));
    EXPECT_EQ(ValueOf(stack.get(), 1), 7);
    stack->ReleasePrevious();
    EXPECT_EQ(stack->GetEntry(1)->GetPlane(0), nullptr);
}

TEST_F(StateStackTest, APushAfterAnUndoDiscardsTheParkedState)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 4));
    ASSERT_TRUE(stack->FillPlane(0, 1));
    ASSERT_TRUE(stack->PushCopy());
    ASSERT_TRUE(stack->FillPlane(0, 2));
    stack->Undo();
    ASSERT_EQ(stack->GetParkedCount(), 1);
    ASSERT_TRUE(stack->PushCopy());
    EXPECT_EQ(stack->GetParkedCount(), 0);
    EXPECT_EQ(stack->GetCount(), 2);
    EXPECT_EQ(ValueOf(stack.get(), 0), 1);
}

TEST_F(StateStackTest, GetStateWalksDownToTheNearestStoredState)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 3));
    ASSERT_TRUE(stack->PushShared());
    ASSERT_TRUE(stack->PushShared());
    EXPECT_EQ(stack->GetEntry(1), nullptr);
    EXPECT_EQ(stack->GetEntry(2), nullptr);
    EXPECT_EQ(stack->GetState(2), stack->GetEntry(0));
    EXPECT_EQ(stack->GetState(99), stack->GetEntry(0));
    EXPECT_EQ(stack->GetState(-3), stack->GetEntry(0));
}

TEST_F(StateStackTest, RewindStopsWhenNoUndoStepIsLeft)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 3));
    stack->SetCurrentStamp(10);
    ASSERT_TRUE(stack->PushCopy());
    stack->SetCurrentStamp(20);
    ASSERT_TRUE(stack->SaveSpare(15));
    stack->Rewind(2);
    EXPECT_EQ(stack->GetUndoCount(), 0);
    EXPECT_EQ(stack->GetParkedCount(), 0);
    EXPECT_EQ(stack->GetCount(), 1);
    EXPECT_EQ(stack->GetCurrentStamp(), 10);
    EXPECT_EQ(stack->GetSpare(), nullptr);
    EXPECT_EQ(stack->GetSpareStamp(), -1);
}

TEST_F(StateStackTest, SetCapacityKeepsTheStackWhenItsArraysCannotBeHad)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 3));
    ASSERT_TRUE(stack->PushCopy());
    CRefusingHeap::RefuseAll();
    EXPECT_EQ(stack->SetCapacity(7), 0);
    CRefusingHeap::Disarm();
    EXPECT_EQ(stack->GetCapacity(), 3);
    EXPECT_EQ(stack->GetCount(), 2);
    ASSERT_TRUE(stack->SetCapacity(7));
    EXPECT_EQ(stack->GetCapacity(), 7);
    ASSERT_TRUE(stack->SetCapacity(1));
    EXPECT_EQ(stack->GetCount(), 1);
    EXPECT_EQ(stack->GetEntry(1), nullptr);
    EXPECT_EQ(stack->SetCapacity(0), 0);
}

TEST_F(StateStackTest, SpareStatesAndPlaneCounts)
{
    StackPtr stack(new CTileStateStack(2, COLOR_MODE_GRAY, 3));
    ASSERT_TRUE(stack->EnsureAllPlanes());
    EXPECT_EQ(stack->PlanesForPush(), 2);
    EXPECT_EQ(stack->PlanesForPushWithSpare(), 4);
    EXPECT_EQ(stack->PlanesForPushWithMask(), 3);
    ASSERT_TRUE(stack->SaveSpare(4));
    EXPECT_EQ(stack->GetSpareStamp(), 4);
    EXPECT_NE(stack->GetSparePlane(0), nullptr);
    EXPECT_EQ(stack->GetSparePlane(-1), nullptr);
    EXPECT_EQ(stack->PlanesForPushWithSpare(), 2);
    ASSERT_TRUE(stack->PushShared());
    // Spare 2, state 0 2, the shared entry counts as its neighbour: 2.
    EXPECT_EQ(stack->CountPlanes(), 6);
    ASSERT_TRUE(stack->PushCopy());
    EXPECT_EQ(stack->PlanesForPush(), 0);
    stack->ResetSpare(9);
    EXPECT_EQ(stack->GetSpare(), nullptr);
    EXPECT_EQ(stack->GetSpareStamp(), 9);
    char name[32];
    stack->GetChannelName(name, sizeof(name), 1);
    EXPECT_STREQ(name, "# 2");
}

TEST_F(StateStackTest, AStoredStackKeepsOnlyItsCurrentStateAndSpare)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 4));
    ASSERT_TRUE(stack->FillPlane(0, 1));
    ASSERT_TRUE(stack->PushCopy());
    ASSERT_TRUE(stack->PushCopy());
    ASSERT_TRUE(stack->FillPlane(0, 3));
    stack->SetCurrentStamp(33);
    ASSERT_TRUE(stack->SaveSpare(30));
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, m_scratch.File("stack").c_str(), OPEN_UPDATE));
    ASSERT_TRUE(stack->Write(file));
    ASSERT_TRUE(FileSeek(file, 0, SEEK_FROM_START));
    StackPtr back(CTileStateStack::Read(file));
    FileClose(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCapacity(), 4);
    EXPECT_EQ(back->GetCount(), 1);
    EXPECT_EQ(back->GetUndoCount(), 0);
    EXPECT_EQ(back->GetCurrentStamp(), 33);
    EXPECT_EQ(back->GetSpareStamp(), 30);
    ASSERT_NE(back->GetSpare(), nullptr);
    ASSERT_TRUE(back->GetSparePlane(0)->CollapseIfUniform());
    EXPECT_EQ(back->GetSparePlane(0)->GetSolidValue(), 3);
}

TEST_F(StateStackTest, DamagedStacksAreRefused)
{
    StackPtr stack(new CTileStateStack(1, COLOR_MODE_GRAY, 2));
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, m_scratch.File("good").c_str(), OPEN_UPDATE));
    ASSERT_TRUE(stack->Write(file));
    FileClose(file);
    const kiln_test::Bytes good = kiln_test::ReadFileBytes(m_scratch.File("good"));
    ASSERT_FALSE(good.empty());
    struct Case
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"capacity 0", kiln_test::WithInt32At(good, 0, 0)},
        {"capacity -4", kiln_test::WithInt32At(good, 0, -4)},
        {"capacity beyond any undo depth",
         kiln_test::WithInt32At(good, 0, MAX_STATE_STACK_CAPACITY + 1)},
        {"capacity huge", kiln_test::WithInt32At(good, 0, 0x7FFFFFFF)},
        {"no current state", kiln_test::WithInt32At(good, 8, 0)},
        {"presence 5", kiln_test::WithInt32At(good, 8, 5)},
        {"channel count 40", kiln_test::WithInt32At(good, 12, 40)},
        {"spare presence 3", kiln_test::WithInt32At(good, good.size() - 4, 3)},
    };
    for (std::size_t cut :
         {std::size_t(2), std::size_t(10), std::size_t(20), good.size() - 5, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), kiln_test::Prefix(good, cut)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileOpen(&file, m_scratch.File("bad").c_str(), OPEN_CREATE));
        ASSERT_TRUE(FileWrite(file, c.bytes.data(), static_cast<long>(c.bytes.size())));
        FileClose(file);
        ASSERT_TRUE(FileOpen(&file, m_scratch.File("bad").c_str(), OPEN_READ));
        EXPECT_EQ(CTileStateStack::Read(file), nullptr);
        FileClose(file);
    }
}

} // namespace
