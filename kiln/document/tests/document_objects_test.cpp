// The document's object commands on an open document: each with its undo and redo, the pixels
// and positions it leaves, and the guards that stop it without a trace.
#include "kiln/testing/image_document_fixture.h"

#include "kiln/color/color_table.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/matrix.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using kiln_test::LevelPixel;
using kiln_test::PaintLevel;

class DocumentObjectsTest : public CImageDocumentFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterFilterOperations()); }
    // Channel c of a level-0 pixel of an object after its history is replayed.
    static int Pixel(CObjectLayer* object, int x, int y, int c)
    {
        int cancelled = 0;
        EXPECT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        return LevelPixel(object->GetLevel0(), x, y, c);
    }
    static int Kind(CImageDocument* document) { return document->GetUndoRecord()->m_kind; }
    // An object whose levels cannot be remade: its pixels come from a source file only the
    // file formats can open again.
    CObjectLayer* AddUntransformable(CImageDocument* document, int width, int height,
                                     CIntPoint position)
    {
        CObjectLayer* object = AddObject(document, width, height, position);
        EXPECT_TRUE(object->SetSourceFile("/nowhere/Sky.lrg", FILE_FORMAT_LRG, 0, 0));
        return object;
    }
    // Channel 0 of level 0 painted with x + 10 y.
    static void PaintRamp(CObjectLayer* object)
    {
        PaintLevel(object->GetLevel0(), 0, [](int x, int y) { return (x + 10 * y) & 255; });
    }
};

// --- fill and clear ----------------------------------------------------------------------------

TEST_F(DocumentObjectsTest, FillRecordsOnTheSelectedObjectsAndUndoesThroughTheirHistories)
{
    DocumentPtr d = MakeDocument(200, 100);
    CObjectLayer* filled = AddObject(d.get(), 50, 40, CIntPoint(10, 10));
    CObjectLayer* other = AddObject(d.get(), 30, 30, CIntPoint(100, 10));
    other->SetSelected(0);
    for (CObjectLayer* object : {filled, other})
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel0(), c, [](int, int) { return 200; });
    ASSERT_EQ(d->FillWithColor(CColor(10, 20, 30, 0), COLOR_MODE_RGB, 255), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE) << "the pixel work is in the objects' histories";
    EXPECT_EQ(Pixel(filled, 5, 5, 0), 10);
    EXPECT_EQ(Pixel(filled, 49, 39, 1), 20);
    EXPECT_EQ(Pixel(filled, 20, 7, 2), 30);
    EXPECT_EQ(Pixel(other, 5, 5, 0), 200);
    EXPECT_TRUE(m_windows.Called("invalidate selected"));
    EXPECT_TRUE(m_windows.Called("restart render"));
    EXPECT_TRUE(m_windows.Called("document refresh"));

    ASSERT_TRUE(d->CanUndo());
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(Pixel(filled, 5, 5, 0), 200);
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(Pixel(filled, 5, 5, 0), 10);
}

TEST_F(DocumentObjectsTest, FillConvertsTheColourIntoTheDocumentsMode)
{
    struct Case
    {
        int documentMode;
        CColor color;
        int colorMode;
        int expected; // channel 0 of the object
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, CColor(40, 50, 60, 0), COLOR_MODE_RGB, 40},
        {COLOR_MODE_GRAY, CColor(255, 255, 255, 0), COLOR_MODE_RGB, 255},
        {COLOR_MODE_GRAY, CColor(0, 0, 0, 0), COLOR_MODE_RGB, 0},
        // Indexed: an index is copied, another mode's colour becomes the nearest entry's index.
        {COLOR_MODE_INDEXED, CColor(7, 0, 0, 0), COLOR_MODE_INDEXED, 7},
        {COLOR_MODE_INDEXED, CColor(250, 10, 12, 0), COLOR_MODE_RGB, 42},
    };
    for (const Case& k : cases)
    {
        DocumentPtr d = MakeDocument(100, 100, 0, nullptr, k.documentMode);
        if (k.documentMode == COLOR_MODE_INDEXED)
        {
            auto* table = new CColorTable;
            table->SetGrayRamp();
            table->SetEntry(42, 255, 0, 0);
            d->GetComposition()->SetColorTable(table);
        }
        CObjectLayer* object = AddObject(d.get(), 20, 20);
        ASSERT_EQ(d->FillWithColor(k.color, k.colorMode, 255), 1);
        EXPECT_EQ(Pixel(object, 3, 3, 0), k.expected) << k.documentMode << " " << k.expected;
    }
}

