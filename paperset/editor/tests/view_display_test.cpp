// The view's display and text style commands on the running application: the update rules read
// through the frame's command routing and the real View menu, the text style changes on the
// selected objects, Format > Font through the font dialog, the colour choice, the profile
// toggles, the selection services and the in-place text edit typed into.
#include <gtest/gtest.h>

#include <mfc.h>

#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "editor_test_support.h"
#include "paperset/dialogs/color_picker.h"
#include "paperset/dialogs/in_place_edit.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/clipart.h"
#include "paperset/model/headline.h"
#include "paperset/model/project.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/model/tracker.h"
#include "paperset/resources/resource_ids.h"
#include "platform/win32/testing/dialog_steps.h"

using namespace w32;

namespace
{

// An update object that records what the handlers set.
class CProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_checked = nCheck; }

    int m_enabled = -1;
    int m_checked = 0;
};

struct UiState {
    int enabled;
    int checked;
};

class ViewDisplayTest : public editor_test::CAppFixture {
protected:
    void StartAt100()
    {
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
        View()->ClearSelection();
    }

    CProject* Page() { return View()->GetCurrentProjectPage(); }

    // What the frame's routing gives an item, as for a menu item or a bar button.
    UiState State(UINT id)
    {
        CProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(Frame(), TRUE);
        return UiState{probe.m_enabled, probe.m_checked};
    }

    // The item's state in the real menu once its pop-up opens.
    UINT MenuState(UINT id)
    {
        CMenu* bar = Frame()->GetMenu();
        EXPECT_NE(bar, nullptr);
        for (int i = 0; bar && i < int(bar->GetMenuItemCount()); ++i)
        {
            CMenu* popup = bar->GetSubMenu(i);
            if (!popup || popup->GetMenuState(id, MF_BYCOMMAND) == UINT(-1))
                continue;
            Frame()->SendMessage(WM_INITMENUPOPUP, WPARAM(popup->GetSafeHmenu()), MAKELPARAM(i, FALSE));
            return popup->GetMenuState(id, MF_BYCOMMAND);
        }
        ADD_FAILURE() << "no menu item " << id;
        return 0;
    }

    template <class T>
    T* Add(T* object, const CDoubleRect& bounds)
    {
        object->SetBounds(bounds);
        Page()->AddTail(object);
        Page()->UpdateOutput();
        return object;
    }

    CText* AddText(const char* text, BOOL bold, double top)
    {
        CText* t = new CText();
        t->SetText(text);
        t->SetFaceName("Arial");
        t->SetPointSize(20);
        t->SetBold(bold);
        t->SetAlignment(TEXT_VALIGN_TOP, TEXT_HALIGN_LEFT);
        return Add(t, CDoubleRect(1.0, top, 4.0, top + 0.6));
    }

    std::string EditText()
    {
        CString text;
        View()->GetInPlaceEdit()->GetWindowText(text);
        return std::string(text);
    }
};

TEST_F(ViewDisplayTest, TextStyleUpdateRulesFollowTheSelection)
{
    StartAt100();
    CText* bold = AddText("Bold", TRUE, 1.0);
    CText* plain = AddText("Plain", FALSE, 2.0);
    plain->SetItalic(1);
    plain->SetAlignment(0, TEXT_HALIGN_RIGHT);
    CHeadline* headline = Add(new CHeadline(), CDoubleRect(1.0, 3.0, 5.0, 4.0));
    CRectangle* box = Add(new CRectangle(), CDoubleRect(1.0, 5.0, 2.0, 6.0));

    struct Case {
        const char* name;
        std::vector<CDrawable*> selected;
        UINT id;
        UiState expected;
    };
    const std::vector<Case> cases = {
        {"nothing: bold", {}, ID_TEXT_BOLD, {0, 0}},
        {"nothing: font", {}, ID_FORMAT_FONT, {0, 0}},
        {"bold text: bold", {bold}, ID_TEXT_BOLD, {1, 1}},
        {"bold text: italics", {bold}, ID_TEXT_ITALICS, {1, 0}},
        {"bold text: left", {bold}, ID_TEXT_LEFT_JUSTIFY, {1, 1}},
        {"bold text: right", {bold}, ID_TEXT_RIGHT_JUSTIFY, {1, 0}},
        {"bold text: font", {bold}, ID_FORMAT_FONT, {1, 0}},
        {"plain text: bold", {plain}, ID_TEXT_BOLD, {1, 0}},
        {"plain text: italics", {plain}, ID_TEXT_ITALICS, {1, 1}},
        {"plain text: right", {plain}, ID_TEXT_RIGHT_JUSTIFY, {1, 1}},
        {"two texts: bold", {bold, plain}, ID_TEXT_BOLD, {1, 0}},
        {"two texts: italics", {plain, bold}, ID_TEXT_ITALICS, {1, 0}},
        {"headline: underline", {headline}, ID_TEXT_UNDERLINE, {0, 0}},
        {"headline: left", {headline}, ID_TEXT_LEFT_JUSTIFY, {0, 0}},
        {"headline: center", {headline}, ID_TEXT_CENTER_JUSTIFY, {0, 0}},
        {"headline: right", {headline}, ID_TEXT_RIGHT_JUSTIFY, {0, 0}},
        {"headline: bold", {headline}, ID_TEXT_BOLD, {1, 0}},
        {"headline: italics", {headline}, ID_TEXT_ITALICS, {1, 0}},
        {"headline: shadow", {headline}, ID_TEXT_DROP_SHADOW, {1, 0}},
        {"headline and text: underline", {headline, bold}, ID_TEXT_UNDERLINE, {1, 0}},
        {"rectangle: bold", {box}, ID_TEXT_BOLD, {0, 0}},
        {"rectangle: font", {box}, ID_FORMAT_FONT, {0, 0}},
        {"rectangle and text: bold", {box, bold}, ID_TEXT_BOLD, {1, 0}},
    };
    for (const Case& c : cases)
    {
        View()->ClearSelection();
        for (CDrawable* object : c.selected)
            View()->SelectObject(object, 4);
        UiState state = State(c.id);
        EXPECT_EQ(state.enabled, c.expected.enabled) << c.name;
        EXPECT_EQ(state.checked, c.expected.checked) << c.name;
    }
    // The face and size boxes and the colour button have no rule.
    for (UINT id : {UINT(IDC_FONT_BOX), UINT(IDC_SIZE_BOX), UINT(IDC_COLOR_BUTTON)})
    {
        CProbe probe;
        probe.m_nID = id;
        EXPECT_FALSE(probe.DoUpdate(Frame(), FALSE)) << id;
    }
}

