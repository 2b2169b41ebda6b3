// Format > Text Effects on the running application: the command greyed through its update rule,
// the sheet's pages editing the clone through posted clicks, OK giving every selected object the
// clone's border, fill, margins, background and shadow as one undoable "Change", Cancel changing
// nothing.
#include <gtest/gtest.h>

#include <mfc.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/dialogs/edit_page.h"
#include "paperset/dialogs/effect_pages.h"
#include "paperset/editor/view_layout.h"
#include "paperset/dialogs/headline_pages.h"
#include "paperset/model/attributes.h"
#include "paperset/model/geometry.h"
#include "paperset/model/headline.h"
#include "paperset/model/project.h"

using namespace w32;

namespace
{

class CRecordedUi : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    int m_enabled = -1;
};

// What a test compares of an object's effects.
struct Effects {
    CBorder border;
    CShading fill;
    CDoubleRect margins;
    CShading background;
    CShadow shadow;

    explicit Effects(const CDrawable* o)
        : border(o->GetBorder()), fill(o->GetFill()), margins(o->GetMargins()),
          background(o->GetBackground()), shadow(o->GetShadow())
    {
    }
    bool operator==(const Effects& e) const
    {
        return border == e.border && fill == e.fill && margins == e.margins &&
               background == e.background && shadow == e.shadow;
    }
};

class ViewEffectsTest : public editor_test::CAppFixture {
protected:
    void StartAt100()
    {
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
        View()->SetZoomLevel(ZOOM_100);
        HarnessPumpUntilIdle();
    }
    CProject* Page() { return View()->GetCurrentProjectPage(); }

    int UpdateState()
    {
        CRecordedUi ui;
        ui.m_nID = ID_FORMAT_TEXT_EFFECTS;
        ui.DoUpdate(Frame(), TRUE);
        return ui.m_enabled;
    }

    // Two objects of the page selected, each with effects of its own.
    void SelectTwo()
    {
        CProject* page = Page();
        ASSERT_NE(page, nullptr);
        ASSERT_GE(page->CountObjects(), 3);
        m_a = page->GetChild(0);
        m_b = page->GetChild(2);
        m_a->SetAngle(30);
        m_a->SetMargins(CDoubleRect(0.1, 0.2, 0.3, 0.4));
        CBorder border = m_a->GetBorder();
        border.m_edgeStyles = 0x01010101;
        m_a->SetBorder(border);
        m_b->SetMargins(CDoubleRect(0.05, 0.05, 0.05, 0.05));
        m_b->SetAlignment(0, m_b->GetHorizontalAlignment());
        CShading fill = m_b->GetFill();
        fill.m_kind = SHADING_CONICAL;
        fill.m_color1 = RGB(1, 2, 3);
        m_b->SetFill(fill);
        View()->SelectObject(m_a, 0);
        View()->SelectObject(m_b, MK_SHIFT);
        HarnessPumpUntilIdle();
        ASSERT_EQ(View()->m_selection.CountObjects(), 2);
    }

    static void ClickAt(int x, int y)
    {
        HarnessMouseMove(x, y);
        HarnessClick(x, y);
        HarnessPumpUntilIdle();
    }
    static void ClickItem(HWND page, int id)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(page, id), &r);
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // In the open sheet: F2 and a start colour from the pop-up's cell 5 on Color Fill, the
    // shadow shown and widened by a step on Shadow, a custom background on Background.
    static void EditEveryPage(HWND sheetWindow)
    {
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheetWindow));
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetPageCount(), 3);
        CEditPage* fill = static_cast<CEditPage*>(sheet->GetPage(0));
        HWND h = fill->GetSafeHwnd();
        ClickItem(h, IDC_EFFECT_F2);
        ClickItem(h, IDC_EFFECT_START_COLOR);
        ASSERT_NE(fill->m_pPopup, nullptr);
        CPoint cell(5 * 17 + 8, 8);
        fill->m_pPopup->ClientToScreen(&cell);
        ClickAt(cell.x, cell.y);

        sheet->SetActivePage(1);
        HarnessPumpUntilIdle();
        h = sheet->GetPage(1)->GetSafeHwnd();
        ClickItem(h, IDC_SHADOW_SHOW);
        RECT bar{};
        GetWindowRect(GetDlgItem(h, IDC_SHADOW_SPACING_BAR), &bar);
        ClickAt((bar.left + bar.right) / 2, bar.top + 2);

        sheet->SetActivePage(2);
        HarnessPumpUntilIdle();
        ClickItem(sheet->GetPage(2)->GetSafeHwnd(), IDC_SHADE_CUSTOM);
    }

    CDrawable* m_a = nullptr;
    CDrawable* m_b = nullptr;
};

