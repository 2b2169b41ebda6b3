#include "kiln/dialogs/custom_colors_dialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "kiln/color/color_books.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/progress.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/ui_colors.h"

using namespace w32;

namespace
{

const char* const KEYS_CLASS = "ColEdit";
// Five ticks of the system clock between page turns, so that a held button pages at a
// readable pace; a sleep rather than a spin, so the wait costs no processor time.
constexpr long PAGE_PAUSE_MS = 5 * 1000 / 60;

const DialogItem CUSTOM_ITEMS[] = {
    DlgComboBox(CUSTOM_BOOKS, 8, 6, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgLText("", CUSTOM_LIST_TOP_LEFT, 8, 24, 1, 1),
    DlgLText("", CUSTOM_LIST_BOTTOM, 8, 160, 1, 1),
    DlgLText("", CUSTOM_UPPER_TOP_LEFT, 138, 24, 1, 1),
    DlgLText("", CUSTOM_LOWER_TOP_LEFT, 138, 56, 1, 1),
    DlgLText("", CUSTOM_PREVIEW_RIGHT, 180, 24, 1, 1),
    DlgLText("C:", -1, 138, 92, 10, 8),
    DlgRText("0", CUSTOM_CYAN, 150, 92, 16, 8),
    DlgLText("%", -1, 168, 92, 8, 8),
    DlgLText("M:", -1, 138, 102, 10, 8),
    DlgRText("0", CUSTOM_MAGENTA, 150, 102, 16, 8),
    DlgLText("%", -1, 168, 102, 8, 8),
    DlgLText("Y:", -1, 138, 112, 10, 8),
    DlgRText("0", CUSTOM_YELLOW, 150, 112, 16, 8),
    DlgLText("%", -1, 168, 112, 8, 8),
    DlgLText("K:", -1, 138, 122, 10, 8),
    DlgRText("0", CUSTOM_BLACK, 150, 122, 16, 8),
    DlgLText("%", -1, 168, 122, 8, 8),
    DlgLText("Index", -1, 138, 136, 40, 8),
    DlgEditText(CUSTOM_NAME, 138, 146, 104, 12, ES_READONLY | ES_AUTOHSCROLL),
    DlgLText("", CUSTOM_NOTICE, 8, 168, 234, 20),
    DlgDefPushButton("OK", IDOK, 200, 6, 42, 14),
    DlgPushButton("Cancel", IDCANCEL, 200, 24, 42, 14),
    DlgPushButton("About...", CUSTOM_ABOUT, 200, 48, 42, 14),
    DlgControl(KEYS_CLASS, "", CUSTOM_KEYS, WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0),
};
const DialogTemplate CUSTOM_TEMPLATE{"Custom Colors",
                                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                     0,
                                     0,
                                     250,
                                     194,
                                     "Helv",
                                     7,
                                     CUSTOM_ITEMS,
                                     std::size(CUSTOM_ITEMS)};

// The dialog's state while it runs; the dialog is modal, so there is one.
struct CCustomDialog
{
    HWND m_dialog = nullptr;
    bool m_initialising = false;
    CPickerPalette* m_picker = nullptr;
    CColor m_initial;
    std::unique_ptr<CColorBooks> m_books;
    int m_row = 0;
    CIntRect m_list;
    CIntRect m_upper;
    CIntRect m_lower;
};

CCustomDialog* g_custom = nullptr;

void BeginBusy()
{
    if (IBusyCursor* busy = g_busyCursorService.Require())
        busy->BeginBusy();
}

void EndBusy()
{
    if (IBusyCursor* busy = g_busyCursorService.Require())
        busy->EndBusy();
}
WNDPROC g_editProc = nullptr;

int Rows(const CCustomDialog& t)
{
    return std::max(1, t.m_books->GetRows());
}

// The page turns stop at entries / rows - 1, and a book shorter than one page keeps page 0.
int LastPage(const CCustomDialog& t)
{
    return std::max(0, t.m_books->GetEntryCount() / Rows(t) - 1);
}

bool RowHasEntry(const CCustomDialog& t, int row)
{
    long long index = static_cast<long long>(t.m_books->GetColumn()) * Rows(t) + row;
    return row >= 0 && row < Rows(t) && index < t.m_books->GetEntryCount();
}

CIntRect Inner(const CCustomDialog& t)
{
    return CIntRect(t.m_list.left + 4, t.m_list.top + 4, t.m_list.right - 4, t.m_list.bottom - 4);
}

CIntRect RowRect(const CCustomDialog& t, int row)
{
    CIntRect inner = Inner(t);
    int rows = Rows(t);
    int pitch = (inner.Height() - 14 * rows) / rows + 14;
    return CIntRect(inner.left - 3, inner.top + row * pitch, inner.right + 3,
                    inner.top + (row + 1) * pitch + 2);
}

int LabelHeight(HWND dialog)
{
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, "A", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return size.cy + 4;
}

CColor FaceColor()
{
    return CColor(static_cast<int>(GetRValue(g_uiFaceColor)),
                  static_cast<int>(GetGValue(g_uiFaceColor)),
                  static_cast<int>(GetBValue(g_uiFaceColor)), 0);
}

void DrawColorBookRows(CCustomDialog& t)
{
    HWND d = t.m_dialog;
    const CIntRect& list = t.m_list;
    DrawFrameRect(d, CIntRect(list.left - 1, list.top - 1, list.right + 1, list.bottom + 1), 1,
                  false);
    DrawFrameRect(d, list, 1, true);
    FillSharedRect(d, CIntRect(list.left + 1, list.top + 1, list.right - 1, list.bottom - 1),
                   CColor(255, 255, 255, 0));
    if (!t.m_books)
        return;
    CIntRect inner = Inner(t);
    int rows = Rows(t);
    int label = LabelHeight(d);
    int band = std::max(0, (inner.Height() - rows * label) / rows);
    for (int r = 0; r < rows; ++r)
    {
        int top = inner.top + r * (band + label);
        CColor rgb;
        t.m_books->GetEntryColor(&rgb, r, COLOR_MODE_RGB);
        if (RowHasEntry(t, r))
            FillSharedRect(d, CIntRect(inner.left, top, inner.right, top + band), rgb);
        char text[COLOR_BOOK_AFFIX_BYTES * 2 + COLOR_BOOK_NAME_BYTES + 4] = "";
        t.m_books->GetEntryDisplayName(r, text, sizeof text);
        RECT box{inner.left, top + band, inner.right, top + band + label - 1};
        DrawTextInBox(d, box, POINT{inner.left + 5, top + band + 4}, text);
    }
    DrawFrameRect(d, RowRect(t, t.m_row), 1, true);
}

void ShowSelectedColorCmyk(CCustomDialog& t)
{
    CColor cmyk;
    if (t.m_books)
        t.m_books->GetEntryColor(&cmyk, t.m_row, COLOR_MODE_CMYK);
    std::int32_t values[4];
    for (int c = 0; c < 4; ++c)
        values[c] = cmyk.GetChannel(c);
    ColorToUiUnits(COLOR_MODE_CMYK, values);
    const int ids[4] = {CUSTOM_CYAN, CUSTOM_MAGENTA, CUSTOM_YELLOW, CUSTOM_BLACK};
    for (int c = 0; c < 4; ++c)
        SetDialogItemInt(t.m_dialog, ids[c], values[c]);
}

void DrawColorPreviews(CCustomDialog& t)
{
    HWND d = t.m_dialog;
    DrawFrameRect(d, CIntRect(t.m_upper.left - 2, t.m_upper.top - 2, t.m_upper.right + 2,
                              t.m_lower.bottom + 2),
                  1, true);
    CColor selected = FaceColor();
    if (t.m_books && RowHasEntry(t, t.m_row))
        t.m_books->GetEntryColor(&selected, t.m_row, COLOR_MODE_RGB);
    FillSharedRect(d, t.m_upper, selected);
    FillSharedRect(d, t.m_lower, t.m_initial);
    ShowSelectedColorCmyk(t);
}

void ShowSelectedName(CCustomDialog& t)
{
    char name[COLOR_BOOK_NAME_BYTES] = "";
    if (t.m_books)
        t.m_books->GetEntryName(t.m_row, name, sizeof name);
    SetDialogItemTextIfChanged(t.m_dialog, CUSTOM_NAME, name);
}

void RedrawSelection(CCustomDialog& t)
{
    BeginControlDraw(t.m_dialog);
    DrawColorBookRows(t);
    DrawColorPreviews(t);
    EndControlDraw(t.m_dialog);
    ShowSelectedName(t);
}

void SelectRow(CCustomDialog& t, int row)
{
    if (row == t.m_row || !RowHasEntry(t, row))
        return;
    DrawFrameRect(t.m_dialog, RowRect(t, t.m_row), 1, false);
    t.m_row = row;
    RedrawSelection(t);
}

void TurnToPage(CCustomDialog& t, int page)
{
    if (page == t.m_books->GetColumn())
        return;
    t.m_books->SetColumn(page);
    // A partial page may have no entry at the selected row.
    while (t.m_row > 0 && !RowHasEntry(t, t.m_row))
        --t.m_row;
    RedrawSelection(t);
    GdiFlush();
    Sleep(PAGE_PAUSE_MS);
}

void NextColorBookPage(CCustomDialog& t)
{
    TurnToPage(t, std::min(t.m_books->GetColumn() + 1, LastPage(t)));
}

void PreviousColorBookPage(CCustomDialog& t)
{
    TurnToPage(t, std::max(t.m_books->GetColumn() - 1, 0));
}

void MoveSelectionUp(CCustomDialog& t)
{
    if (t.m_row > 0)
    {
        SelectRow(t, t.m_row - 1);
        return;
    }
    if (t.m_books->GetColumn() == 0)
        return;
    t.m_books->SetColumn(t.m_books->GetColumn() - 1);
    t.m_row = Rows(t) - 1;
    RedrawSelection(t);
}

void MoveSelectionDown(CCustomDialog& t)
{
    if (t.m_row < Rows(t) - 1)
    {
        SelectRow(t, t.m_row + 1);
        return;
    }
    if (t.m_books->GetColumn() >= t.m_books->GetEntryCount() / Rows(t) - 1)
        return;
    t.m_books->SetColumn(t.m_books->GetColumn() + 1);
    t.m_row = 0;
    RedrawSelection(t);
}

bool IsLeftButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

void TrackColorBookClick(CCustomDialog& t)
{
    while (IsLeftButtonDown() && t.m_books)
    {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(t.m_dialog, &p);
        CIntPoint point(p.x, p.y);
        if (point.y < t.m_list.top)
            PreviousColorBookPage(t);
        else if (point.y > t.m_list.bottom)
            NextColorBookPage(t);
        else
            for (int r = 0; r < Rows(t); ++r)
            {
                CIntRect rect = RowRect(t, r);
                CIntRect inside(rect.left, rect.top + 2, rect.right, rect.bottom - 2);
                if (r != t.m_row && inside.ContainsPoint(point))
                {
                    SelectRow(t, r);
                    break;
                }
            }
    }
    SetFocus(GetDlgItem(t.m_dialog, CUSTOM_KEYS));
}

// The list's key holder: an edit whose Up and Down move the selected row. It asks the dialog
// manager for the arrows, so that they reach it instead of moving the focus.
LRESULT CALLBACK ColEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool arrow = wParam == VK_UP || wParam == VK_DOWN;
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS;
    if (message == WM_KEYDOWN && arrow)
    {
        if (g_custom && g_custom->m_books)
        {
            if (wParam == VK_UP)
                MoveSelectionUp(*g_custom);
            else
                MoveSelectionDown(*g_custom);
        }
        SetFocus(window);
        return 0;
    }
    if (message == WM_KEYUP && arrow)
        return 0;
    return g_editProc ? CallWindowProcA(g_editProc, window, message, wParam, lParam)
                      : DefWindowProcA(window, message, wParam, lParam);
}

void LayoutCustomColorsDialog(CCustomDialog& t)
{
    HWND d = t.m_dialog;
    RECT anchor = GetDialogItemRect(d, CUSTOM_LIST_TOP_LEFT);
    RECT combo = GetDialogItemRect(d, CUSTOM_BOOKS);
    RECT bottom = GetDialogItemRect(d, CUSTOM_LIST_BOTTOM);
    t.m_list = CIntRect(anchor.left, anchor.top, anchor.left + (combo.right - combo.left),
                        bottom.bottom);
    RECT upper = GetDialogItemRect(d, CUSTOM_UPPER_TOP_LEFT);
    RECT lower = GetDialogItemRect(d, CUSTOM_LOWER_TOP_LEFT);
    RECT right = GetDialogItemRect(d, CUSTOM_PREVIEW_RIGHT);
    t.m_upper = CIntRect(upper.left, upper.top, right.right, lower.top - 1);
    t.m_lower = CIntRect(lower.left, lower.top, right.right, lower.top + t.m_upper.Height());
}

void FillColorBookCombo(CCustomDialog& t)
{
    for (int b = 0; b < t.m_books->GetBookCount(); ++b)
    {
        char title[COLOR_BOOK_TITLE_BYTES] = "";
        t.m_books->ReadBookTitle(b, title, sizeof title);
        AddComboString(t.m_dialog, CUSTOM_BOOKS, title);
    }
    EndComboFill(t.m_dialog, CUSTOM_BOOKS);
}

void ShowNotice(CCustomDialog& t)
{
    SetDlgItemTextA(t.m_dialog, CUSTOM_NOTICE, t.m_books ? t.m_books->GetNotice() : "");
}

void InitCustomColorsDialog(CCustomDialog& t)
{
    BeginBusy();
    t.m_books.reset(new CColorBooks);
    if (t.m_books && t.m_books->IsLoaded() && t.m_books->GetBookCount() > 0)
    {
        FillColorBookCombo(t);
        SetComboSelection(t.m_dialog, CUSTOM_BOOKS, 1);
        t.m_books->SetColumn(0);
        t.m_row = 0;
        ShowNotice(t);
        ShowSelectedName(t);
    }
    else
    {
        t.m_books.reset();
    }
    EndBusy();
    CenterWindowOnScreen(t.m_dialog);
}

void OnBookChosen(CCustomDialog& t)
{
    // The combo helpers count the items from 1.
    int chosen = GetComboSelection(t.m_dialog, CUSTOM_BOOKS) - 1;
    if (chosen < 0 || chosen == t.m_books->GetCurrentBook())
        return;
    BeginBusy();
    t.m_books->SelectBook(chosen);
    EndBusy();
    // A book that could not be read left the loaded one in force.
    SetComboSelection(t.m_dialog, CUSTOM_BOOKS, t.m_books->GetCurrentBook() + 1);
    t.m_books->SetColumn(0);
    t.m_row = 0;
    InvalidateRect(t.m_dialog, nullptr, TRUE);
    RedrawSelection(t);
    ShowNotice(t);
}

// The chosen entry's colour, in CMYK, becomes the Picker's.
void ApplySelectedCustomColor(CCustomDialog& t)
{
    if (!t.m_books || !t.m_picker || !RowHasEntry(t, t.m_row))
        return;
    CColor cmyk;
    t.m_books->GetEntryColor(&cmyk, t.m_row, COLOR_MODE_CMYK);
    t.m_picker->SetColor(COLOR_MODE_CMYK, cmyk);
    t.m_picker->RedrawPlane();
}

void PaintCustomColorsDialog(CCustomDialog& t)
{
    HWND d = t.m_dialog;
    BeginControlDraw(d);
    FillSharedRect(d, CIntRect(t.m_list.left + 1, t.m_list.top + 1, t.m_list.right - 1,
                               t.m_list.bottom - 1),
                   FaceColor());
    DrawColorBookRows(t);
    DrawColorPreviews(t);
    DrawDialogItemFrame(d, CUSTOM_NAME);
    EndControlDraw(d);
}

void EndCustomColorsDialog(CCustomDialog& t)
{
    EndDialog(t.m_dialog, 1);
    t.m_books.reset();
}

void OnCommand(CCustomDialog& t, int id, int code)
{
    switch (id)
    {
    case IDOK:
        FocusWindow(t.m_dialog);
        ApplySelectedCustomColor(t);
        EndCustomColorsDialog(t);
        break;
    case IDCANCEL:
        EndCustomColorsDialog(t);
        break;
    case CUSTOM_ABOUT:
        if (t.m_books)
            MessageBoxA(GetActiveWindow(), t.m_books->GetAboutMessage(), "Process Color Note",
                        MB_OK);
        break;
    case CUSTOM_BOOKS:
        if (code == CBN_CLOSEUP && t.m_books)
            OnBookChosen(t);
        break;
    default:
        break;
    }
}

} // namespace

