// The view's display and text style commands with their update rules, the view toggles kept in
// the profile, Format > Font, and the services the other editing code calls: the selection's
// handles, selecting one object, clearing the selection, the in-place text edit and the objects'
// editing hooks.
#include "paperset_view.h"

#include "paperset/dialogs/color_picker.h"
#include "paperset/dialogs/in_place_edit.h"
#include "paperset/editor/arrange.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/model/clipart.h"
#include "paperset/model/headline.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"

#include <cstdlib>
#include <strings.h>
#include <memory>
#include <vector>

namespace
{

// The help context of "Order Paper...".
constexpr DWORD ORDER_PAPER_HELP_CONTEXT = 0x22222;

// The control id the view gives its in-place edit.
constexpr UINT IN_PLACE_EDIT_ID = 101;

COLORREF g_fontColor = RGB(0, 0, 0);

COLORREF g_pickerColors[28] = {
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),
    RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(128, 255, 255), RGB(0, 0, 255),     RGB(255, 0, 255),
    RGB(255, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255), RGB(128, 128, 255), RGB(255, 0, 128),
    RGB(255, 128, 0),   RGB(128, 0, 0),     RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),
    RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(128, 128, 64),  RGB(0, 64, 64),     RGB(0, 128, 255),
    RGB(0, 64, 128),    RGB(64, 0, 255),    RGB(128, 64, 0),
};

// The colour picker the text style bar's colour button opened, and the view it works for.
CColorPicker* g_pColorPicker = nullptr;
CPapersetView* g_pPickerView = nullptr;

// The picker reads and changes the run's colour table through this.
class CPickerTable : public IPickerColorSource {
public:
    COLORREF GetPickerColor(int index) override { return CPapersetView::GetPickerColor(index); }
    void SetPickerColor(int index, COLORREF colour) override { CPapersetView::SetPickerColor(index, colour); }
};
CPickerTable g_pickerTable;

// Where the picker opens: just under the colour button, a little to the right.
constexpr int PICKER_OFFSET_X = 7;
constexpr int PICKER_WIDTH = 125;
constexpr int PICKER_HEIGHT = 74;

// The picker closes: it goes away, and a chosen colour (already in g_fontColor) colours the
// selection and the button.
void OnFontColorPicked(COLORREF* target)
{
    CColorPicker* picker = g_pColorPicker;
    CPapersetView* view = g_pPickerView;
    g_pColorPicker = nullptr;
    g_pPickerView = nullptr;
    if (!picker)
        return;
    int picked = picker->m_picked;
    picker->ShowWindow(SW_HIDE);
    picker->DestroyWindow();
    delete picker;
    if (!view || !::IsWindow(view->GetSafeHwnd()))
        return;
    if (!picked || !target)
    {
        // The keys go back to the page, as after a choice.
        view->SetFocus();
        return;
    }
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
    {
        CSwatchButton& button = frame->m_textStyleBar.m_colorButton;
        button.SetColor(*target, button.m_popupOnly);
        if (button.GetSafeHwnd())
            button.Invalidate(FALSE);
    }
    view->ApplyFontColorChoice(*target);
}

// The in-place edit reaches the one view through this.
class CViewEditHost : public IInPlaceEditHost {
public:
    CPoint GetPageClientOrigin() override
    {
        return m_view->GetPageOriginPixels() - m_view->GetScrollPosition();
    }
    void UpdatePageOutput() override
    {
        if (CDrawable* page = m_view->GetCurrentPage())
            page->UpdateOutput();
    }
    void RedrawPageArea(const CRect& area) override { m_view->RedrawRect(TRUE, area); }
    void MarkChanged() override { m_view->SetModified(); }

    CPapersetView* m_view = nullptr;
};

CViewEditHost g_editHost;

CText* AsText(CDrawable* object)
{
    return dynamic_cast<CText*>(object);
}

CRect Unite(const CRect& a, const CRect& b)
{
    CRect united;
    united.UnionRect(&a, &b);
    return united;
}

// Reads a profile integer and writes its logical negation; the value it had.
int ToggleProfileValue(const char* section, const char* key, int defaultValue)
{
    int value = ReadProfileInt(section, key, defaultValue);
    WriteProfileInt(section, key, value == 0 ? 1 : 0);
    return value;
}