TEST_F(DocumentObjectsTest, ClearFillsWithTheToolsColourAtFullOpacity)
{
    DocumentPtr d = MakeDocument(100, 100);
    CObjectLayer* object = AddObject(d.get(), 20, 20);
    m_shell.m_toolsColor = CColor(1, 2, 3, 0);
    ASSERT_EQ(d->Clear(), 1);
    EXPECT_EQ(m_shell.m_toolsColorMode, COLOR_MODE_RGB);
    EXPECT_EQ(Pixel(object, 0, 0, 0), 1);
    EXPECT_EQ(Pixel(object, 19, 19, 2), 3);
}

TEST_F(DocumentObjectsTest, FillWithoutObjectsDoesNothing)
{
    DocumentPtr d = MakeDocument(100, 100);
    ASSERT_EQ(d->FillWithColor(CColor(1, 2, 3, 0), COLOR_MODE_RGB, 255), 1);
    EXPECT_FALSE(m_windows.Called("restart render"));
    EXPECT_FALSE(d->CanUndo());
}

// --- delete -------------------------------------------------------------------------------------

TEST_F(DocumentObjectsTest, DeleteDetachesTheSelectedObjectsAndUndoPutsThemBack)
{
    DocumentPtr d = MakeDocument(200, 100);
    CObjectLayer* kept = AddObject(d.get(), 20, 20);
    CObjectLayer* deleted = AddObject(d.get(), 20, 20, CIntPoint(50, 0));
    kept->SetSelected(0);
    CComposition* c = d->GetComposition();
    ASSERT_EQ(d->DeleteSelectedObjects(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_DELETE_OBJECTS);
    ASSERT_EQ(c->GetObjectCount(), 1);
    EXPECT_EQ(c->GetObject(0), kept);
    ASSERT_TRUE(d->Undo());
    ASSERT_EQ(c->GetObjectCount(), 2);
    EXPECT_EQ(c->GetObject(1), deleted);
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(c->GetObjectCount(), 1);

    // Nothing selected: nothing recorded.
    kept->SetSelected(0);
    d->ClearUndo();
    ASSERT_EQ(d->DeleteSelectedObjects(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_EQ(c->GetObjectCount(), 1);
}

// --- flips --------------------------------------------------------------------------------------

TEST_F(DocumentObjectsTest, DirectFlipsMoveThePixelsAndUndoTakesTheBackupsBack)
{
    for (int vertical = 0; vertical < 2; ++vertical)
    {
        DocumentPtr d = MakeDocument(300, 300);
        CObjectLayer* object = AddObject(d.get(), 10, 20);
        PaintRamp(object);
        ASSERT_EQ(vertical ? d->FlipVertical() : d->FlipHorizontal(), 1);
        EXPECT_EQ(Kind(d.get()), UNDO_FLIP_OBJECT);
        const int expected = vertical ? 2 + 10 * 19 : 7;
        EXPECT_EQ(Pixel(object, 2, 0, 0), expected) << vertical;
        EXPECT_TRUE(m_windows.Called("begin job"));
        EXPECT_TRUE(m_windows.Called("end job"));
        ASSERT_TRUE(d->Undo());
        EXPECT_EQ(Pixel(object, 2, 0, 0), 2);
        ASSERT_TRUE(d->Redo());
        EXPECT_EQ(Pixel(object, 2, 0, 0), expected);
    }
}

TEST_F(DocumentObjectsTest, AStoppedDirectFlipLeavesEveryObjectAndRecordsNothing)
{
    DocumentPtr d = MakeDocument(600, 300);
    CObjectLayer* first = AddObject(d.get(), 130, 10);
    CObjectLayer* second = AddObject(d.get(), 130, 10, CIntPoint(200, 0));
    PaintRamp(first);
    PaintRamp(second);
    auto& progress = kiln_test::TestServices().m_progress;
    m_windows.m_jobProgress = &progress;
    // The first object polls once per tile (two tiles): the stop falls in the second object.
    progress.m_stopFromPoll = 3;
    ASSERT_EQ(d->FlipHorizontal(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_EQ(Pixel(first, 0, 0, 0), 0);
    EXPECT_EQ(Pixel(first, 129, 0, 0), 129);
    EXPECT_EQ(Pixel(second, 0, 0, 0), 0);
    EXPECT_FALSE(d->CanUndo());
}

TEST_F(DocumentObjectsTest, KilnFlipTransformsTheSelectedObjectsAndUndoFlipsThemBack)
{
    DocumentPtr d = MakeDocument(400, 300, 1);
    CObjectLayer* flipped = AddObject(d.get(), 100, 50);
    CObjectLayer* other = AddObject(d.get(), 100, 50);
    other->SetSelected(0);
    ASSERT_EQ(d->FlipVertical(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_FLIP);
    CMatrix2x2 flip;
    flip.SetFlipVertical();
    EXPECT_TRUE(CMatrix2x2::Equals(flipped->GetTransform(), flip));
    EXPECT_TRUE(other->GetTransform().IsIdentity());
    ASSERT_TRUE(d->Undo());
    EXPECT_TRUE(flipped->GetTransform().IsIdentity());
    ASSERT_TRUE(d->Redo());
    EXPECT_TRUE(CMatrix2x2::Equals(flipped->GetTransform(), flip));
}

TEST_F(DocumentObjectsTest, AKilnFlipThatStopsAtAnObjectFlipsNoneAndRecordsNothing)
{
    DocumentPtr d = MakeDocument(400, 300, 1);
    CObjectLayer* first = AddObject(d.get(), 100, 50);
    AddUntransformable(d.get(), 30, 40, CIntPoint(5, 6));
    EXPECT_EQ(d->FlipHorizontal(), 0);
    EXPECT_TRUE(first->GetTransform().IsIdentity());
    EXPECT_EQ(first->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
}

// --- quarter turns ------------------------------------------------------------------------------

TEST_F(DocumentObjectsTest, DirectQuarterTurnsMoveEveryObjectAndTheCanvas)
{
    struct Case
    {
        int clockwise;
        CIntPoint position;
    };
    // A 100 x 50 canvas with an object of 10 x 20 at (5, 7).
    const Case cases[] = {{1, CIntPoint(23, 5)}, {0, CIntPoint(7, 85)}};
    for (const Case& k : cases)
    {
        DocumentPtr d = MakeDocument(100, 50);
        CObjectLayer* object = AddObject(d.get(), 10, 20, CIntPoint(5, 7));
        object->SetSelected(0); // every object turns, selected or not
        PaintRamp(object);
        CComposition* c = d->GetComposition();
        ASSERT_EQ(d->Rotate90(k.clockwise), 1);
        EXPECT_EQ(Kind(d.get()), UNDO_ROTATE_OBJECT);
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(50, 100));
        EXPECT_EQ(object->GetSize(), CIntPoint(20, 10));
        EXPECT_EQ(object->GetPositionAtLevel(0), k.position) << k.clockwise;
        // Clockwise, the old bottom-left corner (0, 19) becomes the top-left one.
        EXPECT_EQ(Pixel(object, 0, 0, 0), k.clockwise ? 190 : 9) << k.clockwise;
        EXPECT_TRUE(m_windows.Called("scroll bars"));

        ASSERT_TRUE(d->Undo());
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(100, 50));
        EXPECT_EQ(object->GetSize(), CIntPoint(10, 20));
        EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(5, 7));
        EXPECT_EQ(Pixel(object, 3, 4, 0), 43);
        ASSERT_TRUE(d->Redo());
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(50, 100));
        EXPECT_EQ(object->GetPositionAtLevel(0), k.position);
    }
}

TEST_F(DocumentObjectsTest, AStoppedDirectTurnPutsEveryObjectBack)
{
    DocumentPtr d = MakeDocument(400, 300);
    CObjectLayer* first = AddObject(d.get(), 130, 10, CIntPoint(1, 2));
    CObjectLayer* second = AddObject(d.get(), 130, 10, CIntPoint(3, 4));
    PaintRamp(first);
    auto& progress = kiln_test::TestServices().m_progress;
    m_windows.m_jobProgress = &progress;
    progress.m_stopFromPoll = 3;
    ASSERT_EQ(d->Rotate90(1), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_EQ(d->GetComposition()->GetCompositeImage()->GetSize(), CIntPoint(400, 300));
    EXPECT_EQ(first->GetSize(), CIntPoint(130, 10));
    EXPECT_EQ(first->GetPositionAtLevel(0), CIntPoint(1, 2));
    EXPECT_EQ(second->GetPositionAtLevel(0), CIntPoint(3, 4));
    EXPECT_EQ(Pixel(first, 129, 0, 0), 129);
}

TEST_F(DocumentObjectsTest, KilnQuarterTurnIsUndoneAndRedone)
{
    DocumentPtr d = MakeDocument(400, 300, 1);
    CObjectLayer* object = AddObject(d.get(), 100, 50, CIntPoint(10, 20));
    CComposition* c = d->GetComposition();
    ASSERT_EQ(d->Rotate90(1), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_ROTATE);
    EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(300, 400));
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(230, 10));
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(400, 300));
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(10, 20));
    EXPECT_TRUE(object->GetTransform().IsIdentity());
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(230, 10));
}

