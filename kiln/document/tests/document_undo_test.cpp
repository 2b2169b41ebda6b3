#include "kiln/testing/image_document_fixture.h"

#include "kiln/color/color_table.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/testing/freed_blocks.h"
#include "kiln/testing/refusing_heap.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using kiln_test::CAN_SEE_FREES;
using kiln_test::IsFreed;

// An object step (a checkpoint and a recorded mask removal) that its history can undo.
void GiveStep(CObjectLayer* object)
{
    ASSERT_EQ(object->RecordCheckpoint(0), 1);
    ASSERT_EQ(object->RecordRemoveMask(), 1);
    ASSERT_TRUE(object->CanUndo());
}

CObjectList* ListOf(std::vector<CObjectLayer*> objects)
{
    auto* list = new CObjectList;
    for (CObjectLayer* object : objects)
        list->Append(object);
    return list;
}

CObjectList* ShallowList(const CComposition* c)
{
    auto* list = new CObjectList;
    list->CopyFrom(*c->GetObjectList());
    return list;
}

void SelectOnly(CComposition* c, CObjectLayer* object)
{
    c->DeselectAllObjects();
    object->SetSelected(1);
}

// A loose RGB object that a test hands over.
CObjectLayer* Loose(int w, int h)
{
    auto* object = new CObjectLayer(w, h, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
    EXPECT_TRUE(object->IsValid());
    return object;
}

using DocumentUndoTest = CImageDocumentFixture;

TEST_F(DocumentUndoTest, EmptyRecordWithNothingToUndoDoesNothing)
{
    DocumentPtr d = MakeDocument(64, 64);
    AddObject(d.get(), 8, 8);
    EXPECT_EQ(d->CanUndo(), 0);
    EXPECT_EQ(d->CanRedo(), 0);
    EXPECT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->Redo(), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
}

TEST_F(DocumentUndoTest, PathRecordWithoutACurrentPathKeepsItsKindAndUndoesNothing)
{
    DocumentPtr d = MakeDocument(64, 64);
    EXPECT_EQ(d->RecordPathUndo(), 0);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_PATH_EDIT);
    EXPECT_EQ(d->GetUndoRecord()->m_savedPath, nullptr);
    EXPECT_EQ(d->CanUndo(), 1);
    EXPECT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->GetComposition()->GetPathList()->GetCount(), 0);
}