void ApplyTextStyleToObject(CDrawable* object, void* data)
{
    const CPapersetView::TextStyleRequest* request = static_cast<const CPapersetView::TextStyleRequest*>(data);
    if (request->code == CPapersetView::TEXT_STYLE_COLOR)
    {
        // A text's colour is its fill's first colour; any other object takes it as its fill.
        CShading fill = object->GetFill();
        fill.m_color1 = COLORREF(request->value);
        if (fill.m_kind == 0)
            fill.m_kind = 1;
        object->SetFill(fill);
        return;
    }
    CText* text = AsText(object);
    if (!text)
        return;
    switch (request->code)
    {
    case CPapersetView::TEXT_STYLE_BOLD:
        text->SetBold(text->m_font.lfWeight != 700);
        break;
    case CPapersetView::TEXT_STYLE_ITALIC:
        text->SetItalic(text->m_font.lfItalic ? 0 : 1);
        break;
    case CPapersetView::TEXT_STYLE_UNDERLINE:
        text->SetUnderline(text->m_font.lfUnderline ? 0 : 1);
        break;
    case CPapersetView::TEXT_STYLE_FACE:
        text->SetFaceName(request->text);
        text->Refit(0);
        break;
    case CPapersetView::TEXT_STYLE_SIZE:
        text->SetPointSize(request->value);
        text->Refit(0);
        break;
    case CPapersetView::TEXT_STYLE_DROP_SHADOW:
    {
        CShadow shadow = text->GetShadow();
        shadow.m_on = shadow.m_on == 0 ? 1 : 0;
        text->SetShadow(shadow);
        break;
    }
    case CPapersetView::TEXT_STYLE_LEFT:
        text->SetAlignment(text->GetVerticalAlignment(), TEXT_HALIGN_LEFT);
        break;
    case CPapersetView::TEXT_STYLE_RIGHT:
        text->SetAlignment(text->GetVerticalAlignment(), TEXT_HALIGN_RIGHT);
        break;
    case CPapersetView::TEXT_STYLE_CENTER:
        text->SetAlignment(text->GetVerticalAlignment(), TEXT_HALIGN_CENTER);
        break;
    default:
        break;
    }
}

void ApplyFontDialogToObject(CDrawable* object, void* data)
{
    CText* text = AsText(object);
    if (!text)
        return;
    CFontDialog* dialog = static_cast<CFontDialog*>(data);
    text->SetFaceName(dialog->GetFaceName());
    text->SetPointSize(dialog->GetSize() / 10);
    text->SetItalic(dialog->m_lf.lfItalic ? 1 : 0);
    text->SetBold(dialog->m_lf.lfWeight == 700);
    text->SetUnderline(dialog->m_lf.lfUnderline ? 1 : 0);
    text->SetStrikeOut(dialog->m_lf.lfStrikeOut ? 1 : 0);
    CShading fill = text->GetFill();
    fill.m_color1 = dialog->GetColor();
    text->SetFill(fill);
    text->Refit(0);
}