TEST_F(DocumentObjectsTest, KilnTurnOrResizeStoppedByAnObjectRollsBackAndLeavesNoUndo)
{
    for (int resize = 0; resize < 2; ++resize)
    {
        DocumentPtr d = MakeDocument(400, 300, 1);
        CObjectLayer* first = AddObject(d.get(), 100, 50, CIntPoint(10, 20));
        AddUntransformable(d.get(), 30, 40, CIntPoint(5, 6));
        // A record from before: it must not survive to undo onto a half-changed image.
        ASSERT_EQ(d->MoveSelectedObjects(CIntPoint(1, 1)), 1);
        ASSERT_EQ(Kind(d.get()), UNDO_OBJECT_ATTRIBUTES);
        const int ok = resize ? d->ResizeImage(CIntPoint(200, 150), 1) : d->Rotate90(1);
        EXPECT_EQ(ok, 0) << resize;
        EXPECT_EQ(Kind(d.get()), UNDO_NONE) << resize;
        EXPECT_EQ(d->GetComposition()->GetCompositeImage()->GetSize(), CIntPoint(400, 300));
        EXPECT_EQ(first->GetSize(), CIntPoint(100, 50)) << resize;
        EXPECT_EQ(first->GetPositionAtLevel(0), CIntPoint(11, 21)) << resize;
        EXPECT_TRUE(first->GetTransform().IsIdentity()) << resize;
        // Undo has nothing of the document's to act on: the objects stay where they are.
        d->Undo();
        EXPECT_EQ(first->GetPositionAtLevel(0), CIntPoint(11, 21)) << resize;
        EXPECT_TRUE(first->GetTransform().IsIdentity()) << resize;
    }
}

