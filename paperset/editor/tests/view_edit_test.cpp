// The edit commands on the running program: copy and paste landing 10 pixels further each time,
// duplicate keeping the clipboard, undo by action restoring what the action changed, the Edit
// menu and the context menu greyed through the commands' update rules, the in-place edit taking
// the clipboard commands, select all, object Edit, and the snapshot emptied when the project is
// replaced.
#include <gtest/gtest.h>

#include <mfc.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/group.h"
#include "paperset/model/project.h"
#include "paperset/model/shapes.h"
#include "paperset/dialogs/in_place_edit.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"

using namespace w32;

namespace
{

// Records what an update handler asks of its item.
class CStateProbe : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetText(LPCTSTR text) override { m_text = text; }

    BOOL m_enabled = FALSE;
    std::string m_text;
};

class EditTest : public editor_test::CAppFixture {
protected:
    void SetUp() override
    {
        // The program makes its scratch folder current; the tests after this one get theirs back.
        m_workingFolder = std::filesystem::current_path();
        editor_test::CAppFixture::SetUp();
        // Every test starts as the first run does: the window placement an earlier test left in
        // the profile would change the layout before LayOutAt100 runs.
        m_app->WriteProfileString("Window Size", "Rect", "");
        m_app->WriteProfileInt("Window Size", "max", 1);
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
    }

    void TearDown() override
    {
        editor_test::CAppFixture::TearDown();
        std::error_code ignored;
        std::filesystem::current_path(m_workingFolder, ignored);
    }

    std::filesystem::path m_workingFolder;

public:
    // The table-driven cases reach the fixture through a reference.
    using editor_test::CAppFixture::Command;
    using editor_test::CAppFixture::View;

    CProject* Page() { return View()->GetCurrentProjectPage(); }
    CSelection& Selection() { return View()->m_selection; }
    CSelection& Clipboard() { return View()->m_clipboard; }
    CSelection& Snapshot() { return View()->m_undoCopy; }

    // A square on the page at the rectangle (inches).
    CDrawable* AddSquare(const CDoubleRect& bounds)
    {
        CRectangle* square = new CRectangle();
        square->SetBounds(bounds);
        Page()->AddTail(square);
        Page()->UpdateOutput();
        return square;
    }

    void Select(std::initializer_list<CDrawable*> objects)
    {
        View()->ClearSelection();
        for (CDrawable* object : objects)
            View()->SelectObject(object, 4);
    }

    CDrawable* Last() { return Page()->GetChild(Page()->GetChildCount() - 1); }

    // The item's state in the main menu after the frame updated its pop-up, as when the user
    // opens it.
    UINT MenuState(UINT id)
    {
        CMenu* bar = Frame()->GetMenu();
        for (UINT i = 0; bar && i < bar->GetMenuItemCount(); ++i)
        {
            CMenu* popup = bar->GetSubMenu(int(i));
            if (popup && popup->GetMenuState(id, MF_BYCOMMAND) != UINT(-1))
            {
                Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup->GetSafeHmenu(), i);
                return popup->GetMenuState(id, MF_BYCOMMAND);
            }
        }
        ADD_FAILURE() << "no menu item " << id;
        return UINT(-1);
    }
    bool MenuEnabled(UINT id) { return (MenuState(id) & MF_GRAYED) == 0; }

    std::string MenuText(UINT id)
    {
        CString text;
        Frame()->GetMenu()->GetMenuString(id, text, MF_BYCOMMAND);
        return std::string(text);
    }

    // The command's update rule through the frame's route, for ids no shown menu carries.
    CStateProbe Probe(UINT id)
    {
        CStateProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(Frame(), TRUE);
        return probe;
    }

    // The centre of an object in the view's client area.
    CPoint ClientPointOf(CDrawable* object)
    {
        CDoubleRect out = object->GetOutputRect();
        CPoint origin = View()->GetPageOriginPixels();
        CPoint scroll = View()->CScrollView::GetScrollPosition();
        return CPoint(int((out.left + out.right) / 2) + origin.x - scroll.x,
                      int((out.top + out.bottom) / 2) + origin.y - scroll.y);
    }

    static bool Grayed(CMenu* popup, UINT id)
    {
        UINT state = popup->GetMenuState(id, MF_BYCOMMAND);
        EXPECT_NE(state, UINT(-1)) << "no item " << id;
        return (state & MF_GRAYED) != 0;
    }

    // The view's in-place edit opened over a new text, holding `text` with that selection.
    CEdit* OpenInPlaceEdit(const char* text, int selStart, int selEnd)
    {
        CText* object = new CText();
        object->SetText("");
        object->SetFaceName("Arial");
        object->SetPointSize(20);
        object->SetBounds(CDoubleRect(1.0, 8.0, 4.0, 8.6));
        Page()->AddTail(object);
        Page()->UpdateOutput();
        View()->BeginInPlaceEdit(object, 0);
        m_edit = View()->GetInPlaceEdit();
        EXPECT_NE(m_edit, nullptr);
        m_edit->SetWindowText(text);
        m_edit->SetSel(selStart, selEnd);
        return m_edit;
    }

    static std::string SystemClipboardText()
    {
        std::string text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HANDLE data = GetClipboardData(CF_TEXT))
        {
            if (const char* p = static_cast<const char*>(GlobalLock(data)))
            {
                text = p;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }

    CEdit* m_edit = nullptr;
};