int FontDialogPixelsPerInch(const CHOOSEFONT& cf)
{
    int dpi = 0;
    if (cf.hDC && (cf.Flags & CF_PRINTERFONTS))
        dpi = ::GetDeviceCaps(cf.hDC, LOGPIXELSY);
    else if (HDC screen = ::GetDC(nullptr))
    {
        dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

void NoteAnyText(CDrawable* object, void* data)
{
    if (AsText(object))
        *static_cast<BOOL*>(data) = TRUE;
}

void NoteLastText(CDrawable* object, void* data)
{
    if (CText* text = AsText(object))
        *static_cast<CText**>(data) = text;
}

BOOL SelectionHoldsText(CSelection& selection)
{
    BOOL found = FALSE;
    selection.ForEachSelected(NoteAnyText, &found);
    return found;
}

// The text when exactly one object is selected and it is a text.
CText* SingleSelectedText(CSelection& selection)
{
    return selection.CountObjects() == 1 ? AsText(selection.GetFirstChild()) : nullptr;
}

BOOL IsSelected(CSelection& selection, CDrawable* object)
{
    return selection.m_children.Find(object) != nullptr;
}

struct ControlSearch {
    UINT id;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindControl(HWND hwnd, LPARAM data)
{
    ControlSearch* search = reinterpret_cast<ControlSearch*>(data);
    if (UINT(::GetDlgCtrlID(hwnd)) != search->id)
        return TRUE;
    char name[32] = {};
    ::GetClassNameA(hwnd, name, int(sizeof(name)));
    if (search->className && strcasecmp(name, search->className) != 0)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A control of the main frame's bars by id and window class; the frame's bars are its
// descendants, the view's own children (the in-place edit) are not of the classes asked for.
HWND FindFrameControl(UINT id, const char* className)
{
    CWnd* frame = AfxGetMainWnd();
    if (!frame || !frame->GetSafeHwnd())
        return nullptr;
    ControlSearch search{id, className, nullptr};
    ::EnumChildWindows(frame->GetSafeHwnd(), FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a combo box's current item; FALSE when it has none.
BOOL GetComboSelectionText(HWND combo, CString& text)
{
    if (!combo)
        return FALSE;
    LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return FALSE;
    LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR)
        return FALSE;
    std::vector<char> buffer(size_t(length) + 1, '\0');
    ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = buffer.data();
    return TRUE;
}

int TextStyleCodeOf(UINT id)
{
    switch (id)
    {
    case ID_TEXT_BOLD:
        return CPapersetView::TEXT_STYLE_BOLD;
    case ID_TEXT_ITALICS:
        return CPapersetView::TEXT_STYLE_ITALIC;
    case ID_TEXT_UNDERLINE:
        return CPapersetView::TEXT_STYLE_UNDERLINE;
    case ID_TEXT_LEFT_JUSTIFY:
        return CPapersetView::TEXT_STYLE_LEFT;
    case ID_TEXT_CENTER_JUSTIFY:
        return CPapersetView::TEXT_STYLE_CENTER;
    case ID_TEXT_RIGHT_JUSTIFY:
        return CPapersetView::TEXT_STYLE_RIGHT;
    case ID_TEXT_DROP_SHADOW:
        return CPapersetView::TEXT_STYLE_DROP_SHADOW;
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text style

void CPapersetView::ApplyTextStyle(int code, int value, const CString& text)
{
    TextStyleRequest request{code, 0, CString()};
    if (code == TEXT_STYLE_FACE)
        request.text = text;
    else if (code == TEXT_STYLE_COLOR)
        request.value = value;
    else if (code == TEXT_STYLE_SIZE)
    {
        // A size that is no positive number would give the texts no font at all.
        char* end = nullptr;
        unsigned long points = std::strtoul(text, &end, 10);
        if (end == (const char*)text || points == 0 || points > 0x7FFF)
        {
            ::MessageBeep(0);
            return;
        }
        request.text = text;
        request.value = int(points);
    }
    CPoint scroll = GetScrollPosition();
    CRect before = m_selection.GetInvalidRect(scroll.x, scroll.y);
    m_undoCopy.Assign(m_selection);
    m_undoCopy.m_label = "Change";
    m_undoCopy.m_action = 6;
    DrawSelectionTrackers(FALSE);
    if (code == TEXT_STYLE_FACE)
        m_fontFace = request.text;
    else if (code == TEXT_STYLE_SIZE)
        m_fontSize = request.value;
    m_selection.ForEachSelected(ApplyTextStyleToObject, &request);
    if (CDrawable* page = GetCurrentPage())
        page->UpdateOutput();
    m_selection.ForEachSelected(SyncTrackerCallback, nullptr);
    // A text set smaller leaves its old area to be cleared as well.
    CRect after = m_selection.GetInvalidRect(scroll.x, scroll.y);
    RedrawRect(TRUE, Unite(before, after));
    DrawSelectionTrackers(TRUE);
    SetModified();
}

void CPapersetView::OnTextStyle(UINT id)
{
    if (int code = TextStyleCodeOf(id))
        ApplyTextStyle(code, 0);
}

void CPapersetView::OnUpdateTextStyle(CCmdUI* pCmdUI)
{
    int code = TextStyleCodeOf(pCmdUI->m_nID);
    BOOL enable = SelectionHoldsText(m_selection);
    int check = 0;
    CText* text = SingleSelectedText(m_selection);
    // A headline's shape decides its lines: no underline and no justification.
    BOOL headlineRule = code == TEXT_STYLE_UNDERLINE || code == TEXT_STYLE_LEFT || code == TEXT_STYLE_RIGHT ||
                        code == TEXT_STYLE_CENTER;
    if (text && headlineRule && text->IsKindOf(RUNTIME_CLASS(CHeadline)))
    {
        pCmdUI->SetCheck(0);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (text)
    {
        switch (code)
        {
        case TEXT_STYLE_BOLD:
            check = text->m_font.lfWeight == 700;
            break;
        case TEXT_STYLE_ITALIC:
            check = text->m_font.lfItalic != 0;
            break;
        case TEXT_STYLE_UNDERLINE:
            check = text->m_font.lfUnderline != 0;
            break;
        case TEXT_STYLE_DROP_SHADOW:
            check = text->GetShadow().m_on != 0;
            break;
        case TEXT_STYLE_LEFT:
            check = text->m_hAlign == TEXT_HALIGN_LEFT;
            break;
        case TEXT_STYLE_RIGHT:
            check = text->m_hAlign == TEXT_HALIGN_RIGHT;
            break;
        case TEXT_STYLE_CENTER:
            check = text->m_hAlign == TEXT_HALIGN_CENTER;
            break;
        default:
            break;
        }
    }
    pCmdUI->SetCheck(check);
    pCmdUI->Enable(enable);
}

void CPapersetView::OnFontBoxChange()
{
    CString face;
    if (GetComboSelectionText(FindFrameControl(IDC_FONT_BOX, "ComboBox"), face))
        ApplyTextStyle(TEXT_STYLE_FACE, 0, face);
}

void CPapersetView::OnSizeBoxChange()
{
    CString size;
    if (GetComboSelectionText(FindFrameControl(IDC_SIZE_BOX, "ComboBox"), size))
        ApplyTextStyle(TEXT_STYLE_SIZE, 0, size);
}

void CPapersetView::ShowTextStyleOnBar(CText* text)
{
    if (!text)
        return;
    if (HWND face = FindFrameControl(IDC_FONT_BOX, "ComboBox"))
        ::SendMessageA(face, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text->m_font.lfFaceName));
    if (HWND size = FindFrameControl(IDC_SIZE_BOX, "ComboBox"))
    {
        CString points;
        points.Format("%d", int(text->GetPointSize()));
        ::SendMessageA(size, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>((const char*)points));
    }
}

void CPapersetView::OnFormatFont()
{
    CText* shown = nullptr;
    m_selection.ForEachSelected(NoteLastText, &shown);
    if (!shown)
        return;
    LOGFONT initial;
    {
        // A copy whose height is its base size, as the dialog shows sizes.
        std::unique_ptr<CDrawable> copy(shown->Clone());
        CText* text = AsText(copy.get());
        if (!text)
            return;
        text->SetPointSize(text->GetPointSize());
        initial = text->m_font;
    }
    CFontDialog dialog(&initial, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, GetOutputDC(), NULL);
    // The dialog starts from the text's colour and shows its base size, so that OK without a
    // change keeps both. It reads a height as pixels of the device whose fonts it lists (the
    // printer's, once given one): the size is given as the character height of that many points
    // there.
    dialog.m_cf.rgbColors = shown->GetTextColor();
    dialog.m_lf.lfHeight = -LONG(((long long)shown->GetPointSize() * FontDialogPixelsPerInch(dialog.m_cf) + 36) / 72);
    if (dialog.DoModal() != IDOK)
        return;
    ApplyFontDialog(dialog, shown);
}

void CPapersetView::ApplyFontDialog(CFontDialog& dialog, CText* shown)
{
    CPoint scroll = GetScrollPosition();
    CRect before = m_selection.GetInvalidRect(scroll.x, scroll.y);
    DrawSelectionTrackers(FALSE);
    m_selection.ForEachSelected(ApplyFontDialogToObject, &dialog);
    if (CDrawable* page = GetCurrentPage())
        page->UpdateOutput();
    m_selection.ForEachSelected(SyncTrackerCallback, nullptr);
    CRect after = m_selection.GetInvalidRect(scroll.x, scroll.y);
    RedrawRect(TRUE, Unite(before, after));
    DrawSelectionTrackers(TRUE);
    ShowTextStyleOnBar(shown);
    SetModified();
}

void CPapersetView::OnUpdateFormatFont(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectionHoldsText(m_selection));
}

void CPapersetView::ApplyFontColorChoice(COLORREF colour)
{
    g_fontColor = colour;
    ApplyTextStyle(TEXT_STYLE_COLOR, int(g_fontColor));
    // The colour button paints the colour chosen.
    if (HWND button = FindFrameControl(IDC_COLOR_BUTTON, "Button"))
        if (HWND bar = ::GetParent(button))
        {
            ::InvalidateRect(bar, nullptr, FALSE);
            ::UpdateWindow(bar);
        }
    SetFocus();
}

namespace
{

// A click on the sample part of the text bar's colour button colours the selection with the
// colour shown, without the picker.
class CViewSwatchTarget : public ISwatchColorTarget {
public:
    void ApplySwatchColor(COLORREF color) override
    {
        if (g_view && ::IsWindow(g_view->GetSafeHwnd()))
            g_view->ApplyFontColorChoice(color);
    }
};

} // namespace

ISwatchColorTarget* GetViewSwatchTarget()
{
    static CViewSwatchTarget target;
    return &target;
}

COLORREF CPapersetView::GetFontColor()
{
    return g_fontColor;
}

IPickerColorSource* CPapersetView::GetPickerColorSource()
{
    return &g_pickerTable;
}

COLORREF CPapersetView::GetPickerColor(int index)
{
    if (index < 0 || index >= int(sizeof(g_pickerColors) / sizeof(g_pickerColors[0])))
        return RGB(0, 0, 0);
    return g_pickerColors[index];
}

void CPapersetView::SetPickerColor(int index, COLORREF colour)
{
    if (index < 0 || index >= int(sizeof(g_pickerColors) / sizeof(g_pickerColors[0])))
        return;
    g_pickerColors[index] = colour;
}

CColorPicker* CPapersetView::GetColorPicker()
{
    return g_pColorPicker;
}

void CPapersetView::OnFontColor()
{
    // One picker at a time: the open one keeps the mouse until it closes.
    if (g_pColorPicker)
        return;
    CRect button(0, 0, 0, 0);
    if (HWND h = FindFrameControl(IDC_COLOR_BUTTON, "Button"))
        ::GetWindowRect(h, &button);
    else
        GetWindowRect(&button);

    CColorPicker* picker = new CColorPicker;
    picker->SetColorSource(&g_pickerTable);
    picker->Setup(CDoubleRect(4, 7, 17, 17), 1, OnFontColorPicked, &g_fontColor);
    g_pColorPicker = picker;
    g_pPickerView = this;
    LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW));
    if (!picker->CreateEx(WS_EX_TOPMOST | WS_EX_NOPARENTNOTIFY, windowClass, "",
                          WS_POPUP | WS_VISIBLE | WS_DLGFRAME, button.left + PICKER_OFFSET_X, button.bottom - 1,
                          PICKER_WIDTH, PICKER_HEIGHT, GetSafeHwnd(), 0))
    {
        delete picker;
        g_pColorPicker = nullptr;
        g_pPickerView = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// The selection

void CPapersetView::DrawSelectionTrackers(BOOL show)
{
    // The handles are drawn where the model's host says the page is: only once the view is it.
    if (!m_hWnd || GetModelHost() != static_cast<CModelHost*>(this))
        return;
    CClientDC dc(this);
    m_selection.DrawTrackers(&dc, show);
}

void CPapersetView::HideTrackers()
{
    DrawSelectionTrackers(FALSE);
}

void CPapersetView::SelectObject(CDrawable* object, int flags)
{
    if (!object)
        return;
    if (flags & 4)
    {
        // An object listed twice would be changed twice by every command.
        if (!IsSelected(m_selection, object))
            m_selection.AddToSelection(object);
    }
    else
    {
        ClearSelection();
        m_selection.Select(object);
    }
    if (CText* text = AsText(object))
        ShowTextStyleOnBar(text);
    DrawSelectionTrackers(TRUE);
    m_mode = MODE_PICKED;
}

void CPapersetView::ClearSelection()
{
    DrawSelectionTrackers(FALSE);
    m_selection.DeselectAll();
    m_mode = MODE_IDLE;
}

// ---------------------------------------------------------------------------------------------
// The in-place edit and the editing hooks

CInPlaceEdit* CPapersetView::GetInPlaceEdit() const
{
    return static_cast<CInPlaceEdit*>(m_pInPlaceEdit);
}

void CPapersetView::BeginInPlaceEdit(CDrawable* object, int caret)
{
    CText* text = AsText(object);
    if (!text || !m_hWnd)
        return;
    if (m_pInPlaceEdit)
    {
        // What was typed into the previous edit is kept before it goes.
        HideInPlaceEdit();
        delete m_pInPlaceEdit;
        m_pInPlaceEdit = nullptr;
    }
    g_editHost.m_view = this;
    CInPlaceEdit* edit = new CInPlaceEdit(&g_editHost);
    if (!edit->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE, CRect(0, 0, 1, 1), this, IN_PLACE_EDIT_ID))
    {
        delete edit;
        return;
    }
    m_pInPlaceEdit = edit;
    edit->SetWindowText(text->GetText());
    // Showing it places it over the object.
    edit->SetTextObject(text);
    edit->ShowWindow(SW_SHOW);
    edit->SetFocus();
    if (caret != 0)
    {
        edit->SendMessage(EM_SETSEL, WPARAM(caret), LPARAM(caret));
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
        edit->SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
    }
}

void CPapersetView::HideInPlaceEdit()
{
    if (m_pInPlaceEdit && m_pInPlaceEdit->GetSafeHwnd() && m_pInPlaceEdit->IsWindowVisible())
        m_pInPlaceEdit->ShowWindow(SW_HIDE);
}

BOOL CPapersetView::EditObjectContent(CDrawable* object)
{
    if (!object)
        return TRUE;
    if (CClipart* clipart = dynamic_cast<CClipart*>(object))
    {
        CFilename picture(clipart->GetFullPath());
        CFileDialogSpec spec;
        spec.m_open = TRUE;
        spec.m_defaultExtension = picture.GetExtension();
        spec.m_filter = "All Files (*.*)|*.*|Windows Metafile (*.wmf)|*.wmf|Windows Bitmap (*.bmp)|*.bmp|"
                        "GEM Image (*.img)|*.img|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg;*.jff;*.jtf|"
                        "Macintosh PICTURE (*.pct)|*.pct|MacPaint (*.mac)|*.mac|Microsoft Paint (*.msp)|*.msp|"
                        "PCX (*.pcx)|*.pcx|PostScript Raster (*.eps)|*.eps|SUN Raster (*.ras)|*.ras|"
                        "TGA (*.tga)|*.tga|TIF (*.tif)|*.tif||";
        spec.m_title = "Choose Clipart File";
        spec.m_initialFolder = picture.GetFolder();
        CFilename chosen = picture;
        if (PromptForFile(spec, chosen))
        {
            clipart->SetFileName(chosen.GetPath());
            RedrawRect(TRUE, clipart->GetOutputRect().ToRect());
            SetModified();
        }
        return TRUE;
    }
    BeginInPlaceEdit(object, 0);
    if (CWnd* edit = m_pInPlaceEdit)
        if (edit->GetSafeHwnd() && edit->IsWindowVisible())
        {
            edit->SendMessage(EM_SETSEL, 0, LPARAM(edit->GetWindowTextLength()));
            edit->SendMessage(EM_SCROLLCARET, 0, 0);
        }
    return TRUE;
}

void CPapersetView::EditText(CDrawable* object)
{
    EditObjectContent(object);
}

void CPapersetView::EditClipart(CDrawable* object)
{
    EditObjectContent(object);
}

void CPapersetView::EditObjectProperties(CDrawable* object)
{
    if (!object || !m_hWnd)
        return;
    SelectObject(object, 0);
    SendMessage(WM_COMMAND, ID_FORMAT_TEXT_EFFECTS);
    ClearSelection();
}

HBRUSH CPapersetView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    (void)pWnd;
    (void)nCtlColor;
    if (CInPlaceEdit* edit = GetInPlaceEdit())
        if (CText* text = edit->GetTextObject())
            pDC->SetTextColor(text->GetTextColor());
    CPapersetApp* app = GetPapersetApp();
    return (HBRUSH)app->m_lightYellowBrush.GetSafeHandle();
}

// ---------------------------------------------------------------------------------------------
// View toggles

void CPapersetView::OnUpdateViewRulers(CCmdUI* pCmdUI)
{
    // Showing and hiding them is the frame's command; without it the item stays grey.
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        pCmdUI->SetCheck(frame->m_rulersShown ? 1 : 0);
}

void CPapersetView::OnViewGuidelines()
{
    m_guides.m_shown = m_guides.m_shown ? 0 : 1;
    Invalidate(TRUE);
    UpdateWindow();
}

void CPapersetView::OnUpdateViewGuidelines(CCmdUI* pCmdUI)
{
    BOOL any = m_guides.HasAny();
    pCmdUI->SetCheck(any && m_guides.m_shown ? 1 : 0);
    pCmdUI->Enable(any);
}

void CPapersetView::OnViewMargins()
{
    ToggleProfileValue("Preference", "ShowMargin", 0);
    RedrawAll();
}

void CPapersetView::OnUpdateViewMargins(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ReadProfileInt("Preference", "ShowMargin", 0) ? 1 : 0);
}

void CPapersetView::OnViewGrids()
{
    ToggleProfileValue("Preference", "ShowSnapTo", 1);
    RedrawAll();
}

void CPapersetView::OnUpdateViewGrids(CCmdUI* pCmdUI)
{
    BOOL snapping = ReadProfileInt("Preference", "SnapTo", 0) != 0;
    pCmdUI->SetCheck(snapping && ReadProfileInt("Preference", "ShowSnapTo", 1) ? 1 : 0);
    pCmdUI->Enable(snapping);
}

void CPapersetView::OnViewObjectOutlines()
{
    ToggleProfileValue("Preference", "ShowObjectShape", 0);
    RedrawAll();
}

void CPapersetView::OnUpdateViewObjectOutlines(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ReadProfileInt("Preference", "ShowObjectShape", 0) ? 1 : 0);
}

void CPapersetView::OnViewBackground()
{
    ToggleProfileValue("Preference", "ShowBackground", 1);
    RedrawAll();
}

void CPapersetView::OnUpdateViewBackground(CCmdUI* pCmdUI)
{
    CDrawable* page = GetCurrentPage();
    BOOL available = page == nullptr || page->GetAttached() != nullptr;
    pCmdUI->SetCheck(available && ReadProfileInt("Preference", "ShowBackground", 1) ? 1 : 0);
    pCmdUI->Enable(available);
}

void CPapersetView::OnViewShowFieldNames()
{
    ToggleProfileValue("Settings", "ShowFieldNames", 0);
    RedrawAll();
    SetModified();
}

void CPapersetView::OnUpdateViewShowFieldNames(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ReadProfileInt("Settings", "ShowFieldNames", 0) ? 1 : 0);
}

void CPapersetView::OnViewInternalMargins()
{
    ToggleProfileValue("Preference", "ShowInternalMargin", 0);
    RedrawAll();
}

void CPapersetView::OnUpdateViewInternalMargins(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ReadProfileInt("Preference", "ShowInternalMargin", 0) ? 1 : 0);
}

