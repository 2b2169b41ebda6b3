// The Objects palette's commands on an open document: rows and objects, the texts and values
// the palette shows, and the changes it makes with their undo records.
#include "selection_shell_fixture.h"

#include "kiln/document/object_layer.h"
#include "kiln/document/object_palette_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ObjectPaletteTest : public CSelectionDocumentFixture
{
protected:
    // Objects A (bottom), B and C (top), none selected; the document is active.
    DocumentPtr MakeThree()
    {
        DocumentPtr d = MakeDocument(400, 300);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
        {
            CObjectLayer* object = AddObject(d.get(), 20 + 10 * i, 20, CIntPoint(10 * i, 5 * i));
            object->SetName(names[i]);
            object->SetSelected(0);
        }
        m_shell.m_active = d.get();
        return d;
    }
    std::string NameAtRow(int row)
    {
        char text[OBJECT_NAME_CHARS + 1];
        m_commands.GetObjectName(row, text);
        return text;
    }

    CObjectPaletteCommands m_commands;
};

TEST_F(ObjectPaletteTest, RowsCountFromTheTop)
{
    DocumentPtr d = MakeThree();
    EXPECT_EQ(m_commands.GetObjectCount(), 3);
    EXPECT_EQ(m_commands.HasComposition(), 1);
    EXPECT_EQ(NameAtRow(0), "C");
    EXPECT_EQ(NameAtRow(1), "B");
    EXPECT_EQ(NameAtRow(2), "A");
    EXPECT_EQ(m_commands.GetObjectAtRow(2), d->GetComposition()->GetObject(0));
    for (int row : {-1, 3})
    {
        EXPECT_EQ(m_commands.GetObjectAtRow(row), nullptr) << row;
        EXPECT_EQ(NameAtRow(row), "") << row;
        EXPECT_EQ(m_commands.IsRowVisible(row), 0) << row;
        char text[32] = "x";
        EXPECT_EQ(m_commands.GetRowMemoryText(row, text), 0) << row;
    }
    m_shell.m_active = nullptr;
    EXPECT_EQ(m_commands.GetObjectCount(), 0);
    EXPECT_EQ(m_commands.HasComposition(), 0);
    EXPECT_EQ(m_commands.GetObjectAtRow(0), nullptr);
    EXPECT_EQ(m_commands.CountSelected(), 0);
    m_commands.SetRowVisible(0, 0);
    EXPECT_TRUE(d->GetComposition()->GetObject(2)->IsVisible()) << "no document, no change";
}

TEST_F(ObjectPaletteTest, OpacityPercentagesAndMemoryTexts)
{
    struct Opacity
    {
        int byte, percent;
    } shown[] = {{128, 50}, {255, 100}, {0, 0}, {254, 99}};
    for (const Opacity& o : shown)
        EXPECT_EQ(OpacityToPercent(static_cast<std::uint8_t>(o.byte)), o.percent) << o.byte;
    struct Percent
    {
        int percent, byte;
    } set[] = {{50, 127}, {100, 255}, {0, 0}, {150, 255}, {1, 2}};
    for (const Percent& p : set)
        EXPECT_EQ(PercentToOpacity(p.percent), p.byte) << p.percent;

    struct Memory
    {
        int width, height, mode;
        const char* text;
    } memory[] = {{512, 512, COLOR_MODE_RGB, "768.0K"},
                  {1024, 1024, COLOR_MODE_RGB, "3.0M"},
                  // One channel: 1,000 bytes.
                  {100, 10, COLOR_MODE_GRAY, "1.0K"}};
    for (const Memory& m : memory)
    {
        SCOPED_TRACE(m.text);
        DocumentPtr d = MakeDocument(1100, 1100, 0, nullptr, m.mode);
        AddObject(d.get(), m.width, m.height);
        m_shell.m_active = d.get();
        char text[32] = "";
        ASSERT_EQ(m_commands.GetRowMemoryText(0, text), 1);
        EXPECT_STREQ(text, m.text);
    }
}

