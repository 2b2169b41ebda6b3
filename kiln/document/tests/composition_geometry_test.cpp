// Whole-image changes of a composition: resize, quarter turns, colour mode, canvas; each
// completes on every object or leaves every object as it was.
#include "kiln/testing/composition_fixture.h"

#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"

namespace
{

class GeometryTest : public CCompositionFixture
{
protected:
    // An object whose transform cannot be made: its pixels come from a source file that only
    // the file formats can open again.
    CObjectLayer* Untransformable(int width, int height)
    {
        CObjectLayer* object = NewObject(width, height, COLOR_MODE_RGB, 1);
        EXPECT_TRUE(object->SetSourceFile("/nowhere/Sky.lrg", FILE_FORMAT_LRG, 0, 0));
        return object;
    }
};

TEST_F(GeometryTest, ResizeScalesAndMovesEveryObject)
{
    CompositionPtr c = MakeComposition(1000, 500, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(NewObject(200, 100, COLOR_MODE_RGB, 1), CIntPoint(301, 99)));
    ASSERT_TRUE(c->ResizeImage(CIntPoint(500, 250), 1));
    EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(500, 250));
    EXPECT_EQ(c->GetObject(0)->GetPositionAtLevel(0), CIntPoint(150, 49));
    EXPECT_EQ(c->GetObject(0)->GetSize(), CIntPoint(100, 50));
    ASSERT_TRUE(c->ResizeImage(CIntPoint(250, 125), 0));
    EXPECT_EQ(c->GetObject(0)->GetPositionAtLevel(0), CIntPoint(150, 49));
}

TEST_F(GeometryTest, QuarterTurnsExchangeTheSidesAndMoveTheObjects)
{
    struct Case
    {
        int clockwise;
        CIntPoint position;
    };
    // A 400 x 300 image with an object of 100 x 50 at (10, 20).
    const Case cases[] = {{1, CIntPoint(230, 10)}, {0, CIntPoint(20, 290)}};
    for (const Case& k : cases)
    {
        CompositionPtr c = MakeComposition(400, 300, COLOR_MODE_RGB, 1);
        ASSERT_TRUE(c->AddObject(NewObject(100, 50, COLOR_MODE_RGB, 1), CIntPoint(10, 20)));
        ASSERT_TRUE(c->RotateImage90(k.clockwise));
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(300, 400));
        EXPECT_EQ(c->GetObject(0)->GetPositionAtLevel(0), k.position) << k.clockwise;
        EXPECT_FALSE(c->GetObject(0)->GetTransform().IsIdentity());
    }
}

TEST_F(GeometryTest, ATurnOrResizeThatStopsAtAnObjectLeavesEveryObjectAsItWas)
{
    for (int resize = 0; resize < 2; ++resize)
    {
        CompositionPtr c = MakeComposition(400, 300, COLOR_MODE_RGB, 1);
        ASSERT_TRUE(c->AddObject(NewObject(100, 50, COLOR_MODE_RGB, 1), CIntPoint(10, 20)));
        ASSERT_TRUE(c->AddObject(Untransformable(30, 40), CIntPoint(5, 6)));
        CObjectLayer* composite = c->GetCompositeImage();
        const int ok = resize ? c->ResizeImage(CIntPoint(200, 150), 1) : c->RotateImage90(1);
        EXPECT_FALSE(ok);
        EXPECT_EQ(c->GetCompositeImage(), composite) << "the old composite stays";
        CObjectLayer* first = c->GetObject(0);
        EXPECT_EQ(first->GetSize(), CIntPoint(100, 50)) << resize;
        EXPECT_EQ(first->GetPositionAtLevel(0), CIntPoint(10, 20)) << resize;
        EXPECT_TRUE(first->GetTransform().IsIdentity()) << resize;
        EXPECT_EQ(first->GetUntransformedCopy(), nullptr) << resize;
        EXPECT_EQ(c->GetObject(1)->GetPositionAtLevel(0), CIntPoint(5, 6));
    }
}

TEST_F(GeometryTest, ResizeWithUndoRemakesEveryObjectOrPutsEveryOneBack)
{
    auto build = [&]()
    {
        CompositionPtr c = MakeComposition(200, 200);
        CObjectLayer* first = NewObject(100, 60);
        PaintLevel(first->GetLevel0(), 0, [](int x, int) { return x; });
        EXPECT_TRUE(c->AddObject(first, CIntPoint(20, 40)));
        EXPECT_TRUE(c->AddObject(NewObject(50, 50), CIntPoint(100, 100)));
        return c;
    };
    auto& progress = kiln_test::TestServices().m_progress;
    CompositionPtr c = build();
    CObjectList undo;
    int cancelled = 0;
    ASSERT_TRUE(c->ResizeImageWithUndo(CIntPoint(400, 400), 1, &progress, &undo, &cancelled));
    const int polls = progress.m_polls;
    EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(400, 400));
    CObjectLayer* first = c->GetObject(0);
    EXPECT_EQ(first->GetSize(), CIntPoint(200, 120));
    EXPECT_EQ(first->GetPositionAtLevel(0), CIntPoint(40, 80));
    EXPECT_EQ(c->GetObject(1)->GetPositionAtLevel(0), CIntPoint(200, 200));
    ASSERT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(undo.GetObjectAt(0)->GetSize(), CIntPoint(100, 60)) << "the backup's old levels";
    EXPECT_EQ(LevelPixel(first->GetLevel0(), 150, 10, 0), 75);
    undo.RemoveAll(true);

    // A stop at the last poll, in the second object: both objects are as they were.
    c = build();
    progress.m_polls = 0;
    progress.m_stopFromPoll = polls;
    EXPECT_TRUE(c->ResizeImageWithUndo(CIntPoint(400, 400), 1, &progress, &undo, &cancelled));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(200, 200));
    EXPECT_EQ(c->GetObject(0)->GetSize(), CIntPoint(100, 60));
    EXPECT_EQ(c->GetObject(0)->GetPositionAtLevel(0), CIntPoint(20, 40));
    EXPECT_EQ(c->GetObject(1)->GetSize(), CIntPoint(50, 50));
    EXPECT_EQ(LevelPixel(c->GetObject(0)->GetLevel0(), 75, 10, 0), 75);
}