void ExpectRectNear(const CDoubleRect& got, const CDoubleRect& expected, double tolerance, const char* what)
{
    EXPECT_NEAR(got.left, expected.left, tolerance) << what;
    EXPECT_NEAR(got.top, expected.top, tolerance) << what;
    EXPECT_NEAR(got.right, expected.right, tolerance) << what;
    EXPECT_NEAR(got.bottom, expected.bottom, tolerance) << what;
}

CDoubleRect Moved(const CDoubleRect& r, double dx, double dy)
{
    return CDoubleRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// ---------------------------------------------------------------------------------------------
// Copy, paste, duplicate

TEST_F(EditTest, CopyThenPasteTwiceLandsTenThenTwentyPixelsFurther)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    CDoubleRect original = square->GetOutputRect();
    int before = Page()->GetChildCount();
    Select({square});
    Command(ID_EDIT_COPY);
    ASSERT_EQ(Clipboard().CountObjects(), 1);
    EXPECT_EQ(Page()->GetChildCount(), before) << "copy changes no page";

    for (int paste = 1; paste <= 2; ++paste)
    {
        Command(ID_EDIT_PASTE);
        ASSERT_EQ(Page()->GetChildCount(), before + paste);
        CDrawable* pasted = Last();
        EXPECT_NE(pasted, square);
        ExpectRectNear(pasted->GetOutputRect(), Moved(original, 10.0 * paste, 10.0 * paste), 0.51, "paste");
        // The pasted object alone is selected and is what Undo would take away.
        ASSERT_EQ(Selection().CountObjects(), 1);
        EXPECT_EQ(Selection().GetFirstChild(), pasted);
        EXPECT_EQ(Snapshot().m_action, 3);
        EXPECT_EQ(std::string(Snapshot().m_label), "Paste");
        EXPECT_EQ(Clipboard().CountObjects(), 1) << "the clipboard holds clones again";
    }
    ExpectRectNear(square->GetOutputRect(), original, 1e-9, "the copied object stays");
    EXPECT_EQ(View()->m_mode, 3);
}

TEST_F(EditTest, PasteAfterAZoomChangeKeepsTheObjectsSize)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    CDoubleRect bounds = square->GetBounds();
    Select({square});
    Command(ID_EDIT_COPY);
    View()->ApplyReduction(0.75);
    View()->RedrawRect(FALSE, CRect(0, 0, 0, 0));
    CDoubleRect original = square->GetOutputRect();
    Command(ID_EDIT_PASTE);
    CDrawable* pasted = Last();
    ASSERT_NE(pasted, square);
    EXPECT_NEAR(pasted->GetBounds().Width(), bounds.Width(), 0.01);
    EXPECT_NEAR(pasted->GetBounds().Height(), bounds.Height(), 0.01);
    ExpectRectNear(pasted->GetOutputRect(), Moved(original, 10, 10), 0.51, "10 pixels at 75%");
}

TEST_F(EditTest, CopiedTextsLoseTheirFieldBindingAndCutOnesKeepIt)
{
    CText* name = dynamic_cast<CText*>(Page()->GetChild(0));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(std::string(name->GetFieldName()), "YourName");
    Select({name});
    Command(ID_EDIT_COPY);
    CText* copy = dynamic_cast<CText*>(Clipboard().GetFirstChild());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetFieldName()), "");
    EXPECT_EQ(copy->m_parent, nullptr) << "a clipboard clone keeps no link to the page";
    EXPECT_EQ(std::string(name->GetFieldName()), "YourName") << "the original keeps it";

    Select({name});
    Command(ID_EDIT_CUT);
    CText* cut = dynamic_cast<CText*>(Clipboard().GetFirstChild());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut->GetFieldName()), "YourName");
    EXPECT_EQ(std::string(Snapshot().m_label), "Delete");
}

