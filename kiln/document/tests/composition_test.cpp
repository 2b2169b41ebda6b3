// The composition: default names, hit tests, selection, the composite's marks and the outline
// mask recorders' geometry.
#include "kiln/testing/composition_fixture.h"

#include "kiln/document/path_collection.h"
#include "kiln/foundation/bit_matrix.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/testing/refusing_heap.h"

#include "kiln/foundation/memory.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

class CompositionTest : public CCompositionFixture
{
};

std::string NameOf(const CObjectLayer* object)
{
    char name[OBJECT_NAME_CHARS + 1];
    object->GetName(name);
    return name;
}

TEST_F(CompositionTest, ConstructionSetsDefaultsAndLevelCounts)
{
    CompositionPtr direct = MakeComposition(300, 200);
    EXPECT_EQ(direct->GetLevelCount(), 1);
    EXPECT_EQ(direct->GetCurrentPathIndex(), -1);
    EXPECT_EQ(direct->GetClippingPath(), nullptr);
    EXPECT_EQ(direct->GetMatteIndex(), -1);
    EXPECT_EQ(direct->GetObjectCount(), 0);
    EXPECT_EQ(direct->GetObject(0), nullptr);
    EXPECT_EQ(direct->GetViewLevelRect().Width(), 300);
    EXPECT_NE(direct->GetBrushNib(), nullptr);
    CompositionPtr kiln = MakeComposition(300, 200, COLOR_MODE_RGB, 1);
    EXPECT_EQ(kiln->GetLevelCount(), 7);
    kiln->SetViewLevel(2);
    EXPECT_EQ(kiln->GetViewLevel(), 2);
    EXPECT_EQ(kiln->GetViewLevelWidth(), 75);
    direct->SetViewLevel(2);
    EXPECT_EQ(direct->GetViewLevel(), 0);
}

TEST_F(CompositionTest, UnnamedObjectsAreCountedAndSourcelessNamesNeverRepeatTheCounter)
{
    CompositionPtr c = MakeComposition(400, 400);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(10, 10), CIntPoint(i, i)));
    EXPECT_EQ(NameOf(c->GetObject(0)), "Object 1");
    EXPECT_EQ(NameOf(c->GetObject(2)), "Object 3");
    CObjectLayer* named = NewObject(10, 10);
    ASSERT_TRUE(named->SetName("Sky"));
    ASSERT_TRUE(c->AddObjectAsIs(named));
    ASSERT_TRUE(c->AddObject(NewObject(10, 10), CIntPoint(0, 0)));
    EXPECT_EQ(NameOf(c->GetObject(3)), "Sky");
    EXPECT_EQ(NameOf(c->GetObject(4)), "Object 4");
    EXPECT_EQ(c->GetObject(2)->GetPositionAtLevel(0), CIntPoint(2, 2));
}

TEST_F(CompositionTest, HitTestsTakeTheTopmostMatchAndCountFarEdgesInside)
{
    CompositionPtr c = MakeComposition(400, 400);
    ASSERT_TRUE(c->AddObject(NewObject(100, 100), CIntPoint(0, 0)));
    ASSERT_TRUE(c->AddObject(NewObject(100, 100), CIntPoint(50, 50)));
    ASSERT_TRUE(c->AddObject(NewObject(100, 100), CIntPoint(60, 60)));
    CObjectLayer* low = c->GetObject(0);
    CObjectLayer* mid = c->GetObject(1);
    CObjectLayer* top = c->GetObject(2);
    low->SetSelected(1);
    mid->SetSelected(1);
    top->SetVisible(0);
    top->SetSelected(1);
    struct Case
    {
        CIntPoint point;
        CObjectLayer* hit;
        CObjectLayer* selectedHit;
        CObjectLayer* visibleHit;
    };
    const Case cases[] = {
        {CIntPoint(70, 70), mid, top, mid},   // hidden top never hit by the visible tests
        {CIntPoint(100, 100), mid, top, mid}, // low's far corner, inside mid too
        {CIntPoint(10, 10), low, low, low},
        {CIntPoint(150, 150), mid, top, mid}, // mid's far edge
        {CIntPoint(160, 160), nullptr, top, nullptr},
        {CIntPoint(161, 161), nullptr, nullptr, nullptr},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(c->HitTestObject(k.point), k.hit) << k.point.x;
        EXPECT_EQ(c->HitTestSelectedObject(k.point), k.selectedHit) << k.point.x;
        EXPECT_EQ(c->GetTopVisibleObjectAt(k.point), k.visibleHit) << k.point.x;
    }
    mid->SetSelected(0);
    EXPECT_EQ(c->HitTestObject(CIntPoint(70, 70)), low);
    EXPECT_EQ(c->GetTopVisibleObjectAt(CIntPoint(70, 70)), mid);
}