TEST_F(ViewDisplayTest, BoldTogglesEachSelectedTextByItselfAndCanBeUndone)
{
    StartAt100();
    CText* bold = AddText("Bold", TRUE, 1.0);
    CText* plain = AddText("Plain", FALSE, 2.0);
    CRectangle* box = Add(new CRectangle(), CDoubleRect(1.0, 5.0, 2.0, 6.0));
    View()->SelectObject(bold, 0);
    View()->SelectObject(plain, 4);
    View()->SelectObject(box, 4);
    View()->ClearModified();
    Command(ID_TEXT_BOLD);
    EXPECT_EQ(bold->m_font.lfWeight, 400);
    EXPECT_EQ(plain->m_font.lfWeight, 700);
    EXPECT_TRUE(View()->IsModified());
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Change");
    EXPECT_EQ(View()->m_undoCopy.m_action, 6);
    ASSERT_EQ(View()->m_undoCopy.CountObjects(), 3);
    // The snapshot restores what the texts were.
    View()->m_undoCopy.RestoreAttributes();
    EXPECT_EQ(bold->m_font.lfWeight, 700);
    EXPECT_EQ(plain->m_font.lfWeight, 400);
}

TEST_F(ViewDisplayTest, EachTextStyleCommandChangesTheSelectedText)
{
    StartAt100();
    CText* text = AddText("Styled", FALSE, 1.0);
    View()->SelectObject(text, 0);
    Command(ID_TEXT_ITALICS);
    EXPECT_EQ(text->m_font.lfItalic, 1);
    Command(ID_TEXT_UNDERLINE);
    EXPECT_EQ(text->m_font.lfUnderline, 1);
    Command(ID_TEXT_DROP_SHADOW);
    EXPECT_EQ(text->GetShadow().m_on, 1u);
    Command(ID_TEXT_DROP_SHADOW);
    EXPECT_EQ(text->GetShadow().m_on, 0u);
    text->SetAlignment(TEXT_VALIGN_CENTER, TEXT_HALIGN_LEFT);
    Command(ID_TEXT_RIGHT_JUSTIFY);
    EXPECT_EQ(text->m_hAlign, TEXT_HALIGN_RIGHT);
    EXPECT_EQ(text->m_vAlign, TEXT_VALIGN_CENTER);
    Command(ID_TEXT_CENTER_JUSTIFY);
    EXPECT_EQ(text->m_hAlign, TEXT_HALIGN_CENTER);
    Command(ID_TEXT_LEFT_JUSTIFY);
    EXPECT_EQ(text->m_hAlign, TEXT_HALIGN_LEFT);
    Command(ID_TEXT_ITALICS);
    EXPECT_EQ(text->m_font.lfItalic, 0);
}