INT_PTR CALLBACK CustomColorsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CCustomDialog* t = g_custom;
    switch (message)
    {
    case WM_INITDIALOG:
        if (!t)
            return 1;
        t->m_dialog = dialog;
        t->m_initialising = true;
        LayoutCustomColorsDialog(*t);
        InitCustomColorsDialog(*t);
        t->m_initialising = false;
        return 1;
    case WM_COMMAND:
        if (t && t->m_dialog == dialog && !t->m_initialising)
            OnCommand(*t, LOWORD(wParam), HIWORD(wParam));
        return 1;
    case WM_PAINT:
        if (t && t->m_dialog == dialog)
        {
            PAINTSTRUCT ps;
            BeginPaint(dialog, &ps);
            PaintCustomColorsDialog(*t);
            EndPaint(dialog, &ps);
            return 1;
        }
        return 0;
    // A quick second press is a double click; it tracks the same way.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (t && t->m_dialog == dialog && t->m_books)
        {
            CIntPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            if (t->m_list.ContainsPoint(point))
                TrackColorBookClick(*t);
        }
        return 1;
    case WM_MOUSEMOVE:
        return 1;
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}

int ShowCustomColorsDialog(CPickerPalette* picker, const CColor& rgb)
{
    if (g_custom)
        return 0;
    RegisterCustomColorsDialog();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA edit{};
    if (!GetClassInfoA(nullptr, "EDIT", &edit))
        return 0;
    g_editProc = edit.lpfnWndProc;
    WNDCLASSA keys = edit;
    keys.lpfnWndProc = ColEditWndProc;
    keys.hInstance = instance;
    keys.lpszClassName = KEYS_CLASS;
    if (!RegisterClassA(&keys))
        return 0;
    HWND hidden = CreateWindowExA(0, KEYS_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    CCustomDialog state;
    state.m_picker = picker;
    state.m_initial = rgb;
    g_custom = &state;
    int shown = RunColorDialog("CUSTOM_DIALOG", CustomColorsDialogProc);
    g_custom = nullptr;
    if (hidden)
        DestroyWindow(hidden);
    UnregisterClassA(KEYS_CLASS, instance);
    g_editProc = nullptr;
    return shown;
}

void RegisterCustomColorsDialog()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterDialogTemplate(GetModuleHandleA(nullptr), "CUSTOM_DIALOG", &CUSTOM_TEMPLATE);
}

bool GetCustomColorsListRect(CIntRect* rect)
{
    if (!g_custom)
        return false;
    *rect = g_custom->m_list;
    return true;
}

bool GetColorBookRowRect(int row, CIntRect* rect)
{
    if (!g_custom || !g_custom->m_books)
        return false;
    *rect = RowRect(*g_custom, row);
    return true;
}

int GetCustomColorsRow()
{
    return g_custom && g_custom->m_books ? g_custom->m_row : -1;
}

int GetCustomColorsPage()
{
    return g_custom && g_custom->m_books ? g_custom->m_books->GetColumn() : -1;
}

int GetCustomColorsBook()
{
    return g_custom && g_custom->m_books ? g_custom->m_books->GetCurrentBook() : -1;
}