// Each row makes a change and records it; the state text tells before from after.
struct StepCase
{
    const char* name;
    int kiln;
    std::function<void(CImageDocumentFixture*, CImageDocument*)> change;
    std::function<std::string(CImageDocument*)> state;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string SizeText(CIntPoint p)
{
    return std::to_string(p.x) + "x" + std::to_string(p.y);
}

std::string CompositeSize(CImageDocument* d)
{
    return SizeText(d->GetComposition()->GetCompositeImage()->GetSize());
}

class DocumentUndoStepTest : public CImageDocumentFixture,
                             public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(DocumentUndoStepTest, UndoAndRedoAlternate)
{
    const StepCase& c = GetParam();
    DocumentPtr d = MakeDocument(64, 32, c.kiln);
    // A 16 x 8 object below a 24 x 12 one, both selected.
    AddObject(d.get(), 16, 8);
    AddObject(d.get(), 24, 12, CIntPoint(8, 8));
    c.change(this, d.get());
    ASSERT_FALSE(HasFatalFailure());
    const std::string after = c.state(d.get());
    ASSERT_NE(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->CanUndo(), 1);
    EXPECT_EQ(d->CanRedo(), 0);
    ASSERT_EQ(d->Undo(), 1);
    const std::string before = c.state(d.get());
    EXPECT_NE(before, after);
    EXPECT_EQ(d->GetUndoRecord()->m_undone, 1);
    EXPECT_EQ(d->CanRedo(), 1);
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(c.state(d.get()), after);
    EXPECT_EQ(d->GetUndoRecord()->m_undone, 0);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(c.state(d.get()), before);
    EXPECT_TRUE(m_windows.Called("invalidate"));
    EXPECT_TRUE(m_windows.Called("all refreshes"));
}

const StepCase STEP_CASES[] = {
    {"ObjectAttributes", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         CComposition* c = d->GetComposition();
         CObjectLayer* object = c->GetObject(0);
         d->RecordObjectPositionsUndo();
         object->SetPositionAtLevel(CIntPoint(5, 7), 0);
         object->SetOpacity(100);
     },
     [](CImageDocument* d)
     {
         CObjectLayer* o = d->GetComposition()->GetObject(0);
         return SizeText(o->GetPositionAtLevel(0)) + " " + std::to_string(o->GetOpacity());
     }},
    {"Stacking", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         CComposition* c = d->GetComposition();
         d->RecordStackingUndo();
         c->DeselectAllObjects();
         c->GetObject(0)->SetSelected(1);
         c->BringToFront();
     },
     [](CImageDocument* d)
     {
         CComposition* c = d->GetComposition();
         return std::to_string(c->GetObject(0)->GetSize().x);
     }},
    {"Rotate", 1,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         d->RecordRotateUndo(1);
         ASSERT_EQ(d->GetComposition()->RotateImage90(1), 1);
     },
     CompositeSize},
    {"Resize", 1,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         d->RecordResizeUndo(CIntPoint(64, 32), CIntPoint(32, 16), 0);
         ASSERT_EQ(d->GetComposition()->ResizeImage(CIntPoint(32, 16), 0), 1);
     },
     CompositeSize},
    {"Crop", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         d->RecordCropUndo(CIntRect(8, 4, 40, 20));
         ASSERT_EQ(d->GetComposition()->ResizeCanvas(CIntPoint(32, 16), CIntPoint(-8, -4)), 1);
     },
     [](CImageDocument* d)
     {
         return CompositeSize(d) + " " +
                SizeText(d->GetComposition()->GetObject(0)->GetPositionAtLevel(0));
     }},
    {"ColorTable", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         auto* table = new CColorTable;
         table->SetEntry(0, 10, 20, 30);
         d->GetComposition()->SetColorTable(table);
         d->RecordColorTableUndo();
         d->GetComposition()->GetColorTable()->SetEntry(0, 200, 20, 30);
     },
     [](CImageDocument* d)
     { return std::to_string(d->GetComposition()->GetColorTable()->GetEntry(0)[0]); }},
    {"Flip", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         ASSERT_EQ(d->GetComposition()->FlipSelectedHorizontal(0), 1);
         d->RecordFlipUndo(0, 0);
     },
     [](CImageDocument* d)
     { return std::to_string(d->GetComposition()->GetObject(0)->GetTransform().a11); }},
    {"ImageMode", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         d->RecordImageModeUndo(COLOR_MODE_GRAY);
         ASSERT_EQ(d->GetComposition()->ConvertColorMode(COLOR_MODE_GRAY), 1);
     },
     [](CImageDocument* d) { return std::to_string(d->GetColorMode()); }},
    {"ResizeBackups", 0,
     [](CImageDocumentFixture*, CImageDocument* d)
     {
         d->RecordResizeBackupsUndo(CIntPoint(64, 32), CIntPoint(48, 24), 0, nullptr);
         ASSERT_EQ(d->GetComposition()->ResizeCanvas(CIntPoint(48, 24), CIntPoint()), 1);
     },
     CompositeSize},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentUndoStepTest, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<StepCase>& info)
                         { return std::string(info.param.name); });

TEST_F(DocumentUndoTest, SecondUndoClearsTheRecordAndGoesIntoTheObjectsHistories)
{
    DocumentPtr d = MakeDocument(64, 64);
    CObjectLayer* object = AddObject(d.get(), 16, 16);
    GiveStep(object);
    const int steps = object->GetUndoCount();
    d->RecordObjectPositionsUndo();
    object->SetPositionAtLevel(CIntPoint(3, 3), 0);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint());
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->GetUndoRecord()->m_undone, 0);
    EXPECT_EQ(object->GetUndoCount(), steps - 1) << "one step of the object undone";
    EXPECT_EQ(d->CanRedo(), 1);
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(object->GetUndoCount(), steps);
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint()) << "the record is gone";
}

TEST_F(DocumentUndoTest, ObjectEditEmptiesTheRecord)
{
    DocumentPtr d = MakeDocument(64, 64);
    AddObject(d.get(), 16, 16);
    d->RecordRotateUndo(0);
    d->GetComposition()->MarkObjectsModified(0);
    d->BeginObjectEdit();
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->GetComposition()->IsModified(), 1);
}

