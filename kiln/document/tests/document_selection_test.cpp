// The Select commands on an open document: the masks they leave, their undo and redo, the
// guards that stop them and the stored selections.
#include "selection_shell_fixture.h"

#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/level_pixels.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using kiln_test::LevelPixel;

class DocumentSelectionTest : public CSelectionDocumentFixture
{
protected:
    // The mask at a pixel of the object's level 0 after a replay; -2 without a mask.
    static int MaskAt(CObjectLayer* object, int x, int y)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, 0));
        return LevelPixel(object->GetLevel0(), x, y, -1);
    }
    static int ChannelAt(CObjectLayer* object, int x, int y, int c)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, 0));
        return LevelPixel(object->GetLevel0(), x, y, c);
    }
    // A checkpointed mask of the value over the whole object.
    static void GiveMask(CObjectLayer* object, int value)
    {
        ASSERT_TRUE(object->RecordFillMask(value));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        ASSERT_TRUE(object->RecordCheckpoint(0));
    }
    // Whether the object's last record is the operation.
    static bool LastRecordIs(CObjectLayer* object, int id)
    {
        COperationJournal* journal = object->GetJournal();
        int position = -1;
        return journal && journal->GetCount() > 0 &&
               journal->GetPosition(journal->GetCount() - 1, &position) &&
               position == GetOperationRegistry()->FindPosition(id);
    }
    // Shift or Ctrl held while the command runs: the key reaches the input state once a
    // message is looked for.
    static void HoldKey(UINT key, bool down)
    {
        if (down)
            w32::HarnessKeyDown(key);
        else
            w32::HarnessKeyUp(key);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    // A mask of 255 over the rectangle (object coordinates at level 0), 0 elsewhere, as a
    // recorded step.
    static void GiveRectMask(CObjectLayer* object, const CRealRect& rect)
    {
        ASSERT_TRUE(object->RecordMaskFromRectangle(rect, 0));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
    }
};

TEST_F(DocumentSelectionTest, MaskCommandsChangeTheMaskAndUndoRedoStepIt)
{
    struct Case
    {
        const char* name;
        int before;  // -2: no mask
        std::function<int(CImageDocument*)> command;
        int after;
    };
    const Case cases[] = {
        {"all", -2, [](CImageDocument* d) { return d->SelectAll(); }, 255},
        {"inverse", 64, [](CImageDocument* d) { return d->InvertSelection(); }, 191},
        {"none", 64, [](CImageDocument* d) { return d->SelectNone(); }, -2},
        {"feather of a uniform mask", 200, [](CImageDocument* d) { return d->FeatherSelection(3); },
         200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DocumentPtr d = MakeDocument(300, 200);
        CObjectLayer* object = AddObject(d.get(), 150, 100, CIntPoint(10, 20));
        if (c.before != -2)
            GiveMask(object, c.before);
        const int journal = object->GetJournal() ? object->GetJournal()->GetCount() : 0;
        m_windows.m_calls.clear();
        ASSERT_EQ(c.command(d.get()), 1);
        EXPECT_GT(object->GetJournal()->GetCount(), journal) << "recorded in the object";
        EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE) << "the document record is cleared";
        EXPECT_EQ(MaskAt(object, 75, 50), c.after);
        EXPECT_TRUE(m_windows.Called("restart render"));
        EXPECT_TRUE(m_windows.Called("menu refresh"));
        ASSERT_TRUE(d->CanUndo());
        ASSERT_EQ(d->Undo(), 1);
        EXPECT_EQ(MaskAt(object, 75, 50), c.before);
        ASSERT_EQ(d->Redo(), 1);
        EXPECT_EQ(MaskAt(object, 75, 50), c.after);
    }
}

TEST_F(DocumentSelectionTest, FeatherSoftensTheMaskEdge)
{
    DocumentPtr d = MakeDocument(300, 300);
    CObjectLayer* object = AddObject(d.get(), 200, 200);
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 100 ? 255 : 0; });
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_EQ(d->FeatherSelection(4), 1);
    const int edge = MaskAt(object, 100, 50);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(MaskAt(object, 20, 50), 255);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(MaskAt(object, 100, 50), 0);
}

TEST_F(DocumentSelectionTest, GuardsStopTheCommandsWithoutRecording)
{
    DocumentPtr d = MakeDocument(300, 200);
    EXPECT_EQ(d->SelectAll(), 1) << "no objects";
    CObjectLayer* object = AddObject(d.get(), 50, 50);
    object->SetSelected(0);
    EXPECT_EQ(d->SelectAll(), 1) << "none selected";
    EXPECT_EQ(d->AutoSelect(), 1);
    EXPECT_EQ(d->LoadSelection(0), 1) << "no topmost selected object";
    EXPECT_EQ(d->SelectFromPath(), 1) << "no current path";
    EXPECT_TRUE(object->GetJournal() == nullptr || object->GetJournal()->GetCount() == 0);
    object->SetSelected(1);
    EXPECT_EQ(d->AutoSelect(), 1) << "no Mask palette";
    EXPECT_TRUE(object->GetJournal() == nullptr || object->GetJournal()->GetCount() == 0);
}