// --- rotation by an angle and untransform --------------------------------------------------------

TEST_F(DocumentObjectsTest, RotationTurnsTheObjectAboutItsCentreInBothModes)
{
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        DocumentPtr d = MakeDocument(400, 400, kiln);
        CObjectLayer* object = AddObject(d.get(), 100, 50, CIntPoint(100, 100));
        ASSERT_EQ(d->TransformObject(M_PI / 2, object), 1) << kiln;
        EXPECT_EQ(Kind(d.get()), kiln ? UNDO_TRANSFORM : UNDO_TRANSFORM_BACKUP);
        EXPECT_EQ(object->GetSize(), CIntPoint(50, 100)) << kiln;
        // The bounds change from 100 x 50 to 50 x 100 about the same centre.
        EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(125, 75)) << kiln;
        ASSERT_TRUE(d->Undo()) << kiln;
        EXPECT_EQ(object->GetSize(), CIntPoint(100, 50)) << kiln;
        EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(100, 100)) << kiln;
        ASSERT_TRUE(d->Redo()) << kiln;
        EXPECT_EQ(object->GetSize(), CIntPoint(50, 100)) << kiln;
        EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(125, 75)) << kiln;
    }
}

TEST_F(DocumentObjectsTest, AFailedDirectRotationReportsAndLeavesTheObject)
{
    DocumentPtr d = MakeDocument(400, 400);
    CObjectLayer* object = AddObject(d.get(), 100, 50, CIntPoint(100, 100));
    auto& errors = kiln_test::TestServices().m_systemErrorDialog;
    const int runs = errors.m_runs;
    {
        kiln_test::CRefusingHeap heap(0);
        EXPECT_EQ(d->TransformObject(M_PI / 2, object), 1);
    }
    EXPECT_EQ(errors.m_runs, runs + 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_EQ(object->GetSize(), CIntPoint(100, 50));
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(100, 100));
}