TEST_F(DocumentUndoTest, FailedUndoLeavesNothingToRedo)
{
    DocumentPtr d = MakeDocument(64, 32);
    d->RecordResizeBackupsUndo(CIntPoint(64, 32), CIntPoint(48, 24), 0, nullptr);
    int ok = 1;
    {
        kiln_test::CRefusingHeap refuse(0);
        ok = d->Undo();
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(d->GetUndoRecord()->m_undone, 0) << "the change was not undone";
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->CanRedo(), 0);
    EXPECT_EQ(CompositeSize(d.get()), "64x32");
}

TEST_F(DocumentUndoTest, FailedRedoLeavesNothingToUndo)
{
    DocumentPtr d = MakeDocument(64, 32);
    d->RecordResizeBackupsUndo(CIntPoint(64, 32), CIntPoint(48, 24), 0, nullptr);
    ASSERT_EQ(d->Undo(), 1);
    int ok = 1;
    {
        kiln_test::CRefusingHeap refuse(0);
        ok = d->Redo();
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->CanUndo(), 0);
}

// A click between the command and Undo changes the selection; the step still acts on the objects
// the command changed.
TEST_F(DocumentUndoTest, FlipUndoActsOnTheFlippedObjectsNotTheSelection)
{
    DocumentPtr d = MakeDocument(64, 64, 1);
    CComposition* c = d->GetComposition();
    CObjectLayer* flipped = AddObject(d.get(), 16, 16);
    CObjectLayer* other = AddObject(d.get(), 16, 16);
    SelectOnly(c, flipped);
    ASSERT_EQ(c->FlipSelectedHorizontal(0), 1);
    d->RecordFlipUndo(0, 0);
    SelectOnly(c, other);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_TRUE(flipped->GetTransform().IsIdentity());
    EXPECT_TRUE(other->GetTransform().IsIdentity()) << "an object never flipped stays";
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(flipped->GetTransform().a11, -1.0);
    EXPECT_TRUE(other->GetTransform().IsIdentity());
}

TEST_F(DocumentUndoTest, FlipBackupsPairWithTheObjectsTheyWereMadeFrom)
{
    DocumentPtr d = MakeDocument(64, 64);
    CComposition* c = d->GetComposition();
    CObjectLayer* other = AddObject(d.get(), 20, 20);
    CObjectLayer* flipped = AddObject(d.get(), 10, 10);
    SelectOnly(c, flipped);
    CObjectLayer* backup = NewObject(10, 10);
    CTiledImage* flippedLevel = flipped->GetLevel0();
    CTiledImage* backupLevel = backup->GetLevel0();
    CTiledImage* otherLevel = other->GetLevel0();
    d->RecordFlipBackupsUndo(ListOf({backup}));
    SelectOnly(c, other);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(flipped->GetLevel0(), backupLevel);
    EXPECT_EQ(other->GetLevel0(), otherLevel) << "a 20 x 20 object never gets 10 x 10 levels";
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(flipped->GetLevel0(), flippedLevel);
}

TEST_F(DocumentUndoTest, UntransformUndoActsOnTheUntransformedObjects)
{
    DocumentPtr d = MakeDocument(64, 64);
    CComposition* c = d->GetComposition();
    CObjectLayer* untransformed = AddObject(d.get(), 16, 16);
    CObjectLayer* other = AddObject(d.get(), 16, 16);
    int cancelled = 0;
    const CMatrix2x2 scale(2.0, 0.0, 0.0, 2.0);
    ASSERT_EQ(untransformed->TransformObjectLevels(scale, 0, &cancelled), 1);
    ASSERT_EQ(other->TransformObjectLevels(scale, 0, &cancelled), 1);
    SelectOnly(c, untransformed);
    d->RecordUntransformUndo();
    ASSERT_EQ(untransformed->RestoreUntransformedCopy(), 1);
    ASSERT_TRUE(untransformed->GetTransform().IsIdentity());
    SelectOnly(c, other);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(untransformed->GetTransform().a11, 2.0);
    EXPECT_EQ(other->GetTransform().a11, 2.0) << "transformed once, not twice";
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_TRUE(untransformed->GetTransform().IsIdentity());
    EXPECT_EQ(other->GetTransform().a11, 2.0);
}

