// New objects from the masked areas of the selected objects: Copy in both modes, Float and
// Drop Selection.
#include "kiln/testing/composition_fixture.h"

#include "kiln/operations/operation_journal.h"

namespace
{

using kiln_test::TestServices;

class MaskedCopiesTest : public CCompositionFixture
{
protected:
    // A 200 x 200 object at (100, 100) whose mask selects pixels (10, 20) to (49, 59).
    CObjectLayer* AddMaskedSource(CComposition* c, int kiln = 0)
    {
        CObjectLayer* source = NewObject(200, 200, COLOR_MODE_RGB, kiln);
        PaintLevel(source->GetLevel0(), 0, [](int x, int y) { return x + y; });
        PaintLevel(source->GetLevel0(), 1, [](int, int) { return 7; });
        PaintLevel(source->GetLevel0(), 2, [](int, int) { return 9; });
        PaintLevel(source->GetLevel0(), -1, [](int x, int y)
                   { return x >= 10 && x < 50 && y >= 20 && y < 60 ? 255 : 0; });
        EXPECT_TRUE(c->AddObject(source, CIntPoint(100, 100)));
        return source;
    }
    // The same place and mask in Kiln mode, recorded; the object is selected.
    CObjectLayer* AddRecordedMaskSource(CComposition* c)
    {
        CObjectLayer* source = NewObject(200, 200, COLOR_MODE_RGB, 1);
        if (!c->AddObject(source, CIntPoint(100, 100)) ||
            !source->RecordMaskFromRectangle(CRealRect(10, 20, 50, 60), 0) ||
            !UpdateLevelTiles(source, 0))
            return nullptr;
        source->SetSelected(1);
        return source;
    }
};

TEST_F(MaskedCopiesTest, ACopyHoldsTheMaskedPixelsWithTheMaskAsAChannelWhereTheyCameFrom)
{
    CompositionPtr c = MakeComposition(400, 400);
    CObjectLayer* source = AddMaskedSource(c.get());
    ASSERT_TRUE(c->AddObject(NewObject(50, 50), CIntPoint(0, 0)));
    source->SetSelected(1);
    CObjectList list;
    int cancelled = 0;
    ASSERT_TRUE(c->CopyMaskedAreas(&list, nullptr, &cancelled));
    ASSERT_EQ(list.GetCount(), 1) << "the unselected object is not copied";
    CObjectLayer* copy = list.GetObjectAt(0);
    EXPECT_EQ(copy->GetSize(), CIntPoint(40, 40));
    EXPECT_EQ(copy->GetPositionAtLevel(0), CIntPoint(110, 120));
    EXPECT_EQ(copy->GetLinkedObject(), nullptr);
    EXPECT_EQ(copy->GetJournal()->GetCount(), 0) << "the copied pixels are its starting state";
    ASSERT_TRUE(UpdateLevelTiles(copy, 0));
    CTileStateStack* stack = copy->GetLevel0()->GetTileStackAt(CIntPoint(0, 0));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetChannelCount(0), 4);
    EXPECT_EQ(LevelPixel(copy->GetLevel0(), 0, 0, 0), 30);
    EXPECT_EQ(LevelPixel(copy->GetLevel0(), 5, 3, 0), 38);
    EXPECT_EQ(LevelPixel(copy->GetLevel0(), 39, 39, 1), 7);
    EXPECT_EQ(LevelPixel(copy->GetLevel0(), 5, 3, 3), 255) << "the mask travels as a channel";
    EXPECT_EQ(c->GetObjectCount(), 2) << "the composition is unchanged";
    EXPECT_TRUE(source->HasMask(0));
    list.RemoveAll(true);
}

TEST_F(MaskedCopiesTest, NoMaskedSelectedObjectCopiesNothingAndAStopLeavesNoCopies)
{
    CompositionPtr c = MakeComposition(400, 400);
    AddMaskedSource(c.get());
    ASSERT_TRUE(c->AddObject(NewObject(50, 50), CIntPoint(0, 0)));
    c->GetObject(1)->SetSelected(1);
    CObjectList list;
    int cancelled = 0;
    ASSERT_TRUE(c->CopyMaskedAreas(&list, nullptr, &cancelled));
    EXPECT_EQ(list.GetCount(), 0);

    c->GetObject(0)->SetSelected(1);
    auto& progress = TestServices().m_progress;
    ASSERT_TRUE(c->CopyMaskedAreas(&list, nullptr, &cancelled));
    const int polls = progress.m_polls;
    list.RemoveAll(true);
    ASSERT_GT(polls, 0);
    // The last poll comes from the second pass, over the new object's tiles.
    progress.m_polls = 0;
    progress.m_stopFromPoll = polls;
    EXPECT_TRUE(c->CopyMaskedAreas(&list, nullptr, &cancelled));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(c->GetObjectCount(), 2);
}