TEST_F(ViewEffectsTest, TheCommandIsOfferedWhileAnythingIsSelected)
{
    StartAt100();
    View()->ClearSelection();
    EXPECT_EQ(UpdateState(), 0);
    View()->SelectObject(Page()->GetChild(0), 0);
    EXPECT_EQ(UpdateState(), 1);
    View()->ClearSelection();
    EXPECT_EQ(UpdateState(), 0);
    // Without a selection the command does nothing, not even open the sheet.
    size_t dialogs = HarnessDialogLog().size();
    Command(ID_FORMAT_TEXT_EFFECTS);
    EXPECT_EQ(HarnessDialogLog().size(), dialogs);
}

TEST_F(ViewEffectsTest, OkGivesEverySelectedObjectTheEffectsAsOneUndoableChange)
{
    StartAt100();
    SelectTwo();
    const Effects aBefore(m_a), bBefore(m_b);
    const int bAlignment = m_b->GetVerticalAlignment();
    View()->ClearModified();

    std::string caption;
    std::vector<std::string> tabs;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            char text[64] = "";
            GetWindowTextA(d.m_hwnd, text, sizeof text);
            caption = text;
            CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(d.m_hwnd));
            if (sheet)
                for (int i = 0; i < sheet->GetPageCount(); ++i)
                    tabs.push_back(std::string(sheet->GetPage(i)->m_strCaption));
            EditEveryPage(d.m_hwnd);
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    Command(ID_FORMAT_TEXT_EFFECTS);
    EXPECT_EQ(caption, "Text Effects");
    EXPECT_EQ(tabs, (std::vector<std::string>{"Color Fill", "Shadow", "Background"}));

    for (CDrawable* object : {m_a, m_b})
    {
        CShading fill = object->GetFill();
        EXPECT_EQ(fill.m_kind, DWORD(SHADING_VERTICAL));
        EXPECT_EQ(fill.m_color1, DWORD(CPapersetView::GetPickerColor(5)));
        EXPECT_EQ(fill.m_color2, aBefore.fill.m_color2);
        CShadow shadow = object->GetShadow();
        EXPECT_EQ(shadow.m_on, 1u);
        EXPECT_NEAR(std::fabs(shadow.m_offset.x), std::fabs(aBefore.shadow.m_offset.x) + 0.05, 1e-9);
        EXPECT_EQ(object->GetBackground().m_kind, DWORD(SHADING_SOLID));
        // The first object's border and margins, which no page showed, go to every object.
        EXPECT_EQ(object->GetBorder(), aBefore.border);
        EXPECT_EQ(object->GetMargins(), aBefore.margins);
    }
    // The clone's upright, centred look stays with the clone.
    EXPECT_EQ(m_a->GetAngle(), 30.0);
    EXPECT_EQ(m_b->GetVerticalAlignment(), bAlignment);
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Change");
    EXPECT_EQ(View()->m_undoCopy.m_action, 6);
    EXPECT_TRUE(View()->IsModified());

    // One undo step puts both back, margins included.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Effects(m_a) == aBefore);
    EXPECT_TRUE(Effects(m_b) == bBefore);
    EXPECT_EQ(m_a->GetAngle(), 30.0);
}

TEST_F(ViewEffectsTest, CancelLeavesTheProjectTheUndoRecordAndTheChangedFlag)
{
    StartAt100();
    SelectTwo();
    // An undo record of another command, which Cancel must keep.
    View()->m_undoCopy.m_label = "Move";
    View()->m_undoCopy.m_action = 2;
    const Effects aBefore(m_a), bBefore(m_b);
    View()->ClearModified();
    bool edited = false;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            EditEveryPage(d.m_hwnd);
            edited = true;
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    Command(ID_FORMAT_TEXT_EFFECTS);
    EXPECT_TRUE(edited);
    EXPECT_TRUE(Effects(m_a) == aBefore);
    EXPECT_TRUE(Effects(m_b) == bBefore);
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Move");
    EXPECT_EQ(View()->m_undoCopy.m_action, 2);
    EXPECT_FALSE(View()->IsModified());
    EXPECT_EQ(View()->m_selection.CountObjects(), 2);
}