// Clearing frees exactly the objects and data that nothing references any more.
struct OwnershipCase
{
    const char* name;
    bool undoFirst;
    // Records the change on a document with objects a (below, unselected) and b (above,
    // selected); lists what must stay and what must go once the record is cleared.
    std::function<void(CImageDocument*, CObjectLayer* a, CObjectLayer* b,
                       std::vector<const void*>* stay, std::vector<const void*>* go)>
        change;
};

void PrintTo(const OwnershipCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentUndoOwnershipTest : public CImageDocumentFixture,
                                  public ::testing::WithParamInterface<OwnershipCase>
{
};

TEST_P(DocumentUndoOwnershipTest, ClearingFreesWhatNothingReferences)
{
    if (!CAN_SEE_FREES)
        GTEST_SKIP() << "frees are seen through the address sanitizer";
    const OwnershipCase& oc = GetParam();
    DocumentPtr d = MakeDocument(64, 64);
    CComposition* c = d->GetComposition();
    CObjectLayer* a = AddObject(d.get(), 16, 16);
    CObjectLayer* b = AddObject(d.get(), 24, 24, CIntPoint(8, 8));
    a->SetSelected(0);
    std::vector<const void*> stay;
    std::vector<const void*> go;
    oc.change(d.get(), a, b, &stay, &go);
    ASSERT_FALSE(HasFatalFailure());
    if (oc.undoFirst)
    {
        ASSERT_EQ(d->Undo(), 1);
        ASSERT_EQ(d->GetUndoRecord()->m_undone, 1);
    }
    d->ClearUndo();
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    for (const void* p : stay)
        EXPECT_FALSE(IsFreed(p)) << "still referenced: " << p;
    for (const void* p : go)
        EXPECT_TRUE(IsFreed(p)) << "left over: " << p;
    for (int i = 0; i < c->GetObjectCount(); ++i)
        EXPECT_FALSE(IsFreed(c->GetObject(i))) << "object " << i << " of the composition";
}

using Stay = std::vector<const void*>;

const OwnershipCase OWNERSHIP_CASES[] = {
    {"DropObjects", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->RecordDropObjectsUndo(), 1);
         d->GetComposition()->GetObjectList()->RemoveItem(b, false);
         *stay = {a};
         *go = {b};
     }},
    {"DropObjectsUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay*)
     {
         ASSERT_EQ(d->RecordDropObjectsUndo(), 1);
         d->GetComposition()->GetObjectList()->RemoveItem(b, false);
         *stay = {a, b};
     }},
    {"Float", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay*)
     {
         ASSERT_EQ(d->RecordFloatUndo(), 1);
         CObjectLayer* floated = Loose(8, 8);
         ASSERT_EQ(d->GetComposition()->AddObject(floated, CIntPoint()), 1);
         b->SetUndoCopy(floated);
         *stay = {a, b, floated};
     }},
    {"FloatUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->RecordFloatUndo(), 1);
         CObjectLayer* floated = Loose(8, 8);
         ASSERT_EQ(d->GetComposition()->AddObject(floated, CIntPoint()), 1);
         b->SetUndoCopy(floated);
         GiveStep(b);
         *stay = {a, b};
         *go = {floated};
     }},
    {"DeleteObjects", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->RecordDeleteObjectsUndo(), 1);
         d->GetComposition()->DetachSelectedObjects();
         *stay = {a};
         *go = {b};
     }},
    {"DeleteObjectsUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay*)
     {
         ASSERT_EQ(d->RecordDeleteObjectsUndo(), 1);
         d->GetComposition()->DetachSelectedObjects();
         *stay = {a, b};
     }},
    // The originals that a crop replaced go when the crop stands.
    {"CropObjects", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->RecordCropObjectsUndo(), 1);
         CObjectLayer* cropped = Loose(12, 12);
         CObjectList* list = d->GetComposition()->GetObjectList();
         list->RemoveItem(b, false);
         list->Append(cropped);
         *stay = {a, cropped};
         *go = {b};
     }},
    {"CropObjectsUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->RecordCropObjectsUndo(), 1);
         CObjectLayer* cropped = Loose(12, 12);
         CObjectList* list = d->GetComposition()->GetObjectList();
         list->RemoveItem(b, false);
         list->Append(cropped);
         *stay = {a, b};
         *go = {cropped};
     }},
    {"TransformBackup", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* backup = Loose(24, 24);
         ASSERT_EQ(d->RecordTransformBackupUndo(b, backup), 1);
         *stay = {a, b};
         *go = {backup};
     }},
    {"TransformBackupUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* backup = Loose(24, 24);
         ASSERT_EQ(d->RecordTransformBackupUndo(b, backup), 1);
         *stay = {a, b};
         *go = {backup};
     }},
    {"Stacking", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->RecordStackingUndo(), 1);
         *stay = {a, b};
         *go = {d->GetUndoRecord()->m_stackingList};
     }},
    {"FlipBackups", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* backup = Loose(24, 24);
         ASSERT_EQ(d->RecordFlipBackupsUndo(ListOf({backup})), 1);
         *stay = {a, b};
         *go = {backup, d->GetUndoRecord()->m_actedObjects};
     }},
    {"FlipBackupsUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* backup = Loose(24, 24);
         ASSERT_EQ(d->RecordFlipBackupsUndo(ListOf({backup})), 1);
         *stay = {a, b};
         *go = {backup};
     }},
    {"RotateBackups", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* first = Loose(16, 16);
         CObjectLayer* second = Loose(24, 24);
         ASSERT_EQ(d->RecordRotateBackupsUndo(ListOf({first, second})), 1);
         *stay = {a, b};
         *go = {first, second};
     }},
    {"ToDirectMode", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* previous = Loose(16, 16);
         ASSERT_EQ(d->RecordToDirectModeUndo(ListOf({previous}), 0,
                                             CIntPoint(), CIntPoint(), 2, 2),
                   1);
         *stay = {a, b};
         *go = {previous};
     }},
    // Undone, the record holds the Direct-mode objects it replaced.
    {"ToDirectModeUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* previous = Loose(16, 16);
         ASSERT_EQ(d->RecordToDirectModeUndo(ListOf({previous}), 0,
                                             CIntPoint(), CIntPoint(), 2, 2),
                   1);
         *stay = {previous};
         *go = {a, b};
     }},
    {"ToKilnMode", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* previous = Loose(16, 16);
         ASSERT_EQ(d->RecordToKilnModeUndo(ListOf({previous}), 0, CIntPoint(),
                                           CIntPoint(), 1, 1),
                   1);
         *stay = {a, b};
         *go = {previous};
     }},
    {"ResizeBackups", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         CObjectLayer* first = Loose(16, 16);
         ASSERT_EQ(d->RecordResizeBackupsUndo(CIntPoint(64, 64), CIntPoint(64, 64), 0,
                                              ListOf({first})),
                   1);
         *stay = {a, b};
         *go = {first};
     }},
    {"PathEdit", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         ASSERT_EQ(d->GetComposition()->PutPath(0, new CPathCollection, 1), 1);
         ASSERT_EQ(d->RecordPathUndo(), 1);
         *stay = {a, b, d->GetComposition()->GetCurrentPathEntry()};
         *go = {d->GetUndoRecord()->m_savedPath};
     }},
    {"ColorTable", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         d->GetComposition()->SetColorTable(new CColorTable);
         ASSERT_EQ(d->RecordColorTableUndo(), 1);
         *stay = {a, b, d->GetComposition()->GetColorTable()};
         *go = {d->GetUndoRecord()->m_savedColorTable};
     }},
    // Indexed 256 undone: the table that the indexed image used goes.
    {"IndexedModeUndone", true,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         d->GetComposition()->SetColorTable(new CColorTable);
         ASSERT_EQ(d->RecordIndexedModeUndo(COLOR_MODE_RGB), 1);
         GiveStep(a);
         GiveStep(b);
         *stay = {a, b};
         *go = {d->GetComposition()->GetColorTable()};
     }},
    {"ColorMode", false,
     [](CImageDocument* d, CObjectLayer* a, CObjectLayer* b, Stay* stay, Stay* go)
     {
         d->GetComposition()->SetColorTable(new CColorTable);
         ASSERT_EQ(d->RecordColorModeUndo(COLOR_MODE_RGB), 1);
         *stay = {a, b};
         *go = {d->GetComposition()->GetColorTable()};
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentUndoOwnershipTest, ::testing::ValuesIn(OWNERSHIP_CASES),
                         [](const ::testing::TestParamInfo<OwnershipCase>& info)
                         { return std::string(info.param.name); });

TEST_F(DocumentUndoTest, ColorTableUndoTwiceIsUndoThenClearing)
{
    DocumentPtr d = MakeDocument(64, 64);
    CObjectLayer* object = AddObject(d.get(), 8, 8);
    auto* table = new CColorTable;
    table->SetEntry(0, 10, 20, 30);
    d->GetComposition()->SetColorTable(table);
    d->RecordColorTableUndo();
    // The filter's own step in the object.
    GiveStep(object);
    const int steps = object->GetUndoCount();
    d->GetComposition()->GetColorTable()->SetEntry(0, 99, 20, 30);
    ASSERT_EQ(d->Undo(), 1);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(object->GetUndoCount(), steps - 1);
    EXPECT_EQ(d->GetComposition()->GetColorTable()->GetEntry(0)[0], 10);
}

TEST_F(DocumentUndoTest, WorkModeUndoExchangesObjectsLevelsAndWindowState)
{
    DocumentPtr d = MakeDocument(64, 64, 1);
    CComposition* c = d->GetComposition();
    CObjectLayer* kilnObject = AddObject(d.get(), 16, 16);
    // The conversion: the Kiln objects go to the record, Direct ones take their place.
    CObjectList* kilnList = ShallowList(c);
    c->GetObjectList()->RemoveAll(false);
    CObjectLayer* directObject = Loose(16, 16);
    c->GetObjectList()->Append(directObject);
    ASSERT_EQ(d->RecordToDirectModeUndo(kilnList, 2, CIntPoint(5, 6), CIntPoint(7, 8), 2, 1), 1);
    c->SetViewLevelRaw(0);
    c->SetFitLevel(0);
    c->SetKilnMode(0);
    m_windows.m_viewZoom = -2;
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(c->IsKilnMode(), 1);
    EXPECT_EQ(c->GetObject(0), kilnObject);
    EXPECT_EQ(c->GetViewLevel(), 2);
    EXPECT_EQ(c->GetFitLevel(), 1);
    EXPECT_EQ(m_windows.m_viewZoom, 2);
    EXPECT_EQ(m_windows.m_scrollA, CIntPoint(5, 6));
    EXPECT_EQ(m_shell.m_notifiedWorkMode, 1);
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(c->IsKilnMode(), 0);
    EXPECT_EQ(c->GetObject(0), directObject);
    EXPECT_EQ(c->GetViewLevel(), 0);
    EXPECT_EQ(m_windows.m_viewZoom, -2);
    EXPECT_EQ(m_shell.m_notifiedWorkMode, 0);
}

} // namespace