TEST_F(EditTest, DuplicateLeavesTheClipboardAsItWas)
{
    CDrawable* first = AddSquare(CDoubleRect(1, 4, 2, 5));
    CDrawable* second = AddSquare(CDoubleRect(4, 4, 6, 6));
    Select({first});
    Command(ID_EDIT_COPY);
    CDoubleRect clipped = GetPageRectOf(Clipboard().GetFirstChild());
    int before = Page()->GetChildCount();

    Select({second});
    Command(ID_EDIT_DUPLICATE);
    ASSERT_EQ(Page()->GetChildCount(), before + 1);
    CDrawable* twin = Last();
    ExpectRectNear(twin->GetOutputRect(), Moved(second->GetOutputRect(), 10, 10), 0.51, "duplicate");
    EXPECT_EQ(Selection().GetFirstChild(), twin);
    ASSERT_EQ(Clipboard().CountObjects(), 1);
    ExpectRectNear(GetPageRectOf(Clipboard().GetFirstChild()), clipped, 1e-9, "the clipboard as before");

    // Undo of a duplicate takes the twin away.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Page()->GetChildCount(), before);
    EXPECT_FALSE(Page()->HasChild(twin));
}

// ---------------------------------------------------------------------------------------------
// Undo

TEST_F(EditTest, UndoRestoresWhatEachActionChanged)
{
    struct Case {
        const char* name;
        // Does the action on `square` (selected) and the page's text `text`.
        std::function<void(EditTest&, CDrawable* square, CText* text)> act;
        std::function<void(EditTest&, CDrawable* square, CText* text, const CDoubleRect& bounds)> check;
    };
    const Case cases[] = {
        {"delete",
         [](EditTest& t, CDrawable*, CText*) { t.Command(ID_EDIT_DELETE); },
         [](EditTest& t, CDrawable*, CText*, const CDoubleRect& bounds)
         {
             // A clone comes back at the end of the page's order, on top.
             ExpectRectNear(GetPageRectOf(t.Last()), bounds, 1e-9, "delete");
             EXPECT_TRUE(t.Last()->IsKindOf(RUNTIME_CLASS(CRectangle)));
         }},
        {"cut",
         [](EditTest& t, CDrawable*, CText*) { t.Command(ID_EDIT_CUT); },
         [](EditTest& t, CDrawable*, CText*, const CDoubleRect& bounds)
         {
             ExpectRectNear(GetPageRectOf(t.Last()), bounds, 1e-9, "cut");
             EXPECT_EQ(t.Clipboard().CountObjects(), 1) << "the clipboard keeps the cut object";
         }},
        {"move",
         [](EditTest& t, CDrawable* square, CText*)
         {
             // What a drag does: the snapshot, then the new geometry.
             t.Snapshot().Assign(t.Selection());
             t.Snapshot().m_label = "Move";
             t.Snapshot().m_action = 2;
             square->SetBounds(CDoubleRect(0.5, 0.5, 3, 3));
             square->SetOffset(CDoublePoint(0.25, 0.5));
             square->SetScale(CDoublePoint(2, 3));
             square->SetAngle(30);
         },
         [](EditTest&, CDrawable* square, CText*, const CDoubleRect& bounds)
         {
             ExpectRectNear(GetPageRectOf(square), bounds, 1e-9, "move");
             EXPECT_EQ(square->GetOffset(), CDoublePoint(4, 4)) << "where the square was put";
             EXPECT_EQ(square->GetScale(), CDoublePoint(1, 1));
             EXPECT_EQ(square->GetAngle(), 0.0);
         }},
        {"text style change",
         [](EditTest& t, CDrawable*, CText* text)
         {
             t.Select({text});
             t.Snapshot().Assign(t.Selection());
             t.Snapshot().m_label = "Change";
             t.Snapshot().m_action = 6;
             CShading background = text->GetBackground();
             background.m_color1 = RGB(1, 2, 3);
             text->SetBackground(background);
             text->SetBold(TRUE);
             text->SetAlignment(TEXT_VALIGN_BOTTOM, TEXT_HALIGN_RIGHT);
         },
         [](EditTest&, CDrawable*, CText* text, const CDoubleRect&)
         {
             EXPECT_NE(text->GetBackground().m_color1, DWORD(RGB(1, 2, 3)));
             EXPECT_LT(text->m_font.lfWeight, FW_BOLD);
             EXPECT_EQ(text->GetHorizontalAlignment(), TEXT_HALIGN_LEFT);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        View()->EmptyUndoSnapshot();
        CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
        CText* text = dynamic_cast<CText*>(Page()->GetChild(1));
        ASSERT_NE(text, nullptr);
        int count = Page()->GetChildCount();
        CDoubleRect bounds = GetPageRectOf(square);
        Select({square});
        EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
        c.act(*this, square, text);
        EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Page()->GetChildCount(), count);
        c.check(*this, Page()->HasChild(square) ? square : nullptr, text, bounds);
        // One level: the snapshot is empty and a second Undo is grey.
        EXPECT_EQ(Snapshot().CountObjects(), 0);
        EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
        EXPECT_EQ(Selection().CountObjects(), 0);
        EXPECT_EQ(View()->m_mode, 3);
        // Leave the page as it was for the next case.
        View()->ClearSelection();
        if (Page()->HasChild(Last()) && Last()->IsKindOf(RUNTIME_CLASS(CRectangle)))
        {
            CDrawable* left = Last();
            Page()->Remove(left);
            delete left;
        }
    }
}

TEST_F(EditTest, UndoOfAPasteRemovesExactlyThePastedObjects)
{
    CDrawable* a = AddSquare(CDoubleRect(1, 4, 2, 5));
    CDrawable* b = AddSquare(CDoubleRect(3, 4, 4, 5));
    int before = Page()->GetChildCount();
    Select({a, b});
    Command(ID_EDIT_COPY);
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(Page()->GetChildCount(), before + 2);
    Command(ID_EDIT_UNDO);
    ASSERT_EQ(Page()->GetChildCount(), before);
    EXPECT_TRUE(Page()->HasChild(a));
    EXPECT_TRUE(Page()->HasChild(b));
    EXPECT_EQ(Last(), b);
}

TEST_F(EditTest, UndoOfAGroupUngroupsTheGroupItMadeWhateverIsSelected)
{
    CDrawable* a = AddSquare(CDoubleRect(1, 4, 2, 5));
    CDrawable* b = AddSquare(CDoubleRect(3, 4, 4, 5));
    CDrawable* c = AddSquare(CDoubleRect(1, 6, 2, 7));
    CDrawable* d = AddSquare(CDoubleRect(3, 6, 4, 7));
    Select({c, d});
    View()->GroupSelection();
    CGroup* older = dynamic_cast<CGroup*>(Selection().GetFirstChild());
    ASSERT_NE(older, nullptr);

    // What the Group command does: the snapshot, then the group.
    Select({a, b});
    Snapshot().Assign(Selection());
    Snapshot().m_label = "Group";
    Snapshot().m_action = 4;
    View()->GroupSelection();
    CGroup* made = dynamic_cast<CGroup*>(Selection().GetFirstChild());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->HasChild(a));

    // The user selects the other group, then undoes.
    Select({older});
    Command(ID_EDIT_UNDO);
    EXPECT_FALSE(Page()->HasChild(made));
    EXPECT_TRUE(Page()->HasChild(a));
    EXPECT_TRUE(Page()->HasChild(b));
    EXPECT_TRUE(Page()->HasChild(older)) << "the other group stays a group";
    EXPECT_TRUE(older->HasChild(c));
}