TEST_F(DocumentSelectionTest, NoneInTheFastMaskReturnsToTheNormalMask)
{
    DocumentPtr d = MakeDocument(300, 200);
    CObjectLayer* object = AddObject(d.get(), 50, 50);
    GiveMask(object, 90);
    d->GetComposition()->SetMaskMode(1);
    ASSERT_EQ(d->SelectNone(), 1);
    EXPECT_EQ(d->GetComposition()->GetMaskMode(), 0);
    EXPECT_EQ(m_shell.m_maskButton, 0);
    EXPECT_TRUE(m_windows.Called("repaint"));
    EXPECT_EQ(MaskAt(object, 5, 5), -2);
}

TEST_F(DocumentSelectionTest, AutoSelectRecordsTheMaskPaletteSettings)
{
    DocumentPtr d = MakeDocument(300, 200);
    CObjectLayer* object = AddObject(d.get(), 50, 50);
    m_selection.m_hasMaskPalette = true;
    ColorRangeRecord record{};
    record.m_count = 1;
    record.m_tolerance = 10;
    record.m_colors[0][0] = record.m_colors[0][1] = record.m_colors[0][2] = 255;
    record.Store(m_selection.m_maskRecord);
    ASSERT_EQ(d->AutoSelect(), 1);
    EXPECT_EQ(m_selection.m_maskSettingsMode, COLOR_MODE_RGB);
    EXPECT_TRUE(LastRecordIs(object, OP_SELECT_COLOR_RANGE));
    EXPECT_NE(MaskAt(object, 5, 5), -2) << "the colour range made a mask";
    EXPECT_TRUE(m_windows.Called("view refresh"));
}

TEST_F(DocumentSelectionTest, DropObjectsInTheKilnModeDoesNothing)
{
    DocumentPtr d = MakeDocument(300, 200, 1);
    AddObject(d.get(), 50, 50);
    EXPECT_EQ(d->DropObjects(), 1);
    EXPECT_EQ(d->DropSelection(), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 1);
}

TEST_F(DocumentSelectionTest, DropObjectsMergesIntoTheObjectBelowWithUndo)
{
    DocumentPtr d = MakeDocument(300, 200);
    CObjectLayer* below = AddObject(d.get(), 100, 100);
    PaintLevel(below->GetLevel0(), 0, [](int, int) { return 40; });
    below->SetSelected(0);
    CObjectLayer* above = AddObject(d.get(), 20, 20, CIntPoint(10, 10));
    for (int ch = 0; ch < 3; ++ch)
        PaintLevel(above->GetLevel0(), ch, [](int, int) { return 7; });
    ASSERT_EQ(d->DropObjects(), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_DROP_OBJECTS);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 1);
    EXPECT_EQ(ChannelAt(below, 15, 15, 0), 7);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 2);
    EXPECT_EQ(ChannelAt(below, 15, 15, 0), 40);
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 1);
    EXPECT_EQ(ChannelAt(below, 15, 15, 0), 7);
}

TEST_F(DocumentSelectionTest, FloatMakesAnObjectOfTheSelectionWithUndo)
{
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        SCOPED_TRACE(kiln ? "kiln" : "direct");
        DocumentPtr d = MakeDocument(300, 200, kiln);
        CObjectLayer* object = AddObject(d.get(), 100, 100);
        GiveRectMask(object, CRealRect(20, 30, 60, 50));
        m_selection.m_tool = -1;
        ASSERT_EQ(d->Float(), 1);
        EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_FLOAT);
        ASSERT_EQ(d->GetComposition()->GetObjectCount(), 2);
        CObjectLayer* floated = d->GetComposition()->GetObject(1);
        EXPECT_EQ(floated->GetSize(), CIntPoint(40, 20));
        EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(20, 30));
        EXPECT_TRUE(floated->IsSelected());
        EXPECT_EQ(m_selection.m_tool, 0) << "the select tool is chosen";
        EXPECT_TRUE(m_selection.Called("pen buttons"));
        EXPECT_EQ(m_shell.m_calls.back(), "menus");
        EXPECT_EQ(MaskAt(object, 30, 40), -2) << "the source gives up its mask";
        ASSERT_EQ(d->Undo(), 1);
        EXPECT_EQ(d->GetComposition()->GetObjectCount(), 1);
        EXPECT_EQ(MaskAt(object, 30, 40), 255) << "and has it back";
        ASSERT_EQ(d->Redo(), 1);
        EXPECT_EQ(d->GetComposition()->GetObjectCount(), 2);
    }
}