TEST_F(MaskedCopiesTest, TheLinkedCopySkipsObjectsOutsideTheRectangle)
{
    CompositionPtr c = MakeComposition(400, 400, COLOR_MODE_RGB, 1);
    CObjectLayer* source = AddRecordedMaskSource(c.get());
    ASSERT_NE(source, nullptr);
    CObjectList list;
    int cancelled = 0;
    ASSERT_TRUE(c->CopyMaskedAreasLinked(&list, CIntRect(0, 0, 50, 50), &cancelled));
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(c->CopyMaskedAreasLinked(&list, CIntRect(0, 0, 400, 400), &cancelled));
    ASSERT_EQ(list.GetCount(), 1);
    CObjectLayer* copy = list.GetObjectAt(0);
    ASSERT_NE(copy->GetLinkedObject(), nullptr);
    EXPECT_NE(copy->GetLinkedObject(), source) << "linked to a copy of the source";
    EXPECT_EQ(copy->GetChannelCount(), 4);
    EXPECT_EQ(copy->GetSize(), CIntPoint(40, 40));
    EXPECT_EQ(copy->GetLinkedOffset(), CIntPoint(10, 20));
    list.RemoveAll(true);
}

TEST_F(MaskedCopiesTest, FloatDirectMovesTheMaskedAreaIntoANewSelectedObject)
{
    CompositionPtr c = MakeComposition(400, 400);
    CObjectLayer* source = AddMaskedSource(c.get());
    source->SetSelected(1);
    int cancelled = 0;
    ASSERT_TRUE(c->FloatSelectionDirect(nullptr, &cancelled));
    ASSERT_EQ(c->GetObjectCount(), 2);
    CObjectLayer* floated = c->GetObject(1);
    EXPECT_EQ(floated->GetSize(), CIntPoint(40, 40));
    EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(110, 120));
    EXPECT_TRUE(floated->IsSelected());
    EXPECT_FALSE(source->IsSelected());
    ASSERT_TRUE(UpdateLevelTiles(source, 0));
    EXPECT_FALSE(source->HasMask(0)) << "the source gives up its mask";
    ASSERT_TRUE(UpdateLevelTiles(floated, 0));
    EXPECT_EQ(LevelPixel(floated->GetLevel0(), 0, 0, 0), 30);
}

TEST_F(MaskedCopiesTest, FloatKilnDoesNothingInFastMaskModeAndElseKeepsTheSourceMaskUntilTheEnd)
{
    CompositionPtr c = MakeComposition(400, 400, COLOR_MODE_RGB, 1);
    CObjectLayer* source = AddRecordedMaskSource(c.get());
    ASSERT_NE(source, nullptr);
    int cancelled = 0;
    c->SetMaskMode(1);
    ASSERT_TRUE(c->FloatSelectionKiln(CIntRect(0, 0, 400, 400), &cancelled));
    EXPECT_EQ(c->GetObjectCount(), 1);
    c->SetMaskMode(0);
    const int steps = source->GetJournal()->GetCount();
    ASSERT_TRUE(c->FloatSelectionKiln(CIntRect(0, 0, 400, 400), &cancelled));
    ASSERT_EQ(c->GetObjectCount(), 2);
    CObjectLayer* floated = c->GetObject(1);
    EXPECT_EQ(floated->GetSize(), CIntPoint(40, 40));
    EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(110, 120));
    EXPECT_EQ(floated->GetChannelCount(), 4);
    EXPECT_TRUE(floated->IsSelected());
    EXPECT_FALSE(source->IsSelected());
    EXPECT_EQ(source->GetUndoCopy(), floated);
    EXPECT_GT(source->GetJournal()->GetCount(), steps) << "the source's mask is removed";
}

TEST_F(MaskedCopiesTest, DropSelectionCopiesTheMaskIntoTheObjectBelow)
{
    CompositionPtr c = MakeComposition(400, 400);
    CObjectLayer* below = NewObject(300, 300);
    ASSERT_TRUE(c->AddObject(below, CIntPoint(0, 0)));
    CObjectLayer* source = AddMaskedSource(c.get());
    source->SetSelected(1);
    int cancelled = 0;
    ASSERT_TRUE(c->DropSelection(&cancelled));
    EXPECT_EQ(c->GetObjectCount(), 2) << "the selected object stays";
    ASSERT_TRUE(UpdateLevelTiles(below, 0));
    ASSERT_TRUE(below->HasMask(0));
    EXPECT_EQ(LevelPixel(below->GetLevel0(), 115, 125, -1), 255);
    EXPECT_EQ(LevelPixel(below->GetLevel0(), 105, 105, -1), 0);
    EXPECT_EQ(LevelPixel(below->GetLevel0(), 10, 10, -1), 0);
}

} // namespace