TEST_F(EditTest, AGroupSnapshotWhoseObjectsAreInNoGroupIsNotUndone)
{
    CDrawable* a = AddSquare(CDoubleRect(1, 4, 2, 5));
    CDrawable* b = AddSquare(CDoubleRect(3, 4, 4, 5));
    CDrawable* c = AddSquare(CDoubleRect(1, 6, 2, 7));
    CDrawable* d = AddSquare(CDoubleRect(3, 6, 4, 7));
    Select({c, d});
    View()->GroupSelection();
    CDrawable* group = Selection().GetFirstChild();
    // A Group snapshot of objects that stand on the page by themselves.
    Select({a, b});
    Snapshot().Assign(Selection());
    Snapshot().m_label = "Group";
    Snapshot().m_action = 4;
    Select({group});
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
    int count = Page()->GetChildCount();
    View()->OnEditUndo();
    EXPECT_EQ(Page()->GetChildCount(), count);
    EXPECT_TRUE(Page()->HasChild(group)) << "the selected group is left alone";
    EXPECT_EQ(Snapshot().CountObjects(), 0);
}

// ---------------------------------------------------------------------------------------------
// Greying

TEST_F(EditTest, EditMenuFollowsTheSelectionClipboardAndSnapshot)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    struct Row {
        UINT id;
        bool idle;      // nothing selected, empty clipboard and snapshot
        bool selected;  // one object selected
        bool afterCopy; // then copied
    };
    const Row rows[] = {
        {ID_EDIT_UNDO, false, false, false},
        {ID_EDIT_CUT, false, true, true},
        {ID_EDIT_COPY, false, true, true},
        {ID_EDIT_DELETE, false, true, true},
        {ID_EDIT_DUPLICATE, false, true, true},
        {ID_EDIT_PASTE, false, false, true},
        {ID_EDIT_SELECT_ALL_TEXT, true, true, true},
        {ID_EDIT_SELECT_ALL_OBJECTS, true, true, true},
        {ID_FILE_PREFERENCES, true, true, true},
    };
    View()->ClearSelection();
    for (const Row& r : rows)
        EXPECT_EQ(MenuEnabled(r.id), r.idle) << "idle " << r.id;
    EXPECT_FALSE(Probe(ID_OBJECT_EDIT).m_enabled);
    EXPECT_TRUE(Probe(ID_HIGHLIGHT).m_enabled);

    Select({square});
    for (const Row& r : rows)
        EXPECT_EQ(MenuEnabled(r.id), r.selected) << "selected " << r.id;
    EXPECT_TRUE(Probe(ID_OBJECT_EDIT).m_enabled);

    Command(ID_EDIT_COPY);
    for (const Row& r : rows)
        EXPECT_EQ(MenuEnabled(r.id), r.afterCopy) << "after copy " << r.id;

    // Two objects: Edit wants exactly one.
    Select({square, Page()->GetChild(0)});
    EXPECT_FALSE(Probe(ID_OBJECT_EDIT).m_enabled);

    // A grey command sent anyway does nothing.
    View()->ClearSelection();
    Clipboard().DeleteAll();
    int count = Page()->GetChildCount();
    Command(ID_EDIT_DELETE);
    Command(ID_EDIT_PASTE);
    Command(ID_EDIT_DUPLICATE);
    EXPECT_EQ(Page()->GetChildCount(), count);
}