TEST_F(CompositionTest, SelectionQueries)
{
    CompositionPtr c = MakeComposition(200, 200);
    EXPECT_EQ(c->GetTopSelectedObject(), nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(10, 10), CIntPoint(0, 0)));
    c->GetObject(0)->SetSelected(1);
    c->GetObject(0)->SetLocked(1);
    c->GetObject(1)->SetLocked(1);
    c->GetObject(2)->SetSelected(1);
    EXPECT_EQ(c->CountSelectedObjects(), 2);
    EXPECT_EQ(c->CountSelectedLockedObjects(), 1);
    EXPECT_EQ(c->GetTopSelectedObject(), c->GetObject(2));
    EXPECT_EQ(c->SelectAllObjects(), 3);
    EXPECT_EQ(c->CountSelectedObjects(), 3);
    EXPECT_EQ(c->DeselectAllObjects(), 3);
    EXPECT_EQ(c->CountSelectedObjects(), 0);
    EXPECT_EQ(c->MarkObjectsModified(0), 3);
    EXPECT_FALSE(c->IsModified());
    c->GetObject(1)->SetModified(1);
    EXPECT_TRUE(c->IsModified());
}

TEST_F(CompositionTest, CutAndAddListMoveObjectsAndSelectTheAddedOnes)
{
    CompositionPtr c = MakeComposition(200, 200);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(10, 10), CIntPoint(0, 0)));
    CObjectLayer* first = c->GetObject(0);
    CObjectLayer* third = c->GetObject(2);
    first->SetSelected(1);
    third->SetSelected(1);
    CObjectList cut;
    ASSERT_TRUE(c->CutSelectedObjects(&cut));
    ASSERT_EQ(c->GetObjectCount(), 1);
    ASSERT_EQ(cut.GetCount(), 2);
    EXPECT_EQ(cut.GetObjectAt(0), first);
    EXPECT_EQ(cut.GetObjectAt(1), third);
    ASSERT_TRUE(c->AddObjectList(&cut));
    EXPECT_EQ(cut.GetCount(), 0);
    ASSERT_EQ(c->GetObjectCount(), 3);
    EXPECT_EQ(c->GetObject(1), first);
    EXPECT_EQ(c->CountSelectedObjects(), 2);
    EXPECT_FALSE(c->GetObject(0)->IsSelected());
}

TEST_F(CompositionTest, AddingAnObjectMarksItsAreaOnEveryLevel)
{
    CompositionPtr c = MakeComposition(1024, 1024, COLOR_MODE_RGB, 1);
    CObjectLayer* composite = c->GetCompositeImage();
    // Every tile of the composite is taken as up to date before the object comes.
    for (int n = 0; n < composite->GetLevelCount(); ++n)
    {
        CTiledImage* level = composite->GetLevel(n);
        for (int row = 0; row < level->GetTileRows(); ++row)
            for (int column = 0; column < level->GetTileColumns(); ++column)
            {
                level->GetChangeMap()->SetBit(column, row, 1);
                level->GetCompositeChangeMap()->SetBit(column, row, 1);
            }
    }
    ASSERT_EQ(CLevelCompositor(composite->GetLevel(0)).CountPendingTiles(CIntRect(0, 0, 1024, 1024)), 0);
    ASSERT_TRUE(c->AddObject(NewObject(100, 100, COLOR_MODE_RGB, 1), CIntPoint(300, 300)));
    CLevelCompositor level0(composite->GetLevel(0));
    CLevelCompositor level3(composite->GetLevel(3));
    EXPECT_GT(level0.CountPendingTiles(CIntRect(300, 300, 400, 400)), 0);
    EXPECT_EQ(level0.CountPendingTiles(CIntRect(0, 0, 128, 128)), 0);
    EXPECT_GT(level3.CountPendingTiles(CIntRect(37, 37, 50, 50)), 0);
}