TEST_F(ViewEffectsTest, EnterOnASelectionOpensTheSheetOnTheFirstObject)
{
    StartAt100();
    SelectTwo();
    CDrawable* shown = nullptr;
    CRuntimeClass* shownClass = nullptr;
    double angle = -1;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(d.m_hwnd));
            ASSERT_NE(sheet, nullptr);
            CEditPage* page = static_cast<CEditPage*>(sheet->GetPage(0));
            shown = page->m_preview.m_object;
            if (shown)
            {
                angle = shown->GetAngle();
                shownClass = shown->GetRuntimeClass();
            }
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    View()->SetFocus();
    HarnessKeyPress(VK_RETURN);
    HarnessPumpUntilIdle();
    // A copy of the first object, upright; the copy is gone with the sheet.
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, m_a);
    EXPECT_EQ(shownClass, m_a->GetRuntimeClass());
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(m_a->GetAngle(), 30.0);
}

TEST_F(ViewEffectsTest, ShapedTextsTakeTheFirstOnesShapeWithoutItsGuidelinesAndUndoGivesThemBack)
{
    StartAt100();
    CProject* page = Page();
    auto add = [&](int shape, double top)
    {
        CHeadline* headline = new CHeadline();
        headline->SetText("Shaped");
        headline->LoadShape(shape);
        headline->SetShapeKind(shape);
        headline->SetTopLine(CDoublePoint(0.1 * shape, 1.0 - 0.1 * shape));
        headline->SetBounds(CDoubleRect(1.0, top, 5.0, top + 1.0));
        page->AddTail(headline);
        return headline;
    };
    CHeadline* first = add(3, 3.0);
    first->SetShowGuides(TRUE);
    first->SetOutlineOnly(TRUE);
    CHeadline* second = add(5, 5.0);
    page->UpdateOutput();
    const LONG secondKind = second->GetShapeKind();
    const CDoublePoint secondTop = second->GetTopLine();
    ASSERT_NE(secondKind, first->GetShapeKind());
    View()->SelectObject(first, 0);
    View()->SelectObject(second, MK_SHIFT);
    HarnessPumpUntilIdle();

    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDOK); });
    Command(ID_FORMAT_TEXT_EFFECTS);
    for (CHeadline* headline : {first, second})
    {
        EXPECT_EQ(headline->GetShapeKind(), first->GetShapeKind());
        EXPECT_EQ(headline->GetTopLine(), first->GetTopLine());
        EXPECT_TRUE(headline->GetOutlineOnly());
        // The guide curves are the editing's, not the copies'.
        EXPECT_FALSE(headline->GetShowGuides());
    }

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(second->GetShapeKind(), secondKind);
    EXPECT_EQ(second->GetTopLine(), secondTop);
    EXPECT_FALSE(second->GetOutlineOnly());
    EXPECT_TRUE(first->GetShowGuides());
}

// A headline's sheet opens on its Shape Text page, whose shape choice reaches the headline on
// OK; in the 3.1 look the sheet has no such page.
TEST_F(ViewEffectsTest, AHeadlinesSheetStartsWithItsShapeTextPage)
{
    StartAt100();
    CProject* page = Page();
    CHeadline* headline = new CHeadline();
    headline->SetText("Shaped");
    headline->LoadShape(1);
    headline->SetBounds(CDoubleRect(1.0, 3.0, 5.0, 4.0));
    page->AddTail(headline);
    page->UpdateOutput();
    CHeadline expected;
    expected.LoadShape(2);
    ASSERT_NE(expected.GetShapeKind(), headline->GetShapeKind());
    View()->SelectObject(headline, 0);
    HarnessPumpUntilIdle();

    int pages = 0;
    bool shapeFirst = false;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(d.m_hwnd));
            ASSERT_NE(sheet, nullptr);
            pages = sheet->GetPageCount();
            shapeFirst = dynamic_cast<CHeadlinePage*>(sheet->GetPage(0)) != nullptr;
            HWND first = sheet->GetPage(0)->GetSafeHwnd();
            HWND list = GetDlgItem(first, IDC_HEADLINE_SHAPE_LIST);
            SendMessageA(list, LB_SETCURSEL, 2, 0);
            SendMessageA(first, WM_COMMAND, MAKEWPARAM(IDC_HEADLINE_SHAPE_LIST, LBN_SELCHANGE),
                         (LPARAM)list);
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    Command(ID_FORMAT_TEXT_EFFECTS);
    EXPECT_EQ(pages, 4);
    EXPECT_TRUE(shapeFirst);
    EXPECT_EQ(headline->GetShapeKind(), expected.GetShapeKind());
    EXPECT_EQ(headline->GetTopLine(), expected.GetTopLine());

    SetWin4Look(FALSE);
    pages = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(d.m_hwnd));
            pages = sheet != nullptr ? sheet->GetPageCount() : -1;
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    Command(ID_FORMAT_TEXT_EFFECTS);
    SetWin4Look(TRUE);
    EXPECT_EQ(pages, 3);
}

} // namespace