TEST_F(EditTest, RightClickOnAnUnselectedObjectSelectsItAlone)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    CDrawable* other = AddSquare(CDoubleRect(6, 4, 7, 5));
    Select({other});
    CMenu menu;
    CMenu* popup = View()->PrepareContextMenu(menu, ClientPointOf(square));
    ASSERT_NE(popup, nullptr);
    // Pop-up 0, the object menu.
    EXPECT_NE(popup->GetMenuState(ID_EDIT_GROUP, MF_BYCOMMAND), UINT(-1));
    ASSERT_EQ(Selection().CountObjects(), 1);
    EXPECT_EQ(Selection().GetFirstChild(), square);
    EXPECT_FALSE(Grayed(popup, ID_OBJECT_EDIT));
    EXPECT_FALSE(Grayed(popup, ID_EDIT_CUT));
    EXPECT_FALSE(Grayed(popup, ID_EDIT_DELETE));
    EXPECT_TRUE(Grayed(popup, ID_EDIT_GROUP));
    EXPECT_TRUE(Grayed(popup, ID_EDIT_UNGROUP)) << "not a group";
    EXPECT_TRUE(Grayed(popup, ID_EDIT_PASTE)) << "empty clipboard";
    EXPECT_TRUE(Grayed(popup, ID_EDIT_UNDO)) << "empty snapshot";
    menu.DestroyMenu();

    // On a group, Ungroup stays.
    Select({square, other});
    View()->GroupSelection();
    CDrawable* group = Selection().GetFirstChild();
    View()->ClearSelection();
    Page()->UpdateOutput();
    CMenu second;
    popup = View()->PrepareContextMenu(second, ClientPointOf(group));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Selection().GetFirstChild(), group);
    // Ungroup is left to its own update rule.
    EXPECT_EQ(!Grayed(popup, ID_EDIT_UNGROUP), bool(Probe(ID_EDIT_UNGROUP).m_enabled));
    EXPECT_TRUE(Grayed(popup, ID_EDIT_GROUP));
    second.DestroyMenu();
}

TEST_F(EditTest, RightClickOnOneOfSeveralSelectedKeepsTheSelection)
{
    CDrawable* a = AddSquare(CDoubleRect(4, 4, 5, 5));
    CDrawable* b = AddSquare(CDoubleRect(6, 4, 7, 5));
    Select({a, b});
    Command(ID_EDIT_COPY);
    CMenu menu;
    CMenu* popup = View()->PrepareContextMenu(menu, ClientPointOf(a));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Selection().CountObjects(), 2);
    EXPECT_TRUE(Grayed(popup, ID_OBJECT_EDIT));
    EXPECT_TRUE(Grayed(popup, ID_EDIT_UNGROUP));
    EXPECT_FALSE(Grayed(popup, ID_EDIT_PASTE));
    EXPECT_FALSE(Grayed(popup, ID_EDIT_COPY));
    menu.DestroyMenu();

    // Off every object with several selected: the object menu too.
    CMenu off;
    popup = View()->PrepareContextMenu(off, CPoint(700, 600));
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetMenuState(ID_EDIT_GROUP, MF_BYCOMMAND), UINT(-1));
    EXPECT_TRUE(Grayed(popup, ID_OBJECT_EDIT));
    EXPECT_TRUE(Grayed(popup, ID_EDIT_UNGROUP));
    off.DestroyMenu();
}