// A path's name is the user's: undoing an edit of the path gives it back with its name, and the
// redo keeps it too.
TEST_F(DocumentUndoTest, APathEditUndoneKeepsThePathsName)
{
    DocumentPtr d = MakeDocument(64, 64);
    AddObject(d.get(), 8, 8);
    CComposition* c = d->GetComposition();
    auto* named = new CPathCollection;
    ASSERT_TRUE(named->SetName("border"));
    ASSERT_TRUE(named->AddAnchorToLastPath(CRealPoint(10, 10)));
    ASSERT_EQ(c->PutPath(0, named, 1), 1);
    ASSERT_EQ(d->RecordPathUndo(), 1);
    ASSERT_TRUE(c->GetCurrentPathEntry()->AddAnchorToLastPath(CRealPoint(30, 20)));
    ASSERT_EQ(d->Undo(), 1);
    ASSERT_NE(c->GetCurrentPathEntry(), nullptr);
    ASSERT_NE(c->GetCurrentPathEntry()->GetName(), nullptr);
    EXPECT_STREQ(c->GetCurrentPathEntry()->GetName(), "border");
    EXPECT_EQ(c->GetCurrentPathEntry()->GetPath(0)->GetCount(), 1);
    ASSERT_EQ(d->Redo(), 1);
    ASSERT_NE(c->GetCurrentPathEntry()->GetName(), nullptr);
    EXPECT_STREQ(c->GetCurrentPathEntry()->GetName(), "border");
    EXPECT_EQ(c->GetCurrentPathEntry()->GetPath(0)->GetCount(), 2);
}