void CPapersetView::OnOrderPaper()
{
    AfxGetApp()->WinHelp(ORDER_PAPER_HELP_CONTEXT, HELP_CONTEXT);
}

void CPapersetView::OnWinIniChange(LPCTSTR lpszSection)
{
    CScrollView::OnWinIniChange(lpszSection);
    ReinitPrinter();
}

void CPapersetView::OnDevModeChange(LPTSTR lpDeviceName)
{
    CScrollView::OnDevModeChange(lpDeviceName);
    ReinitPrinter();
}

// ---------------------------------------------------------------------------------------------
// The side bar's tabs and the navigator bar

void CPapersetView::OnTemplateChanger()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->SwitchBars(6);
    OnViewRefreshScreen();
}

void CPapersetView::OnUpdateTemplateChanger(CCmdUI* pCmdUI)
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    CProject* page = GetCurrentProjectPage();
    pCmdUI->Enable(frame && std::labs(frame->m_sideBarState) != 2 && (!page || page->CanChangeTemplate()));
}

void CPapersetView::OnClipBut()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->SwitchBars(7);
}

void CPapersetView::OnUpdateClipBut(CCmdUI* pCmdUI)
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    pCmdUI->Enable(frame && std::labs(frame->m_sideBarState) != 1);
}

void CPapersetView::OnViewNavigatorBar()
{
    int shown = ReadProfileInt("Preference", "ShowNavigatorBar", 1);
    WriteProfileInt("Preference", "ShowNavigatorBar", !shown);
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->SwitchBars(shown ? 5 : 4);
}

void CPapersetView::OnUpdateViewNavigatorBar(CCmdUI* pCmdUI)
{
    BOOL set = m_pProject && m_pProject->IsKindOf(RUNTIME_CLASS(CPaperProject));
    pCmdUI->Enable(set);
    pCmdUI->SetCheck(set && ReadProfileInt("Preference", "ShowNavigatorBar", 1) != 0);
}