TEST_F(EditTest, RightClickOnTheEmptyPageOrAGuideline)
{
    CPoint empty(700, 600);
    View()->ClearSelection();
    {
        CMenu menu;
        CMenu* popup = View()->PrepareContextMenu(menu, empty);
        ASSERT_NE(popup, nullptr);
        // Pop-up 1, the insert menu.
        EXPECT_NE(popup->GetMenuState(ID_INSERT_LOGO, MF_BYCOMMAND), UINT(-1));
        EXPECT_TRUE(Grayed(popup, ID_EDIT_PASTE));
        EXPECT_TRUE(Grayed(popup, ID_EDIT_UNDO));
        EXPECT_FALSE(Grayed(popup, ID_FILE_PREFERENCES));
        menu.DestroyMenu();
    }
    // The Windows 3.1 look has no shaped text.
    SetWin4Look(FALSE);
    {
        CMenu menu;
        CMenu* popup = View()->PrepareContextMenu(menu, empty);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(Grayed(popup, ID_INSERT_SHAPE_TEXT));
        menu.DestroyMenu();
    }
    SetWin4Look(TRUE);
    // A horizontal guideline through the point: the guideline menu, which remembers it.
    CPoint origin = View()->GetPageOriginPixels();
    double inches = (empty.y - origin.y) / (View()->GetReduction() * 120.0);
    View()->m_guides.Add(1.0, FALSE);
    View()->m_guides.Add(inches, TRUE);
    {
        CMenu menu;
        CMenu* popup = View()->PrepareContextMenu(menu, empty);
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(popup->GetMenuState(ID_REMOVE_GUIDELINE, MF_BYCOMMAND), UINT(-1));
        EXPECT_EQ(View()->m_guides.m_menuIndex, 0);
        EXPECT_TRUE(View()->m_guides.m_dragHorizontal);
        menu.DestroyMenu();
    }
}

TEST_F(EditTest, TheTrackedContextMenuRunsTheChosenCommandOnTheView)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    int count = Page()->GetChildCount();
    // The right button pressed over the square; in its menu Undo, Cut, Copy, Delete: four
    // steps down, then Enter.
    CPoint at = ClientPointOf(square);
    View()->ClientToScreen(&at);
    HarnessMouseDown(at.x, at.y, 1);
    for (int i = 0; i < 4; ++i)
        HarnessKeyPress(VK_DOWN);
    HarnessKeyPress(VK_RETURN);
    HarnessMouseUp(at.x, at.y, 1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(View()->GetSelection()->CountObjects(), 0);
    EXPECT_EQ(Page()->GetChildCount(), count - 1);
    EXPECT_FALSE(Page()->HasChild(square));
    EXPECT_EQ(std::string(Snapshot().m_label), "Delete");

    // Escape chooses nothing.
    HarnessKeyPress(VK_ESCAPE);
    View()->ShowContextMenu(CPoint(700, 600));
    HarnessPumpUntilIdle();
    EXPECT_EQ(Page()->GetChildCount(), count - 1);
}

// ---------------------------------------------------------------------------------------------
// The in-place edit

TEST_F(EditTest, WithTheInPlaceEditOpenTheClipboardCommandsGoToIt)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    CEdit* edit = OpenInPlaceEdit("Hello World", 0, 5);

    // Text selected, no object: Copy copies the edit's text, not objects.
    View()->ClearSelection();
    EXPECT_TRUE(MenuEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(MenuEnabled(ID_EDIT_PASTE)) << "the edit holds a text";
    Command(ID_EDIT_COPY);
    EXPECT_EQ(SystemClipboardText(), "Hello");
    EXPECT_EQ(Clipboard().CountObjects(), 0);

    // With objects selected it still goes to the edit, which is sent nothing.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    Select({square});
    Command(ID_EDIT_COPY);
    EXPECT_EQ(SystemClipboardText(), "");
    EXPECT_EQ(Clipboard().CountObjects(), 0);

    // Delete clears the edit's selection, never the objects.
    int count = Page()->GetChildCount();
    Command(ID_EDIT_DELETE);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(std::string(text), " World");
    EXPECT_EQ(Page()->GetChildCount(), count);

    // Paste with an empty object clipboard goes to the edit.
    View()->ClearSelection();
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    edit->SetWindowText("abc");
    edit->SetSel(0, 1);
    Command(ID_EDIT_CUT);
    edit->SetSel(2, 2);
    Command(ID_EDIT_PASTE);
    edit->GetWindowText(text);
    EXPECT_EQ(std::string(text), "bca");
    EXPECT_EQ(Page()->GetChildCount(), count);
}