TEST_F(ObjectPaletteTest, SelectedValuesDefaultWithoutSelection)
{
    DocumentPtr d = MakeThree();
    EXPECT_EQ(m_commands.GetSelectedBlendMode(), 0);
    EXPECT_EQ(m_commands.GetSelectedOpacityPercent(), 100);
    CObjectLayer* b = d->GetComposition()->GetObject(1);
    b->SetSelected(1);
    b->SetBlendMode(4);
    b->SetOpacity(128);
    EXPECT_EQ(m_commands.GetSelectedBlendMode(), 4);
    EXPECT_EQ(m_commands.GetSelectedOpacityPercent(), 50);
    EXPECT_EQ(m_commands.SetSelectedOpacityPercent(50), 3);
    EXPECT_EQ(b->GetOpacity(), 127);
    EXPECT_EQ(d->GetComposition()->GetObject(0)->GetOpacity(), 255) << "not selected";
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE) << "no undo for opacity";
    EXPECT_FALSE(m_selection.m_invalidated.empty()) << "the object's area is redrawn";
}

TEST_F(ObjectPaletteTest, SelectingAHiddenRowShowsItWithAnUndoRecord)
{
    DocumentPtr d = MakeThree();
    CObjectLayer* a = d->GetComposition()->GetObject(0);
    a->SetVisible(0);
    m_shell.m_calls.clear();
    m_commands.SelectObjectAtRow(2, 1, 0);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_OBJECT_ATTRIBUTES);
    EXPECT_TRUE(m_windows.Called("rebuild outlines"));
    EXPECT_EQ(m_shell.m_calls.back(), "menus");
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_FALSE(a->IsVisible()) << "undo hides it again";
    // Selecting a visible row records nothing new; deselecting leaves visibility alone.
    d->ClearUndo();
    m_commands.SelectObjectAtRow(0, 1, 0);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(m_commands.SelectAll(0), 3);
    EXPECT_EQ(m_commands.CountSelected(), 0);
    EXPECT_EQ(m_commands.SelectAll(1), 3);
    EXPECT_EQ(m_commands.CountSelected(), 3);
}

TEST_F(ObjectPaletteTest, LockAndBlendModeRecordAttributes)
{
    DocumentPtr d = MakeThree();
    m_commands.SetRowLocked(1, 1);
    EXPECT_EQ(m_commands.IsRowLocked(1), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_OBJECT_ATTRIBUTES);
    d->GetComposition()->GetObject(2)->SetSelected(1);
    m_commands.SetSelectedBlendMode(5);
    EXPECT_EQ(d->GetComposition()->GetObject(2)->GetBlendMode(), 5);
    EXPECT_EQ(d->GetComposition()->GetObject(1)->GetBlendMode(), 0);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->GetComposition()->GetObject(2)->GetBlendMode(), 0);
}

TEST_F(ObjectPaletteTest, OutlineDragRepaintsWhenOutlinesWereShown)
{
    DocumentPtr d = MakeThree();
    m_selection.m_outlined = CIntRect(1, 1, 50, 50);
    m_commands.BeginOutlineDrag();
    m_windows.m_calls.clear();
    m_commands.EndOutlineDrag();
    EXPECT_TRUE(m_windows.Called("draw outlines"));
    EXPECT_TRUE(m_windows.Called("repaint"));
    EXPECT_TRUE(m_windows.Called("view refresh"));
    EXPECT_FALSE(m_windows.Called("rebuild outlines"));
    m_selection.m_outlined = CIntRect();
    m_commands.BeginOutlineDrag();
    m_windows.m_calls.clear();
    m_commands.EndOutlineDrag();
    EXPECT_TRUE(m_windows.Called("rebuild outlines"));
    EXPECT_FALSE(m_windows.Called("repaint"));
}

TEST_F(ObjectPaletteTest, NewObjectOpensTheDialogWithTheDocumentsValues)
{
    m_commands.NewObject();
    EXPECT_FALSE(m_selection.Called("new object dialog")) << "no document: a beep";
    DocumentPtr d = MakeThree();
    m_commands.NewObject();
    EXPECT_EQ(m_selection.m_newObjectMode, COLOR_MODE_RGB);
    EXPECT_EQ(m_selection.m_newObjectResolution, 300.0);
}

TEST_F(ObjectPaletteTest, DroppedObjectsAreCentredAsAGroup)
{
    CObjectList list;
    CObjectLayer* a = NewObject(40, 20);
    CObjectLayer* b = NewObject(20, 30);
    a->SetPositionAtLevel(CIntPoint(100, 50), 0);
    b->SetPositionAtLevel(CIntPoint(160, 60), 0);
    ASSERT_TRUE(list.Append(a));
    ASSERT_TRUE(list.Append(b));
    // The group spans 100..180 x 50..90: 80 x 40, so its centre lands at the point.
    CentreObjectsOnPoint(&list, CIntPoint(500, 400));
    EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(460, 380));
    EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(520, 390));
    list.RemoveAll(true);
}

} // namespace