TEST_F(ViewDisplayTest, FaceAndSizeBoxesSetTheSelectedTextAndTheFaceOfNewTexts)
{
    StartAt100();
    CText* text = AddText("Boxed", FALSE, 1.0);
    // The text style bar's two boxes, as the frame's bar holds them.
    CComboBox face, size;
    ASSERT_TRUE(face.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 150, 200), Frame(), IDC_FONT_BOX));
    ASSERT_TRUE(size.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(160, 0, 220, 200), Frame(), IDC_SIZE_BOX));
    for (const char* name : {"Arial", "Courier New", "Times New Roman"})
        face.AddString(name);
    for (const char* points : {"12", "20", "36"})
        size.AddString(points);
    face.SetCurSel(0);
    size.SetCurSel(1);

    // Selecting a text shows its face and size.
    text->SetFaceName("Times New Roman");
    text->SetPointSize(36);
    View()->SelectObject(text, 0);
    EXPECT_EQ(face.GetCurSel(), 2);
    EXPECT_EQ(size.GetCurSel(), 2);

    face.SetCurSel(1);
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_BOX, CBN_SELCHANGE), LPARAM(face.GetSafeHwnd()));
    HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(text->m_font.lfFaceName), "Courier New");
    EXPECT_EQ(std::string(View()->m_fontFace), "Courier New");

    size.SetCurSel(0);
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SIZE_BOX, CBN_SELCHANGE), LPARAM(size.GetSafeHwnd()));
    HarnessPumpUntilIdle();
    EXPECT_EQ(text->GetPointSize(), 12);
    EXPECT_EQ(View()->m_fontSize, 12);

    // With no text selected the boxes still set the face and size of new texts.
    View()->ClearSelection();
    face.SetCurSel(0);
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_BOX, CBN_SELCHANGE), LPARAM(face.GetSafeHwnd()));
    HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(View()->m_fontFace), "Arial");
    EXPECT_EQ(std::string(text->m_font.lfFaceName), "Courier New");
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Change");
    face.DestroyWindow();
    size.DestroyWindow();
}

TEST_F(ViewDisplayTest, ASizeThatIsNoNumberChangesNothing)
{
    StartAt100();
    CText* text = AddText("Sized", FALSE, 1.0);
    View()->SelectObject(text, 0);
    size_t beeps = HarnessBeepLog().size();
    for (const char* bad : {"", "0", "big"})
    {
        View()->ApplyTextStyle(CPapersetView::TEXT_STYLE_SIZE, 0, bad);
        EXPECT_EQ(text->GetPointSize(), 20) << bad;
        EXPECT_EQ(View()->m_fontSize, 20) << bad;
    }
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 3);
}

TEST_F(ViewDisplayTest, FormatFontAppliesTheDialogsChoiceAndKeepsTheUndoCopy)
{
    StartAt100();
    CText* first = AddText("First", FALSE, 1.0);
    CText* second = AddText("Second", TRUE, 2.0);
    second->SetTextColor(RGB(255, 0, 0));
    second->SetPointSize(24);
    View()->SelectObject(first, 0);
    View()->SelectObject(second, 4);
    // The undo copy of an earlier action stays what it was.
    Command(ID_TEXT_ITALICS);
    View()->m_undoCopy.m_label = "Align";
    View()->m_undoCopy.m_action = 2;
    ASSERT_EQ(State(ID_FORMAT_FONT).enabled, 1);

    std::string shownSize, shownColor;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            EXPECT_EQ(HarnessCommonDialogKind(h), CommonDialogKind::Font);
            shownSize = HarnessItemText(h, cmb3);
            shownColor = w32test::ComboTextOf(h, cmb4);
            SetDlgItemTextA(h, cmb3, "18");
            w32test::RunSteps({[h] { HarnessClickItem(h, chx2); }, [h] { HarnessPressOk(h); }});
        });
    Command(ID_FORMAT_FONT);
    // The dialog started from the last selected text: its base size and its colour.
    EXPECT_EQ(shownSize, "24");
    EXPECT_EQ(shownColor, "Red");
    for (CText* text : {first, second})
    {
        EXPECT_EQ(text->GetPointSize(), 18);
        EXPECT_EQ(text->m_font.lfUnderline, 1);
        EXPECT_EQ(text->m_font.lfItalic, 1);
        EXPECT_EQ(text->m_font.lfWeight, 700);
        EXPECT_EQ(text->GetTextColor(), RGB(255, 0, 0)) << "OK without a colour chosen keeps the shown one";
    }
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Align");
    EXPECT_EQ(View()->m_undoCopy.m_action, 2);

    // OK at once keeps the size and the colour the dialog showed.
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressOk(d.m_hwnd); });
    Command(ID_FORMAT_FONT);
    EXPECT_EQ(second->GetPointSize(), 18);
    EXPECT_EQ(first->GetPointSize(), 18);
    EXPECT_EQ(second->GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(std::string(second->m_font.lfFaceName), "Arial");

    // Cancel changes nothing.
    HarnessQueueDialogScript(
        [](const HarnessDialog& d)
        {
            SetDlgItemTextA(d.m_hwnd, cmb3, "48");
            HarnessPressCancel(d.m_hwnd);
        });
    Command(ID_FORMAT_FONT);
    EXPECT_EQ(first->GetPointSize(), 18);
}