TEST_F(DocumentSelectionTest, StoredSelectionsAreSavedAndLoaded)
{
    DocumentPtr d = MakeDocument(300, 200);
    CObjectLayer* object = AddObject(d.get(), 100, 100);
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 50 ? 200 : 0; });
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_EQ(d->StoreSelection(0), 1) << "a new channel";
    EXPECT_EQ(ChannelAt(object, 10, 10, 3), 200);
    EXPECT_EQ(ChannelAt(object, 80, 10, 3), 0);
    ASSERT_EQ(d->SelectNone(), 1);
    EXPECT_EQ(MaskAt(object, 10, 10), -2);
    ASSERT_EQ(d->LoadSelection(3), 1);
    EXPECT_EQ(MaskAt(object, 10, 10), 200);
    EXPECT_EQ(MaskAt(object, 80, 10), 0);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(MaskAt(object, 10, 10), -2) << "the load is one undo step";
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(MaskAt(object, 10, 10), 200);
    // Storing into an existing channel: slot i + 1 is channel i.
    ASSERT_EQ(d->InvertSelection(), 1);
    EXPECT_EQ(MaskAt(object, 10, 10), 55);
    ASSERT_EQ(d->StoreSelection(4), 1);
    EXPECT_EQ(ChannelAt(object, 10, 10, 3), 55);
    EXPECT_EQ(ChannelAt(object, 80, 10, 3), 255);
}

TEST_F(DocumentSelectionTest, LoadSelectionAddsWithShiftAndSubtractsWithCtrl)
{
    struct Case
    {
        const char* name;
        UINT key;
        int expected;
    } cases[] = {{"replace", 0, 100}, {"add", VK_SHIFT, 160}, {"subtract", VK_CONTROL, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DocumentPtr d = MakeDocument(300, 200);
        CObjectLayer* object = AddObject(d.get(), 60, 60);
        for (int ch = 0; ch < 3; ++ch)
            PaintLevel(object->GetLevel0(), ch, [](int, int) { return 100; });
        GiveMask(object, 60);
        if (c.key)
            HoldKey(c.key, true);
        ASSERT_EQ(d->LoadSelection(0), 1);
        if (c.key)
            HoldKey(c.key, false);
        EXPECT_EQ(MaskAt(object, 5, 5), c.expected);
    }
}

} // namespace

namespace
{

TEST_F(DocumentSelectionTest, SelectFromPathReplacesOrWithShiftAdds)
{
    for (bool shift : {false, true})
    {
        SCOPED_TRACE(shift ? "shift" : "plain");
        DocumentPtr d = MakeDocument(300, 200);
        CObjectLayer* object = AddObject(d.get(), 100, 100);
        GiveMask(object, 100);
        auto* path = new CPathCollection;
        for (CRealPoint p : {CRealPoint(20, 20), CRealPoint(60, 20), CRealPoint(60, 60),
                             CRealPoint(20, 60), CRealPoint(20, 20)})
            ASSERT_TRUE(path->AddAnchorToLastPath(p));
        ASSERT_TRUE(d->GetComposition()->PutPath(0, path, 1));
        if (shift)
            HoldKey(VK_SHIFT, true);
        ASSERT_EQ(d->SelectFromPath(), 1);
        if (shift)
            HoldKey(VK_SHIFT, false);
        EXPECT_EQ(MaskAt(object, 40, 40), 255);
        EXPECT_EQ(MaskAt(object, 5, 5), shift ? 100 : 0);
        EXPECT_TRUE(m_windows.Called("repaint"));
        ASSERT_EQ(d->Undo(), 1);
        EXPECT_EQ(MaskAt(object, 40, 40), 100);
    }
}

} // namespace

namespace
{

TEST_F(DocumentSelectionTest, AStoppedDropLeavesNoUndoThatWouldStepTheTargetsBackAgain)
{
    DocumentPtr d = MakeDocument(300, 200);
    CObjectLayer* below = AddObject(d.get(), 100, 100);
    PaintLevel(below->GetLevel0(), 0, [](int, int) { return 40; });
    ASSERT_TRUE(below->RecordFillMask(90));
    ASSERT_TRUE(UpdateLevelTiles(below, 0));
    below->SetSelected(0);
    CObjectLayer* above = AddObject(d.get(), 20, 20, CIntPoint(10, 10));
    for (int ch = 0; ch < 3; ++ch)
        PaintLevel(above->GetLevel0(), ch, [](int, int) { return 7; });
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;
    progress.m_polls = 0;
    progress.m_stopFromPoll = 1;
    EXPECT_EQ(d->DropObjects(), 1) << "a stop is no failure";
    progress.m_stopFromPoll = 0;
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 2);
    EXPECT_EQ(ChannelAt(below, 15, 15, 0), 40);
    EXPECT_EQ(MaskAt(below, 15, 15), 90) << "the target is as it was";
    d->Undo();
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 2);
    EXPECT_EQ(MaskAt(below, 15, 15), 90) << "no undo steps the target back further";
}

} // namespace