TEST_F(EditTest, WithTheInPlaceEditOpenUndoReadsTheSnapshotsLabelAndRestoresNothing)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    Select({square});
    Command(ID_EDIT_DELETE);
    OpenInPlaceEdit("typed", 5, 5);
    int count = Page()->GetChildCount();
    EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), "Undo Delete");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Page()->GetChildCount(), count) << "the objects stay as they are";
    EXPECT_EQ(Snapshot().CountObjects(), 1);
    // Hidden, the edit takes nothing: Undo works on objects again.
    m_edit->ShowWindow(SW_HIDE);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Page()->GetChildCount(), count + 1);
}

TEST_F(EditTest, DuplicateWithTheInPlaceEditOpenDuplicatesTheObjectsAndLeavesTheEdit)
{
    CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
    // Text on the system clipboard that a paste into the edit would take.
    OpenInPlaceEdit("clip", 0, 4);
    m_edit->Copy();
    m_edit->SetWindowText("typed");
    m_edit->SetSel(5, 5);
    int count = Page()->GetChildCount();
    Select({square});
    ASSERT_TRUE(MenuEnabled(ID_EDIT_DUPLICATE));
    Command(ID_EDIT_DUPLICATE);
    EXPECT_EQ(Page()->GetChildCount(), count + 1);
    CString text;
    m_edit->GetWindowText(text);
    EXPECT_EQ(std::string(text), "typed");
    EXPECT_EQ(Clipboard().CountObjects(), 0) << "the object clipboard as it was";
}

// ---------------------------------------------------------------------------------------------
// Select all, object Edit, Highlight

TEST_F(EditTest, SelectAllTakesTheVisibleTopLevelObjectsOnly)
{
    CDrawable* a = AddSquare(CDoubleRect(1, 4, 2, 5));
    CDrawable* b = AddSquare(CDoubleRect(3, 4, 4, 5));
    Select({a, b});
    View()->GroupSelection();
    CDrawable* group = Selection().GetFirstChild();
    CDrawable* hidden = AddSquare(CDoubleRect(5, 4, 6, 5));
    hidden->Hide();
    CAnnotationText* note = new CAnnotationText();
    note->SetBounds(CDoubleRect(1, 8, 3, 9));
    Page()->AddTail(note);
    Page()->UpdateOutput();
    View()->ClearSelection();

    Command(ID_EDIT_SELECT_ALL_OBJECTS);
    std::vector<CDrawable*> expected;
    int texts = 0;
    for (int i = 0; i < Page()->GetChildCount(); ++i)
    {
        CDrawable* child = Page()->GetChild(i);
        if (child != hidden && child != note)
            expected.push_back(child);
        texts += child != note && child->IsKindOf(RUNTIME_CLASS(CText));
    }
    ASSERT_EQ(Selection().CountObjects(), int(expected.size()));
    for (CDrawable* object : expected)
        EXPECT_TRUE(object->HasTracker());
    EXPECT_TRUE(group->HasTracker());
    EXPECT_FALSE(a->HasTracker()) << "inside a group";
    EXPECT_FALSE(hidden->HasTracker());
    EXPECT_FALSE(note->HasTracker());
    EXPECT_EQ(View()->m_mode, 3);

    Command(ID_EDIT_SELECT_ALL_TEXT);
    EXPECT_EQ(Selection().CountObjects(), texts);
    EXPECT_FALSE(group->HasTracker());
    EXPECT_GT(texts, 0);
}

TEST_F(EditTest, ObjectEditEmptiesTheSelectionWhenTheObjectsEditorStarts)
{
    // A group has no editor of its own: the selection stays.
    CDrawable* a = AddSquare(CDoubleRect(1, 4, 2, 5));
    CDrawable* b = AddSquare(CDoubleRect(3, 4, 4, 5));
    Select({a, b});
    View()->GroupSelection();
    CDrawable* group = Selection().GetFirstChild();
    Command(ID_OBJECT_EDIT);
    EXPECT_EQ(Selection().GetFirstChild(), group);

    // A text's editor is the view's: the selection is emptied.
    Select({Page()->GetChild(0)});
    Command(ID_OBJECT_EDIT);
    EXPECT_EQ(Selection().CountObjects(), 0);
}