TEST_F(ViewDisplayTest, AColourChoiceFillsARectangleAndColoursTheText)
{
    StartAt100();
    CRectangle* box = Add(new CRectangle(), CDoubleRect(1.0, 5.0, 2.0, 6.0));
    CShading fill = box->GetFill();
    fill.m_kind = 0;
    box->SetFill(fill);
    CText* text = AddText("Coloured", FALSE, 1.0);
    View()->SelectObject(box, 0);
    View()->SelectObject(text, 4);
    View()->ApplyFontColorChoice(RGB(0, 0, 255));
    EXPECT_EQ(box->GetFill().m_color1, RGB(0, 0, 255));
    EXPECT_EQ(box->GetFill().m_kind, 1u);
    EXPECT_EQ(text->GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(CPapersetView::GetFontColor(), RGB(0, 0, 255));
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Change");
    EXPECT_EQ(::GetFocus(), View()->GetSafeHwnd());
    EXPECT_EQ(CPapersetView::GetPickerColor(4), RGB(255, 0, 0));
    CPapersetView::SetPickerColor(27, RGB(1, 2, 3));
    EXPECT_EQ(CPapersetView::GetPickerColor(27), RGB(1, 2, 3));
    CPapersetView::SetPickerColor(28, RGB(9, 9, 9));
    EXPECT_EQ(CPapersetView::GetPickerColor(28), RGB(0, 0, 0));
    EXPECT_EQ(CPapersetView::GetPickerColor(-1), RGB(0, 0, 0));
}

// The colour button, clicked on the screen, opens the picker under it; what happens to the
// selected text, the button and the focus when the picker closes with or without a colour.
TEST_F(ViewDisplayTest, TheColourButtonOpensThePickerThatColoursTheSelectedText)
{
    StartAt100();
    CText* text = AddText("Coloured", FALSE, 1.0);
    text->SetTextColor(RGB(0, 0, 0));
    View()->SelectObject(text, 0);
    CTextStyleBar& bar = Frame()->m_textStyleBar;
    CSwatchButton& button = bar.m_colorButton;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(button.IsWindowEnabled());

    CRect b;
    button.GetWindowRect(&b);
    // The triangle part: a click on the sample part applies the colour shown instead.
    CRect triangle = CSwatchButton::GetTriangleRect(CRect(0, 0, b.Width(), b.Height()));
    triangle.OffsetRect(b.left, b.top);
    auto openPicker = [&]() -> CColorPicker*
    {
        HarnessClick(triangle.CenterPoint().x, triangle.CenterPoint().y);
        HarnessPumpUntilIdle();
        return CPapersetView::GetColorPicker();
    };
    auto cellOnScreen = [](CColorPicker* picker, int i)
    {
        CPoint p((i % 7) * 17 + 8, (i / 7) * 17 + 8);
        picker->ClientToScreen(&p);
        return p;
    };

    struct Case {
        int cell;      // -1: Escape closes the picker
        COLORREF expected;
    } cases[] = {{4, RGB(255, 0, 0)}, {-1, RGB(255, 0, 0)}, {8, RGB(0, 0, 255)}};
    for (const Case& c : cases)
    {
        CString labelBefore = View()->m_undoCopy.m_label;
        View()->m_undoCopy.m_label = "Before";
        CColorPicker* picker = openPicker();
        ASSERT_NE(picker, nullptr) << c.cell;
        CRect window;
        picker->GetWindowRect(&window);
        // Just under the button, 125 wide, 74 high and 20 more for "More...".
        EXPECT_EQ(window, CRect(b.left + 7, b.bottom - 1, b.left + 7 + 125, b.bottom - 1 + 94));
        EXPECT_EQ(picker->m_cellCount, 28);
        EXPECT_EQ(picker->m_cells[4]->m_color, CPapersetView::GetPickerColor(4));
        if (c.cell >= 0)
        {
            CPoint p = cellOnScreen(picker, c.cell);
            HarnessMouseMove(p.x, p.y);
            HarnessClick(p.x, p.y);
        }
        else
            HarnessKeyPress(VK_ESCAPE);
        HarnessPumpUntilIdle();
        EXPECT_EQ(CPapersetView::GetColorPicker(), nullptr) << c.cell;
        EXPECT_EQ(text->GetTextColor(), c.expected) << c.cell;
        EXPECT_EQ(CPapersetView::GetFontColor(), c.expected) << c.cell;
        EXPECT_EQ(button.m_color, c.expected) << c.cell;
        // The button paints the colour in its sample.
        CRect client;
        button.GetClientRect(&client);
        CPoint sample = CSwatchButton::GetSampleRect(client).CenterPoint();
        button.ClientToScreen(&sample);
        EXPECT_EQ(HarnessScreenPixel(sample.x, sample.y) & 0xFFFFFF, c.expected) << c.cell;
        EXPECT_EQ(std::string(View()->m_undoCopy.m_label), c.cell >= 0 ? "Change" : "Before") << c.cell;
        EXPECT_EQ(::GetFocus(), View()->GetSafeHwnd()) << c.cell;
    }

    // A choice is one undoable change.
    int count = Page()->GetChildCount();
    Command(ID_EDIT_UNDO);
    ASSERT_EQ(Page()->GetChildCount(), count);
    // The text is red again, as before the blue choice.
    CText* restored = dynamic_cast<CText*>(Page()->GetChild(count - 1));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(std::string(restored->GetText()), "Coloured");
    EXPECT_EQ(restored->GetTextColor(), RGB(255, 0, 0));

    // The next text is black again for the tests that follow.
    View()->ClearSelection();
    View()->ApplyFontColorChoice(RGB(0, 0, 0));
}

// A click on the sample part of the colour button gives the selection the colour shown at once,
// as one undoable change, with no picker.
TEST_F(ViewDisplayTest, TheColourButtonsSampleAppliesItsColourAtOnce)
{
    StartAt100();
    CText* text = AddText("Sampled", FALSE, 1.0);
    text->SetTextColor(RGB(0, 0, 0));
    View()->SelectObject(text, 0);
    CTextStyleBar& bar = Frame()->m_textStyleBar;
    CSwatchButton& button = bar.m_colorButton;
    button.SetColor(RGB(0, 128, 0), button.m_popupOnly);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(button.IsWindowEnabled());
    ASSERT_EQ(button.m_popupOnly, 0);
    View()->m_undoCopy.m_label = "Before";

    CRect b;
    button.GetWindowRect(&b);
    CRect sample = CSwatchButton::GetSampleClickArea(CRect(0, 0, b.Width(), b.Height()));
    sample.OffsetRect(b.left, b.top);
    HarnessClick(sample.left + 3, sample.CenterPoint().y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(CPapersetView::GetColorPicker(), nullptr);
    EXPECT_EQ(text->GetTextColor(), RGB(0, 128, 0));
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Change");
    EXPECT_EQ(::GetFocus(), View()->GetSafeHwnd());

    int count = Page()->GetChildCount();
    Command(ID_EDIT_UNDO);
    CText* restored = dynamic_cast<CText*>(Page()->GetChild(count - 1));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetTextColor(), RGB(0, 0, 0));

    View()->ClearSelection();
    View()->ApplyFontColorChoice(RGB(0, 0, 0));
}

TEST_F(ViewDisplayTest, ToggleCommandsWriteTheProfileAndTheirCheckFollows)
{
    m_app->WriteProfileInt("Preference", "SnapTo", 1);
    StartAt100();
    // The background toggle is there for a page with its background picture.
    if (!Page()->GetAttached())
        Page()->SetAttached(new CRectangle());
    struct Case {
        UINT id;
        const char* section;
        const char* key;
        int defaultValue;
    };
    for (Case c : {Case{ID_VIEW_MARGINS, "Preference", "ShowMargin", 0},
                   Case{ID_VIEW_GRIDS, "Preference", "ShowSnapTo", 1},
                   Case{ID_VIEW_OBJECT_OUTLINES, "Preference", "ShowObjectShape", 0},
                   Case{ID_VIEW_BACKGROUND, "Preference", "ShowBackground", 1},
                   Case{ID_VIEW_SHOW_FIELD_NAMES, "Settings", "ShowFieldNames", 0},
                   Case{ID_VIEW_INTERNAL_MARGINS, "Preference", "ShowInternalMargin", 0}})
    {
        int before = int(m_app->GetProfileInt(c.section, c.key, c.defaultValue));
        EXPECT_EQ(State(c.id).checked, before ? 1 : 0) << c.key;
        Command(c.id);
        EXPECT_EQ(int(m_app->GetProfileInt(c.section, c.key, -1)), before ? 0 : 1) << c.key;
        EXPECT_EQ(State(c.id).checked, before ? 0 : 1) << c.key;
        // Any value other than 0 reads as on and is written back as 0.
        m_app->WriteProfileInt(c.section, c.key, 5);
        Command(c.id);
        EXPECT_EQ(int(m_app->GetProfileInt(c.section, c.key, -1)), 0) << c.key;
    }
    // Showing field names changes the project.
    View()->ClearModified();
    Command(ID_VIEW_SHOW_FIELD_NAMES);
    EXPECT_TRUE(View()->IsModified());
}

TEST_F(ViewDisplayTest, MarginsToggleRedrawsThePageWithItsMargins)
{
    m_app->WriteProfileInt("Preference", "ShowMargin", 0);
    StartAt100();
    auto count = [&]
    {
        editor_test::CCanvas canvas(1122, 1452);
        View()->DrawScreen(canvas.dc());
        return canvas.CountNotWhite();
    };
    int without = count();
    Command(ID_VIEW_MARGINS);
    int with = count();
    EXPECT_NE(with, without) << "the margins are drawn on the page";
    Command(ID_VIEW_MARGINS);
    EXPECT_EQ(count(), without);
}

TEST_F(ViewDisplayTest, GridsBackgroundAndGuidelinesAreGreyInTheMenuWhenThereIsNothingToShow)
{
    m_app->WriteProfileInt("Preference", "SnapTo", 0);
    StartAt100();
    EXPECT_TRUE(MenuState(ID_VIEW_GRIDS) & MF_GRAYED);
    EXPECT_FALSE(MenuState(ID_VIEW_GRIDS) & MF_CHECKED);
    m_app->WriteProfileInt("Preference", "SnapTo", 1);
    m_app->WriteProfileInt("Preference", "ShowSnapTo", 1);
    EXPECT_FALSE(MenuState(ID_VIEW_GRIDS) & MF_GRAYED);
    EXPECT_TRUE(MenuState(ID_VIEW_GRIDS) & MF_CHECKED);

    // The background is there to show only when the page has its picture.
    m_app->WriteProfileInt("Preference", "ShowBackground", 1);
    BOOL hasPicture = Page()->GetAttached() != nullptr;
    EXPECT_EQ((MenuState(ID_VIEW_BACKGROUND) & MF_GRAYED) != 0, !hasPicture);
    CDrawable* picture = Page()->m_attached;
    Page()->m_attached = nullptr;
    EXPECT_TRUE(MenuState(ID_VIEW_BACKGROUND) & MF_GRAYED);
    EXPECT_FALSE(MenuState(ID_VIEW_BACKGROUND) & MF_CHECKED);
    Page()->m_attached = new CRectangle();
    EXPECT_FALSE(MenuState(ID_VIEW_BACKGROUND) & MF_GRAYED);
    EXPECT_TRUE(MenuState(ID_VIEW_BACKGROUND) & MF_CHECKED);
    delete Page()->m_attached;
    Page()->m_attached = picture;

    // Guidelines: grey without any, whatever the shown flag; then the flag is the check.
    View()->m_guides.RemoveAll();
    View()->m_guides.m_shown = 1;
    EXPECT_TRUE(MenuState(ID_VIEW_GUIDELINES) & MF_GRAYED);
    EXPECT_FALSE(MenuState(ID_VIEW_GUIDELINES) & MF_CHECKED);
    ASSERT_TRUE(View()->m_guides.Add(2.0, TRUE));
    EXPECT_FALSE(MenuState(ID_VIEW_GUIDELINES) & MF_GRAYED);
    EXPECT_TRUE(MenuState(ID_VIEW_GUIDELINES) & MF_CHECKED);
    Command(ID_VIEW_GUIDELINES);
    EXPECT_EQ(View()->m_guides.m_shown, 0u);
    EXPECT_FALSE(MenuState(ID_VIEW_GUIDELINES) & MF_CHECKED);

    // Rulers are the frame's to show: the view only gives their check.
    UiState rulers = State(ID_VIEW_RULERS);
    EXPECT_EQ(rulers.checked, Frame()->m_rulersShown ? 1 : 0);
}

TEST_F(ViewDisplayTest, OrderPaperAsksForItsHelpTopic)
{
    StartAt100();
    size_t calls = HarnessHelpLog().size();
    Command(ID_ORDER_PAPER);
    ASSERT_EQ(HarnessHelpLog().size(), calls + 1);
    EXPECT_EQ(HarnessHelpLog().back().m_data, 0x22222u);
    EXPECT_EQ(HarnessHelpLog().back().m_command, UINT(HELP_CONTEXT));
}

TEST_F(ViewDisplayTest, SelectingAddsOrReplacesAndClearingEmptiesTheSelection)
{
    StartAt100();
    CText* a = AddText("A", FALSE, 1.0);
    CText* b = AddText("B", FALSE, 2.0);
    View()->SelectObject(a, 0);
    EXPECT_EQ(View()->m_mode, 1);
    ASSERT_NE(a->GetTracker(), nullptr);
    EXPECT_EQ(a->GetTracker()->m_shown, 1u) << "the handles are drawn";
    View()->SelectObject(b, 4);
    View()->SelectObject(b, 4);
    EXPECT_EQ(View()->m_selection.CountObjects(), 2) << "an object is listed once";
    View()->SelectObject(a, 0);
    EXPECT_EQ(View()->m_selection.CountObjects(), 1);
    EXPECT_EQ(b->GetTracker(), nullptr);
    View()->HideTrackers();
    EXPECT_EQ(a->GetTracker()->m_shown, 0u);
    View()->DrawSelectionTrackers(TRUE);
    EXPECT_EQ(a->GetTracker()->m_shown, 1u);
    View()->ClearSelection();
    EXPECT_EQ(View()->m_mode, 0);
    EXPECT_EQ(View()->m_selection.CountObjects(), 0);
    EXPECT_EQ(a->GetTracker(), nullptr);
}

TEST_F(ViewDisplayTest, TheHandlesAreDrawnOnTheScreen)
{
    StartAt100();
    CText* text = AddText("Handles", FALSE, 1.0);
    View()->RedrawAll();
    HarnessPumpUntilIdle();
    CDoubleRect q = text->GetOutputRect();
    CRect client;
    View()->GetClientRect(&client);
    View()->ClientToScreen(&client);
    CPoint origin = View()->GetPageOriginPixels();
    CRect area(client.left + origin.x + int(q.left) - 12, client.top + origin.y + int(q.top) - 12,
               client.left + origin.x + int(q.right) + 60, client.top + origin.y + int(q.bottom) + 12);
    auto screen = [&]
    {
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(HarnessScreenPixel(x, y));
        return pixels;
    };
    std::vector<COLORREF> before = screen();
    View()->SelectObject(text, 0);
    HarnessPumpUntilIdle();
    std::vector<COLORREF> shown = screen();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += shown[i] != before[i];
    EXPECT_GT(changed, 40) << "the outline and handles are drawn";
    // A repaint of the window, whole or in part, keeps them.
    View()->Invalidate(FALSE);
    View()->UpdateWindow();
    HarnessPumpUntilIdle();
    EXPECT_EQ(screen(), shown) << "a whole repaint";
    CRect part(origin.x + int(q.left) - 12, origin.y + int(q.top) - 12, origin.x + int(q.left) + 20,
               origin.y + int(q.bottom) + 12);
    View()->InvalidateRect(&part, FALSE);
    View()->UpdateWindow();
    HarnessPumpUntilIdle();
    EXPECT_EQ(screen(), shown) << "a repaint of part of them";
    View()->ClearSelection();
    HarnessPumpUntilIdle();
    EXPECT_EQ(screen(), before) << "taking them away leaves the page as it was";
}

TEST_F(ViewDisplayTest, TheInPlaceEditTakesPostedCharactersIntoTheText)
{
    StartAt100();
    CText* text = AddText("Hello", FALSE, 1.0);
    View()->ClearModified();
    // The model's editing request for a text.
    EXPECT_EQ(text->Edit(View(), TRUE), nullptr);
    HarnessPumpUntilIdle();
    CInPlaceEdit* edit = View()->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    EXPECT_EQ(edit->GetTextObject(), text);
    // Over the object, moved by the page origin, at least 200 x 120.
    CRect r;
    edit->GetWindowRect(&r);
    View()->ScreenToClient(&r);
    CDoubleRect q = text->GetOutputRect();
    CPoint origin = View()->GetPageOriginPixels();
    EXPECT_EQ(r.left, int(q.left + 0.5) + origin.x);
    EXPECT_EQ(r.top, int(q.top + 0.5) + origin.y);
    EXPECT_GE(r.Width(), 200);
    EXPECT_GE(r.Height(), 120);
    // The whole text is selected: typing replaces it.
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    for (char c : std::string("Howdy"))
        edit->PostMessage(WM_CHAR, WPARAM((unsigned char)c), 1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Howdy");
    EXPECT_EQ(std::string(text->GetText()), "Hello");
    edit->PostMessage(WM_CHAR, VK_RETURN, 1);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(edit->IsWindowVisible());
    EXPECT_EQ(std::string(text->GetText()), "Howdy");
    EXPECT_TRUE(View()->IsModified());
    EXPECT_EQ(edit->GetTextObject(), nullptr);
}

TEST_F(ViewDisplayTest, EscapeInTheInPlaceEditRestoresTheText)
{
    StartAt100();
    CText* text = AddText("Keep me", FALSE, 1.0);
    View()->BeginInPlaceEdit(text, 4);
    HarnessPumpUntilIdle();
    CInPlaceEdit* edit = View()->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 4) << "the caret where it was asked";
    EXPECT_EQ(end, 4);
    edit->PostMessage(WM_CHAR, 'X', 1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "KeepX me");
    edit->PostMessage(WM_CHAR, VK_ESCAPE, 1);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(edit->IsWindowVisible());
    EXPECT_EQ(std::string(text->GetText()), "Keep me");
}

TEST_F(ViewDisplayTest, TheLengthLimitBeepsButBackspaceAndEnterAlwaysPass)
{
    StartAt100();
    CText* text = AddText("Full", FALSE, 1.0);
    text->m_maxLength = 4;
    View()->BeginInPlaceEdit(text, 4);
    HarnessPumpUntilIdle();
    CInPlaceEdit* edit = View()->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    size_t beeps = HarnessBeepLog().size();
    edit->PostMessage(WM_CHAR, 'Y', 1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Full");
    ASSERT_EQ(HarnessBeepLog().size(), beeps + 1);
    EXPECT_EQ(HarnessBeepLog().back(), 0u);
    edit->PostMessage(WM_CHAR, VK_BACK, 1);
    edit->PostMessage(WM_CHAR, 'l', 1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Full");
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
    edit->PostMessage(WM_CHAR, VK_BACK, 1);
    edit->PostMessage(WM_CHAR, 'm', 1);
    edit->PostMessage(WM_CHAR, VK_RETURN, 1);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(edit->IsWindowVisible());
    EXPECT_EQ(std::string(text->GetText()), "Fulm");
}

TEST_F(ViewDisplayTest, ANewInPlaceEditKeepsWhatWasTypedIntoThePreviousOne)
{
    StartAt100();
    CText* first = AddText("One", FALSE, 1.0);
    CText* second = AddText("Two", FALSE, 2.0);
    View()->BeginInPlaceEdit(first, 3);
    HarnessPumpUntilIdle();
    View()->GetInPlaceEdit()->PostMessage(WM_CHAR, '!', 1);
    HarnessPumpUntilIdle();
    View()->BeginInPlaceEdit(second, 0);
    HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(first->GetText()), "One!");
    EXPECT_EQ(View()->GetInPlaceEdit()->GetTextObject(), second);
    View()->HideInPlaceEdit();
    HarnessPumpUntilIdle();
    EXPECT_FALSE(View()->GetInPlaceEdit()->IsWindowVisible());
    EXPECT_EQ(std::string(second->GetText()), "Two");
}

TEST_F(ViewDisplayTest, ATypedTextReachesThePage)
{
    StartAt100();
    CText* text = AddText("", FALSE, 1.0);
    text->SetText("i");
    Page()->UpdateOutput();
    View()->RedrawAll();
    HarnessPumpUntilIdle();
    CDoubleRect q = text->GetOutputRect();
    CRect area(int(q.left), int(q.top), int(q.left) + 300, int(q.bottom) + 40);
    auto ink = [&]
    {
        editor_test::CCanvas canvas(1122, 1452);
        View()->DrawScreen(canvas.dc());
        CPoint origin = View()->GetPageOriginPixels();
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += canvas.Pixel(origin.x + x, origin.y + y) != RGB(255, 255, 255);
        return n;
    };
    int before = ink();
    View()->EditObjectContent(text);
    HarnessPumpUntilIdle();
    HarnessTypeText("WWWWWW");
    HarnessKeyPress(VK_RETURN);
    HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(text->GetText()), "WWWWWW");
    EXPECT_GT(ink(), before) << "the page bitmap holds the new text";
}

TEST_F(ViewDisplayTest, TheContentHookOfClipartAsksForANewPictureFile)
{
    StartAt100();
    std::string first = m_folder.File("first.wmf");
    std::string second = m_folder.File("second.bmp");
    for (const std::string& path : {first, second})
        std::fclose(std::fopen(path.c_str(), "wb"));
    CClipart* clipart = new CClipart();
    clipart->SetFileName(first.c_str());
    Add(clipart, CDoubleRect(1.0, 1.0, 2.0, 2.0));
    View()->ClearModified();

    std::string caption;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            caption = d.m_caption;
            EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::Open);
            HarnessPressCancel(d.m_hwnd);
        });
    EXPECT_TRUE(View()->EditObjectContent(clipart));
    HarnessPumpUntilIdle();
    EXPECT_EQ(caption, "Choose Clipart File");
    EXPECT_EQ(std::string(clipart->GetFullPath()), first) << "a cancelled choice changes nothing";
    EXPECT_FALSE(View()->IsModified());

    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, second.c_str()); });
    // The model's editing request for clipart comes the same way.
    EXPECT_EQ(clipart->Edit(View(), TRUE), nullptr);
    HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(clipart->GetFullPath()), second);
    EXPECT_TRUE(View()->IsModified());
    EXPECT_EQ(View()->GetInPlaceEdit(), nullptr) << "clipart has no text to type";
}