TEST_F(DocumentObjectsTest, TransformFromOriginalClearsTheBackupOnEveryFailure)
{
    DocumentPtr d = MakeDocument(400, 400);
    CObjectLayer* object = AddObject(d.get(), 100, 50, CIntPoint(0, 0));
    CMatrix2x2 rotation;
    rotation.SetRotation(M_PI / 2);
    CObjectLayer stale(1, 1, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 1, 0);
    CObjectLayer* backup = &stale;
    int cancelled = 0;
    {
        kiln_test::CRefusingHeap heap(0);
        EXPECT_EQ(object->TransformFromOriginal(rotation, 0, nullptr, &cancelled, &backup), 0);
    }
    EXPECT_EQ(backup, nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(100, 50));
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);

    // A stop while the copy is made: nothing handed back either.
    CObjectLayer* plain = AddObject(d.get(), 300, 300);
    auto& progress = kiln_test::TestServices().m_progress;
    progress.m_stopFromPoll = 1;
    backup = &stale;
    EXPECT_EQ(plain->TransformFromOriginal(rotation, 0, &progress, &cancelled, &backup), 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(backup, nullptr);
    EXPECT_EQ(plain->GetSize(), CIntPoint(300, 300));
}

TEST_F(DocumentObjectsTest, UntransformRestoresTheSelectedObjectsInKilnModeOnly)
{
    DocumentPtr d = MakeDocument(400, 400, 1);
    CObjectLayer* object = AddObject(d.get(), 100, 50, CIntPoint(100, 100));
    EXPECT_EQ(d->HasUntransformedCopies(), 0);
    ASSERT_EQ(d->TransformObject(M_PI / 2, object), 1);
    EXPECT_EQ(d->HasUntransformedCopies(), 1);
    ASSERT_EQ(d->Untransform(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_UNTRANSFORM);
    EXPECT_TRUE(object->GetTransform().IsIdentity());
    EXPECT_EQ(object->GetSize(), CIntPoint(100, 50));
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(100, 100)) << "the centre is kept";
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(object->GetSize(), CIntPoint(50, 100));
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(125, 75));
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(object->GetSize(), CIntPoint(100, 50));

    DocumentPtr direct = MakeDocument(400, 400);
    AddObject(direct.get(), 10, 10);
    EXPECT_EQ(direct->HasUntransformedCopies(), 0);
    EXPECT_EQ(direct->Untransform(), 1);
    EXPECT_EQ(Kind(direct.get()), UNDO_NONE);
}

// --- resize -------------------------------------------------------------------------------------

TEST_F(DocumentObjectsTest, ResizeScalesTheImageAndObjectsAndIsUndoneInBothModes)
{
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        DocumentPtr d = MakeDocument(200, 200, kiln);
        CObjectLayer* object = AddObject(d.get(), 100, 60, CIntPoint(20, 40));
        CComposition* c = d->GetComposition();
        ASSERT_EQ(d->ResizeImage(CIntPoint(400, 400), 1), 1) << kiln;
        EXPECT_EQ(Kind(d.get()), kiln ? UNDO_RESIZE : UNDO_RESIZE_OBJECTS);
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(400, 400));
        EXPECT_EQ(object->GetSize(), CIntPoint(200, 120)) << kiln;
        EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(40, 80)) << kiln;
        EXPECT_TRUE(m_windows.Called("fit window"));
        ASSERT_TRUE(d->Undo()) << kiln;
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(200, 200));
        EXPECT_EQ(object->GetSize(), CIntPoint(100, 60)) << kiln;
        ASSERT_TRUE(d->Redo()) << kiln;
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(400, 400));
        EXPECT_EQ(object->GetSize(), CIntPoint(200, 120)) << kiln;
    }
}

TEST_F(DocumentObjectsTest, AStoppedDirectResizePutsEveryObjectBackAndRecordsNothing)
{
    DocumentPtr d = MakeDocument(200, 200);
    CObjectLayer* object = AddObject(d.get(), 100, 60, CIntPoint(20, 40));
    auto& progress = kiln_test::TestServices().m_progress;
    m_windows.m_jobProgress = &progress;
    progress.m_stopFromPoll = 1;
    ASSERT_EQ(d->ResizeImage(CIntPoint(400, 400), 1), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_EQ(d->GetComposition()->GetCompositeImage()->GetSize(), CIntPoint(200, 200));
    EXPECT_EQ(object->GetSize(), CIntPoint(100, 60));
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(20, 40));
    EXPECT_FALSE(m_windows.Called("fit window"));
}