TEST_F(CompositionTest, CheckpointOfSelectedObjectsFailsWhenAnyFailsAndMarksEach)
{
    CompositionPtr c = MakeComposition(200, 200, COLOR_MODE_RGB, 1);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(10, 10, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    c->SelectAllObjects();
    c->MarkObjectsModified(0);
    // Only the second object's journal has a page: the first needs one, which the heap refuses.
    ASSERT_TRUE(c->GetObject(1)->RecordCheckpoint(0));
    c->MarkObjectsModified(0);
    {
        kiln_test::CRefusingHeap heap(0);
        EXPECT_FALSE(c->CheckpointSelectedObjects(0));
    }
    EXPECT_TRUE(c->GetObject(0)->IsModified());
    EXPECT_TRUE(c->GetObject(1)->IsModified());
    EXPECT_FALSE(c->GetObject(1)->HasChangesSinceCheckpoint());
}

TEST_F(CompositionTest, PutPathInsertsOrReplacesAndSetsTheCurrentPath)
{
    CompositionPtr c = MakeComposition(200, 200);
    auto* first = new CPathCollection;
    ASSERT_TRUE(first->AddAnchorToLastPath(CRealPoint(1, 1)));
    ASSERT_TRUE(c->PutPath(0, first, 1));
    EXPECT_EQ(c->GetCurrentPathEntry(), first);
    CPathCollection replacement;
    ASSERT_TRUE(replacement.AddAnchorToLastPath(CRealPoint(5, 5)));
    ASSERT_TRUE(replacement.AddAnchorToLastPath(CRealPoint(9, 5)));
    ASSERT_TRUE(c->PutPath(0, &replacement, 0));
    EXPECT_EQ(c->GetPathList()->GetCount(), 1);
    EXPECT_TRUE(c->GetPathList()->GetAt(0)->Equals(replacement));
    c->SetClippingPathIndex(0);
    EXPECT_EQ(c->GetClippingPath(), c->GetPathList()->GetAt(0));
}

} // namespace

TEST_F(CompositionTest, CornerHandlesOfTheTopmostSelectedVisibleUnlockedObject)
{
    CompositionPtr c = MakeComposition(400, 400);
    ASSERT_TRUE(c->AddObject(NewObject(200, 100), CIntPoint(50, 40)));
    ASSERT_TRUE(c->AddObject(NewObject(4, 4), CIntPoint(246, 136)));
    CObjectLayer* big = c->GetObject(0);
    CObjectLayer* tiny = c->GetObject(1);
    big->SetSelected(1);
    struct Case
    {
        CIntPoint point;
        CObjectLayer* hit;
        int corner;
    };
    // The big object's corners lie on its outer pixels: (50, 40), (50, 139), (249, 139),
    // (249, 40); each handle reaches 3 pixels around its corner.
    const Case cases[] = {
        {CIntPoint(50, 40), big, 0},   {CIntPoint(47, 37), big, 0},  {CIntPoint(53, 43), big, 0},
        {CIntPoint(46, 40), nullptr, -1}, {CIntPoint(54, 40), nullptr, -1},
        {CIntPoint(50, 139), big, 1},  {CIntPoint(249, 139), big, 2}, {CIntPoint(252, 142), big, 2},
        {CIntPoint(249, 40), big, 3},  {CIntPoint(150, 90), nullptr, -1},
    };
    for (const Case& k : cases)
    {
        int corner = -1;
        EXPECT_EQ(c->HitTestCornerHandle(k.point, &corner), k.hit) << k.point.x << "," << k.point.y;
        if (k.hit)
        {
            EXPECT_EQ(corner, k.corner) << k.point.x << "," << k.point.y;
        }
    }

    // The tiny object above it, once selected, wins where its handles reach; of its own
    // corners the last that holds the point counts.
    tiny->SetSelected(1);
    int corner = -1;
    EXPECT_EQ(c->HitTestCornerHandle(CIntPoint(249, 139), &corner), tiny);
    EXPECT_EQ(corner, 3);
    EXPECT_EQ(c->HitTestCornerHandle(CIntPoint(246, 136), &corner), tiny);
    EXPECT_EQ(corner, 3);

    // Hidden, locked or unselected objects have no handles.
    tiny->SetLocked(1);
    EXPECT_EQ(c->HitTestCornerHandle(CIntPoint(249, 139), &corner), big);
    EXPECT_EQ(corner, 2);
    big->SetVisible(0);
    EXPECT_EQ(c->HitTestCornerHandle(CIntPoint(249, 139), &corner), nullptr);
    big->SetVisible(1);
    big->SetSelected(0);
    EXPECT_EQ(c->HitTestCornerHandle(CIntPoint(50, 40), &corner), nullptr);
}