TEST_F(GeometryTest, ASnapshotTakesEveryObjectsTileStampsAsItsCountStamps)
{
    CompositionPtr c = MakeComposition(300, 300, COLOR_MODE_RGB, 1);
    CObjectLayer* object = NewObject(200, 200, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    ASSERT_TRUE(object->RecordFillMask(255));
    ASSERT_TRUE(object->UpdateTile(CIntPoint(1, 1), 0, nullptr));
    c->SnapshotTileState();
    CTiledImage* level = object->GetLevel0();
    for (CIntPoint tile : {CIntPoint(0, 0), CIntPoint(1, 1)})
        EXPECT_EQ(level->GetDryRunStamp(tile), level->GetTileStamp(tile));
    EXPECT_NE(level->GetTileStamp(CIntPoint(0, 0)), level->GetTileStamp(CIntPoint(1, 1)));
}

TEST_F(GeometryTest, ColourModeConversionRecordsOnEveryObjectOrOnNone)
{
    CompositionPtr c = MakeComposition(64, 64, COLOR_MODE_RGB, 1);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(20, 20, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    CObjectLayer* composite = c->GetCompositeImage();
    ASSERT_TRUE(c->ConvertColorMode(COLOR_MODE_RGB));
    EXPECT_EQ(c->GetCompositeImage(), composite) << "the same mode keeps the composite";
    EXPECT_EQ(c->GetObject(0)->GetJournal()->GetCount(), 2);
    EXPECT_EQ(c->GetObject(1)->GetJournal()->GetCount(), 2);

    // The second object's history refuses the conversion record: the first loses its own.
    ASSERT_TRUE(c->AddObject(NewObject(20, 20, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    SetOperationRegistry(nullptr);
    const int none = c->ConvertColorMode(COLOR_MODE_GRAY);
    SetOperationRegistry(m_registry);
    EXPECT_FALSE(none);
    EXPECT_EQ(c->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(c->GetObject(0)->GetJournal()->GetCount(), 2);
    EXPECT_EQ(c->GetObject(2)->GetJournal()->GetCount(), 0);

    ASSERT_TRUE(c->ConvertColorMode(COLOR_MODE_GRAY));
    EXPECT_EQ(c->GetColorMode(), COLOR_MODE_GRAY);
    EXPECT_EQ(c->GetObject(2)->GetJournal()->GetCount(), 2);
}

TEST_F(GeometryTest, ResizeCanvasMovesEveryObjectAndMarksTheWholeCanvas)
{
    CompositionPtr c = MakeComposition(300, 300);
    ASSERT_TRUE(c->AddObject(NewObject(20, 20), CIntPoint(50, 60)));
    ASSERT_TRUE(c->ResizeCanvas(CIntPoint(200, 100), CIntPoint(-40, -10)));
    EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(200, 100));
    EXPECT_EQ(c->GetObject(0)->GetPositionAtLevel(0), CIntPoint(10, 50));
    EXPECT_EQ(CLevelCompositor(c->GetCompositeImage()->GetLevel0())
                  .CountPendingTiles(CIntRect(0, 0, 200, 100)),
              2 * 2 * 1);
}

TEST_F(GeometryTest, RecordingOnTheSelectionStopsAtTheFirstFailure)
{
    CompositionPtr c = MakeComposition(100, 100, COLOR_MODE_RGB, 1);
    EXPECT_TRUE(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0)) << "nothing selected";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(20, 20, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    c->GetObject(0)->SetSelected(1);
    c->GetObject(2)->SetSelected(1);
    ASSERT_TRUE(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0));
    EXPECT_EQ(c->GetObject(0)->GetJournal()->GetCount(), 1);
    EXPECT_EQ(c->GetObject(1)->GetJournal()->GetCount(), 0);
    EXPECT_EQ(c->GetObject(2)->GetJournal()->GetCount(), 1);
    EXPECT_FALSE(c->ApplyToSelectedObjects(-9999, nullptr, 0)) << "no such compound";
}

} // namespace