TEST_F(DocumentObjectsTest, ResizeToTheSameSizeDoesNothing)
{
    DocumentPtr d = MakeDocument(200, 200, 1);
    AddObject(d.get(), 10, 10);
    ASSERT_EQ(d->ResizeImage(CIntPoint(200, 200), 1), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_FALSE(m_windows.Called("fit window"));
}

// --- align, arrange, moves ----------------------------------------------------------------------

TEST_F(DocumentObjectsTest, AlignAndArrangeRecordPositionsAndStacking)
{
    DocumentPtr d = MakeDocument(400, 400);
    CObjectLayer* a = AddObject(d.get(), 20, 20, CIntPoint(10, 10));
    CObjectLayer* b = AddObject(d.get(), 20, 20, CIntPoint(50, 90));
    CComposition* c = d->GetComposition();
    ASSERT_EQ(d->AlignLeft(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_OBJECT_ATTRIBUTES);
    EXPECT_EQ(a->GetPositionAtLevel(0).x, b->GetPositionAtLevel(0).x);
    EXPECT_TRUE(m_windows.Called("view refresh"));
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(10, 10));
    EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(50, 90));

    b->SetSelected(0);
    ASSERT_EQ(d->BringToFront(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_STACKING);
    EXPECT_EQ(c->GetObject(1), a);
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(c->GetObject(0), a);
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(c->GetObject(1), a);

    // Nothing selected: nothing recorded.
    a->SetSelected(0);
    d->ClearUndo();
    EXPECT_EQ(d->SendToBack(), 1);
    EXPECT_EQ(d->CenterToPage(), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
}

TEST_F(DocumentObjectsTest, MoveTakesOnlyUnlockedObjectsAndNothingWhenAllAreLocked)
{
    DocumentPtr d = MakeDocument(400, 400);
    CObjectLayer* locked = AddObject(d.get(), 20, 20, CIntPoint(10, 10));
    locked->SetLocked(1);
    ASSERT_EQ(d->MoveSelectedObjects(CIntPoint(5, 6)), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_NONE);
    EXPECT_EQ(locked->GetPositionAtLevel(0), CIntPoint(10, 10));
    EXPECT_FALSE(m_windows.Called("invalidate"));

    CObjectLayer* free = AddObject(d.get(), 20, 20, CIntPoint(100, 100));
    ASSERT_EQ(d->MoveSelectedObjects(CIntPoint(5, 6)), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_OBJECT_ATTRIBUTES);
    EXPECT_EQ(locked->GetPositionAtLevel(0), CIntPoint(10, 10));
    EXPECT_EQ(free->GetPositionAtLevel(0), CIntPoint(105, 106));
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(free->GetPositionAtLevel(0), CIntPoint(100, 100));
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(free->GetPositionAtLevel(0), CIntPoint(105, 106));
}

TEST_F(DocumentObjectsTest, MoveToPutsTheSelectedObjectsBelowTheOneAtTheIndex)
{
    DocumentPtr d = MakeDocument(400, 400);
    CObjectLayer* a = AddObject(d.get(), 20, 20);
    CObjectLayer* b = AddObject(d.get(), 20, 20);
    CObjectLayer* top = AddObject(d.get(), 20, 20);
    a->SetSelected(0);
    b->SetSelected(0);
    CComposition* c = d->GetComposition();
    ASSERT_EQ(d->MoveSelectedObjectsTo(0), 1);
    EXPECT_EQ(Kind(d.get()), UNDO_STACKING);
    EXPECT_EQ(c->GetObject(0), top);
    EXPECT_EQ(c->GetObject(1), a);
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(c->GetObject(2), top);
}

// --- mask mode, zoom, undo depth
// ------------------------------------------------------------------

TEST_F(DocumentObjectsTest, MaskModeChangesOnlyWhenItDiffers)
{
    DocumentPtr d = MakeDocument(100, 100);
    AddObject(d.get(), 10, 10);
    d->SetMaskMode(0);
    EXPECT_FALSE(m_windows.Called("repaint"));
    d->SetMaskMode(1);
    EXPECT_EQ(d->GetMaskMode(), 1);
    EXPECT_TRUE(m_windows.Called("repaint"));
    EXPECT_TRUE(m_windows.Called("menu refresh"));
}

TEST_F(DocumentObjectsTest, ZoomStepsSplitBetweenLevelAndWindowInKilnMode)
{
    struct Case
    {
        int kiln;
        int step;
        int level;
        int zoom;
        CRealPoint point; // the centre (100, 100) at level 2, at the new level
    };
    const Case cases[] = {
        {1, 2, 0, 2, CRealPoint(400, 400)},  // 4:1
        {1, -2, 2, 0, CRealPoint(100, 100)}, // 1:4
        {1, -3, 3, 0, CRealPoint(50, 50)},
        {1, 0, 0, 0, CRealPoint(400, 400)},   // 1:1 is full resolution
        {1, -6, 6, 0, CRealPoint(6.25, 6.25)}, // the last level
        {0, -2, 0, -2, CRealPoint(100, 100)}, // Direct: the window zooms, the level stays
        {0, 0, 0, 0, CRealPoint(100, 100)},
        {0, 4, 0, 4, CRealPoint(100, 100)},
    };
    for (const Case& k : cases)
    {
        DocumentPtr d = MakeDocument(4000, 4000, k.kiln);
        CComposition* c = d->GetComposition();
        if (k.kiln)
            c->SetViewLevel(2);
        m_windows.m_viewCenter = CRealPoint(100, 100);
        m_shell.m_brushLevel = -1;
        d->SetZoom(k.step);
        EXPECT_EQ(c->GetViewLevel(), k.level) << k.step;
        EXPECT_EQ(m_windows.m_viewZoom, k.zoom) << k.step;
        EXPECT_DOUBLE_EQ(m_windows.m_zoomPoint.x, k.point.x) << k.step;
        EXPECT_DOUBLE_EQ(m_windows.m_zoomPoint.y, k.point.y) << k.step;
        EXPECT_EQ(m_shell.m_brushLevel, k.level);
        EXPECT_TRUE(m_windows.Called("zoom checks"));
    }
}

TEST_F(DocumentObjectsTest, BalanceMovesReductionIntoTheLevelAndBack)
{
    struct Case
    {
        int shift;
        int level;
        int zoom;
        int newLevel;
        int newZoom;
    };
    const Case cases[] = {
        {0, 2, 3, 0, 1}, // enlarging first uses up the level's reduction
        {0, 2, 1, 1, 0},
        {0, 0, -3, 3, 0}, // reducing moves into the level
        {1, 2, 3, 2, 3},  // Shift keeps both
    };
    for (const Case& k : cases)
    {
        DocumentPtr d = MakeDocument(4000, 4000, 1);
        CComposition* c = d->GetComposition();
        c->SetViewLevel(k.level);
        m_windows.m_viewZoom = k.zoom;
        m_windows.m_viewTopLeft = CRealPoint(64, 32);
        m_shell.m_shift = k.shift;
        d->BalanceZoomAndLevel();
        EXPECT_EQ(c->GetViewLevel(), k.newLevel) << k.level << " " << k.zoom;
        EXPECT_EQ(m_windows.m_viewZoom, k.newZoom) << k.level << " " << k.zoom;
        const double factor = std::ldexp(1.0, k.level - k.newLevel);
        EXPECT_DOUBLE_EQ(m_windows.m_zoomPoint.x, 64 * factor);
        EXPECT_TRUE(m_windows.Called("zoom at top-left"));
    }
    // Reduction past the last level stays with the window.
    DocumentPtr d = MakeDocument(4000, 4000, 1);
    CComposition* c = d->GetComposition();
    c->SetViewLevel(0);
    const int last = c->GetLevelCount() - 1;
    m_windows.m_viewZoom = -(last + 2);
    m_shell.m_shift = 0;
    d->BalanceZoomAndLevel();
    EXPECT_EQ(c->GetViewLevel(), last);
    EXPECT_EQ(m_windows.m_viewZoom, -2);
}

TEST_F(DocumentObjectsTest, UndoDepthReachesEveryObject)
{
    DocumentPtr d = MakeDocument(100, 100);
    CObjectLayer* a = AddObject(d.get(), 10, 10);
    CObjectLayer* b = AddObject(d.get(), 10, 10);
    b->SetSelected(0);
    ASSERT_EQ(d->SetUndoDepth(5), 1);
    EXPECT_EQ(a->GetUndoDepth(), 5);
    EXPECT_EQ(b->GetUndoDepth(), 5);
}

} // namespace