TEST_F(EditTest, HighlightDropsTheObjectWaitingToBePlaced)
{
    View()->m_pPendingObject = new CRectangle();
    View()->m_mode = 3;
    Command(ID_HIGHLIGHT);
    EXPECT_EQ(View()->m_pPendingObject, nullptr);
    EXPECT_EQ(View()->m_mode, 0);
}

// ---------------------------------------------------------------------------------------------
// A new project

TEST_F(EditTest, ReplacingTheProjectEmptiesTheSnapshotAndKeepsTheClipboard)
{
    std::string saved = m_folder.File("Projects/Ppsetry/Kept.ppz");
    ASSERT_TRUE(View()->GetProjectFiles().SaveProject(CFilename(saved.c_str())));
    struct Case {
        const char* name;
        std::function<void(EditTest&)> replace;
    };
    const Case cases[] = {
        {"new project",
         [](EditTest& t)
         {
             QueueStartupChoice();
             HarnessQueueMessageBoxAnswer(IDNO);
             t.QueueCreateNewProject();
             t.Command(ID_FILE_NEW);
         }},
        {"opened project",
         [saved](EditTest& t)
         {
             HarnessQueueMessageBoxAnswer(IDNO);
             EXPECT_TRUE(t.View()->GetProjectFiles().OpenFile(CFilename(saved.c_str())));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
        CDrawable* other = AddSquare(CDoubleRect(6, 4, 7, 5));
        Select({other});
        Command(ID_EDIT_COPY);
        Select({square});
        Command(ID_EDIT_DELETE);
        View()->SetModified();
        ASSERT_TRUE(MenuEnabled(ID_EDIT_UNDO));
        CProject* old = View()->GetProject();
        c.replace(*this);
        ASSERT_NE(View()->GetProject(), old);
        ASSERT_NE(Page(), nullptr);

        EXPECT_EQ(Snapshot().CountObjects(), 0);
        EXPECT_EQ(Snapshot().m_sources.GetCount(), 0);
        EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
        // Undo itself finds nothing to do.
        int count = Page()->GetChildCount();
        View()->OnEditUndo();
        EXPECT_EQ(Page()->GetChildCount(), count);

        // The clipboard outlives its project: a paste brings the copy to the new page.
        ASSERT_TRUE(MenuEnabled(ID_EDIT_PASTE));
        Command(ID_EDIT_PASTE);
        ASSERT_EQ(Page()->GetChildCount(), count + 1);
        EXPECT_TRUE(Last()->IsKindOf(RUNTIME_CLASS(CRectangle)));
        EXPECT_EQ(Last()->m_parent, Page());
    }
}

TEST_F(EditTest, ASnapshotLeftFromAnotherPageIsNeverUsed)
{
    struct Case {
        const char* name;
        std::function<void(EditTest&, CDrawable* square)> act;
    };
    const Case cases[] = {
        {"delete", [](EditTest& t, CDrawable*) { t.Command(ID_EDIT_DELETE); }},
        {"move",
         [](EditTest& t, CDrawable* square)
         {
             t.Snapshot().Assign(t.Selection());
             t.Snapshot().m_label = "Move";
             t.Snapshot().m_action = 2;
             square->OffsetBy(CDoublePoint(1, 1));
         }},
        {"paste",
         [](EditTest& t, CDrawable*)
         {
             t.Command(ID_EDIT_COPY);
             t.Command(ID_EDIT_PASTE);
         }},
    };
    CProject* project = View()->GetProject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(project->GoToPage(0, FALSE));
        View()->ApplyReduction(1.0);
        CDrawable* square = AddSquare(CDoubleRect(4, 4, 5, 5));
        Select({square});
        c.act(*this, square);
        ASSERT_TRUE(MenuEnabled(ID_EDIT_UNDO));
        // The page changes under a snapshot nobody emptied.
        View()->ClearSelection();
        ASSERT_TRUE(project->GoToPage(1, FALSE));
        View()->ApplyReduction(1.0);
        View()->RedrawRect(FALSE, CRect(0, 0, 0, 0));
        CProject* envelope = Page();
        int count = envelope->GetChildCount();
        EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
        View()->OnEditUndo();
        EXPECT_EQ(envelope->GetChildCount(), count);
        EXPECT_EQ(Snapshot().CountObjects(), 0);
    }
}

} // namespace
