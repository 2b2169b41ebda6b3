// Operations on the selected objects: mask loops, Untransform, selection by a click, Drop.
#include "kiln/testing/composition_fixture.h"

#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"

namespace
{

class SelectionTest : public CCompositionFixture
{
};

TEST_F(SelectionTest, AClickSelectsTheUpperObjectAndShiftKeepsTheOnlySelectedOne)
{
    CompositionPtr c = MakeComposition(300, 300);
    ASSERT_TRUE(c->AddObject(NewObject(100, 100), CIntPoint(0, 0)));
    ASSERT_TRUE(c->AddObject(NewObject(100, 100), CIntPoint(50, 50)));
    CObjectLayer* low = c->GetObject(0);
    CObjectLayer* high = c->GetObject(1);
    EXPECT_TRUE(c->SelectObjectAt(CIntPoint(60, 60), 0));
    EXPECT_TRUE(high->IsSelected());
    EXPECT_FALSE(low->IsSelected());
    EXPECT_TRUE(c->SelectObjectAt(CIntPoint(60, 60), 1));
    EXPECT_TRUE(high->IsSelected()) << "the only selected object stays selected";
    EXPECT_TRUE(c->SelectObjectAt(CIntPoint(10, 10), 1));
    EXPECT_TRUE(low->IsSelected());
    EXPECT_TRUE(c->SelectObjectAt(CIntPoint(60, 60), 1));
    EXPECT_FALSE(high->IsSelected()) << "shift toggles when others are selected";
    EXPECT_FALSE(c->SelectObjectAt(CIntPoint(250, 250), 0));
    m_application.m_objectSelection = 0;
    EXPECT_TRUE(c->SelectObjectAt(CIntPoint(60, 60), 0));
    EXPECT_FALSE(high->IsSelected()) << "without object selection a click selects nothing";
}

TEST_F(SelectionTest, UntransformKeepsTheCentre)
{
    CompositionPtr c = MakeComposition(400, 400, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(NewObject(200, 100, COLOR_MODE_RGB, 1), CIntPoint(100, 100)));
    CObjectLayer* object = c->GetObject(0);
    CMatrix2x2 half;
    half.SetScale(CRealPoint(0.5, 0.5));
    int cancelled = 0;
    ASSERT_TRUE(object->TransformObjectLevels(half, 0, &cancelled));
    const CIntPoint scaled = object->GetSize();
    object->SetSelected(1);
    ASSERT_TRUE(c->UntransformSelected());
    EXPECT_EQ(object->GetSize(), CIntPoint(200, 100));
    EXPECT_EQ(object->GetPositionAtLevel(0),
              CIntPoint(100 + (scaled.x - 200) / 2, 100 + (scaled.y - 100) / 2));
}

TEST_F(SelectionTest, MaskLoopsActOnTheSelectedObjectsThatQualify)
{
    CompositionPtr c = MakeComposition(200, 200, COLOR_MODE_RGB, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(20, 20, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    c->GetObject(0)->SetSelected(1);
    c->GetObject(1)->SetSelected(1);
    ASSERT_TRUE(c->GetObject(0)->RecordFillMask(128));
    ASSERT_TRUE(UpdateLevelTiles(c->GetObject(0), 0));
    const int before0 = c->GetObject(0)->GetJournal()->GetCount();
    ASSERT_TRUE(c->InvertMaskOfSelected());
    EXPECT_GT(c->GetObject(0)->GetJournal()->GetCount(), before0);
    EXPECT_EQ(c->GetObject(1)->GetJournal()->GetCount(), 0) << "no mask, nothing to invert";
    ASSERT_TRUE(c->MaskSelectedFromPath(0)) << "no current path: nothing to do";
    EXPECT_EQ(c->GetObject(1)->GetJournal()->GetCount(), 0);
    ASSERT_TRUE(c->SelectAllInSelected());
    EXPECT_GT(c->GetObject(1)->GetJournal()->GetCount(), 0);
    EXPECT_EQ(c->GetObject(2)->GetJournal()->GetCount(), 0);
}

TEST_F(SelectionTest, DropObjectsCompositesIntoTheObjectBelowAndTakesTheDroppedOut)
{
    CompositionPtr c = MakeComposition(300, 300);
    CObjectLayer* below = NewObject(200, 200);
    for (int ch = 0; ch < 3; ++ch)
        PaintLevel(below->GetLevel0(), ch, [](int, int) { return 10; });
    ASSERT_TRUE(c->AddObject(below, CIntPoint(0, 0)));
    CObjectLayer* apart = NewObject(20, 20);
    ASSERT_TRUE(c->AddObject(apart, CIntPoint(250, 250)));
    CObjectLayer* top = NewObject(50, 50);
    for (int ch = 0; ch < 3; ++ch)
        PaintLevel(top->GetLevel0(), ch, [](int, int) { return 99; });
    ASSERT_TRUE(c->AddObject(top, CIntPoint(30, 40)));
    int cancelled = 0;
    apart->SetSelected(1);
    ASSERT_TRUE(c->DropObjects(&cancelled));
    EXPECT_EQ(c->GetObjectCount(), 3) << "no object below it: nothing dropped";
    apart->SetSelected(0);
    top->SetSelected(1);
    ASSERT_TRUE(c->DropObjects(&cancelled));
    ASSERT_EQ(c->GetObjectCount(), 2);
    EXPECT_EQ(c->GetObject(1), apart);
    EXPECT_TRUE(below->IsSelected());
    EXPECT_EQ(LevelPixel(below->GetLevel0(), 40, 50, 0), 99);
    EXPECT_EQ(LevelPixel(below->GetLevel0(), 10, 10, 0), 10);
    delete top; // the document's undo record would own it
}

} // namespace
