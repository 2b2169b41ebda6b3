// The Objects palette's reordering, buttons and drops onto another window, through the
// document commands they call.
#include "selection_shell_fixture.h"

#include "kiln/document/object_layer.h"
#include "kiln/document/object_palette_commands.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

namespace
{

class ObjectPaletteTransfersTest : public CSelectionDocumentFixture
{
protected:
    // Objects A (bottom), B and C (top) at the positions, all selected; the document is active.
    DocumentPtr MakeThree(int mode = COLOR_MODE_RGB)
    {
        DocumentPtr d = MakeDocument(400, 300, 0, nullptr, mode);
        AddObject(d.get(), 20, 20, CIntPoint(10, 10));
        AddObject(d.get(), 20, 20, CIntPoint(50, 30));
        AddObject(d.get(), 10, 10, CIntPoint(30, 60));
        m_shell.m_active = d.get();
        return d;
    }

    CObjectPaletteCommands m_commands;
};

TEST_F(ObjectPaletteTransfersTest, RowsDroppedAtARowGoDirectlyBelowItsObject)
{
    DocumentPtr d = MakeThree();
    CComposition* c = d->GetComposition();
    CObjectLayer* a = c->GetObject(0);
    CObjectLayer* top = c->GetObject(2);
    c->GetObject(1)->SetSelected(0);
    c->GetObject(2)->SetSelected(0);
    m_commands.MoveSelectedToRow(0);
    EXPECT_EQ(c->GetObject(2), top) << "row 0 is index 2";
    EXPECT_EQ(c->GetObject(1), a);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_STACKING);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(c->GetObject(0), a);
}

TEST_F(ObjectPaletteTransfersTest, TheButtonsDuplicateAndDelete)
{
    DocumentPtr d = MakeThree();
    CComposition* c = d->GetComposition();
    c->SetAllSelected(0);
    c->GetObject(1)->SetSelected(1);
    m_commands.DuplicateSelected(0);
    EXPECT_EQ(c->GetObjectCount(), 4);
    EXPECT_EQ(m_shell.m_calls.back(), "menus");
    c->SetAllSelected(0);
    c->GetObject(0)->SetSelected(1);
    m_commands.DeleteSelected();
    EXPECT_EQ(c->GetObjectCount(), 3);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_DELETE_OBJECTS);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(c->GetObjectCount(), 4);
}

TEST_F(ObjectPaletteTransfersTest, RowsDroppedOnAnotherWindowArriveCentredInItsMode)
{
    DocumentPtr source = MakeThree();
    DocumentPtr target = MakeDocument(800, 600, 0, nullptr, COLOR_MODE_GRAY);
    m_shell.m_active = source.get();
    CDocumentWindow* targetWindow = reinterpret_cast<CDocumentWindow*>(0x5000);
    m_selection.m_documents[targetWindow] = target.get();
    m_selection.m_screenOrigin[targetWindow] = CIntPoint(100, 50);
    m_windows.m_calls.clear();
    // The group spans (10, 10) to (70, 70): 60 x 60 about the drop point (400, 250) - origin.
    m_commands.CopySelectedToWindow(targetWindow, CIntPoint(400, 250));
    CComposition* c = target->GetComposition();
    ASSERT_EQ(c->GetObjectCount(), 3);
    const CIntPoint expected[] = {{270, 170}, {310, 190}, {290, 220}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(c->GetObject(i)->GetPositionAtLevel(0), expected[i]) << i;
        EXPECT_TRUE(c->GetObject(i)->IsSelected()) << i;
        ASSERT_TRUE(UpdateLevelTiles(c->GetObject(i), 0));
        CTileStateStack* stack = c->GetObject(i)->GetLevel0()->GetMostAdvancedTile();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetColorMode(0), COLOR_MODE_GRAY) << i;
    }
    EXPECT_EQ(source->GetComposition()->GetObjectCount(), 3) << "the source keeps its objects";
    EXPECT_EQ(source->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(target->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_TRUE(m_windows.Called("restart render"));
    EXPECT_TRUE(m_windows.Called("all refreshes"));
}

} // namespace