TEST_F(ViewDisplayTest, TheInPlaceEditShowsTheTextsColourOnLightYellow)
{
    StartAt100();
    CText* text = AddText("Green", FALSE, 1.0);
    text->SetTextColor(RGB(0, 128, 0));
    View()->BeginInPlaceEdit(text, 0);
    HarnessPumpUntilIdle();
    CInPlaceEdit* edit = View()->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    CClientDC dc(edit);
    HBRUSH brush = View()->OnCtlColor(&dc, edit, CTLCOLOR_EDIT);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 128, 0));
    EXPECT_EQ(brush, (HBRUSH)GetPapersetApp()->m_lightYellowBrush.GetSafeHandle());
}

TEST_F(ViewDisplayTest, ThePropertiesHookLeavesTheSelectionEmptyAfterItsCommand)
{
    StartAt100();
    CText* other = AddText("Other", FALSE, 1.0);
    CRectangle* box = Add(new CRectangle(), CDoubleRect(1.0, 5.0, 2.0, 6.0));
    View()->SelectObject(other, 0);
    // The model's editing request for a shape: the Text Effects command for that one object.
    EXPECT_EQ(box->Edit(View(), TRUE), nullptr);
    HarnessPumpUntilIdle();
    EXPECT_EQ(View()->m_selection.CountObjects(), 0);
    EXPECT_EQ(View()->m_mode, 0);
    EXPECT_EQ(box->GetTracker(), nullptr);
    EXPECT_EQ(other->GetTracker(), nullptr);
}

TEST_F(ViewDisplayTest, PrinterChangesRedrawTheWholePage)
{
    StartAt100();
    for (UINT message : {UINT(WM_DEVMODECHANGE), UINT(WM_WININICHANGE)})
    {
        // A mark in the page bitmap where the page is blank goes with a full redraw.
        {
            CDC memory;
            memory.CreateCompatibleDC(nullptr);
            CBitmap* old = memory.SelectObject(View()->GetPageBitmap());
            memory.FillSolidRect(900, 1200, 20, 20, RGB(0, 0, 255));
            memory.SelectObject(old);
        }
        View()->SendMessage(message, 0, LPARAM("windows"));
        HarnessPumpUntilIdle();
        ASSERT_NE(View()->GetPageBitmap(), nullptr);
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(View()->GetPageBitmap());
        EXPECT_EQ(memory.GetPixel(910, 1210), RGB(255, 255, 255)) << message;
        memory.SelectObject(old);
    }
}

} // namespace
