// The "combobox" class: simple (an edit over a list that always shows), drop-down (an edit and
// a list that drops below) and drop-down list (a selection field and the list) combo boxes,
// sorted and owner-drawn, with the CB_ messages and CBN_ notifications. The list is a
// "ComboLBox"; the drop-down list is a top-most pop-up shown below the field while the combo box
// holds the mouse capture.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

constexpr int EDIT_ID = 1001;
constexpr int LIST_ID = 1000;

struct CCombo
{
    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    HFONT m_font = nullptr;
    int m_fieldHeight = 20;
    int m_droppedHeight = 100;
    int m_droppedWidth = 0;
    int m_committed = -1; // the selection as the program and the user last settled it
    bool m_dropped = false;
    bool m_focused = false;
    bool m_buttonDown = false;
    bool m_trackedIntoList = false;
    bool m_extendedUi = false;
    bool m_settingText = false;
    bool m_ownerFieldHeight = false;
};

CControlStore<CCombo>& Store()
{
    static auto* store = new CControlStore<CCombo>();
    return *store;
}

DWORD KindOf(HWND hwnd)
{
    DWORD kind = StyleOf(hwnd) & 3;
    return kind == 0 ? CBS_SIMPLE : kind;
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT FieldRect(HWND hwnd, CCombo* c)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return RECT{0, 0, client.right, std::min<LONG>(client.bottom, c->m_fieldHeight)};
}

RECT ButtonRect(HWND hwnd, CCombo* c)
{
    RECT f = FieldRect(hwnd, c);
    if (KindOf(hwnd) == CBS_SIMPLE)
        return RECT{f.right, 0, f.right, 0};
    return RECT{f.right - 2 - ButtonWidth(), 2, f.right - 2, f.bottom - 2};
}

void Notify(HWND hwnd, int code)
{
    NotifyParent(hwnd, code);
}

int CurrentSelection(CCombo* c)
{
    return c->m_list ? static_cast<int>(SendMessageA(c->m_list, LB_GETCURSEL, 0, 0)) : -1;
}

std::string ItemText(CCombo* c, int index)
{
    if (!c->m_list || index < 0)
        return std::string();
    LRESULT length = SendMessageA(c->m_list, LB_GETTEXTLEN, index, 0);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(c->m_list, LB_GETTEXT, index, (LPARAM)text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool ListHasStrings(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

// Shows the committed selection in the field: the edit's text, or a repaint of the field.
void ShowSelection(HWND hwnd, CCombo* c)
{
    if (c->m_edit)
    {
        int sel = CurrentSelection(c);
        if (sel >= 0 && ListHasStrings(hwnd))
        {
            c->m_settingText = true;
            SetWindowTextA(c->m_edit, ItemText(c, sel).c_str());
            if ((c = Store().Find(hwnd)))
            {
                c->m_settingText = false;
                if (GetFocus() == c->m_edit)
                    SendMessageA(c->m_edit, EM_SETSEL, 0, -1);
            }
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SetSelectionQuiet(HWND hwnd, CCombo* c, int index)
{
    SendMessageA(c->m_list, LB_SETCURSEL, index, 0);
    c->m_committed = CurrentSelection(c);
    ShowSelection(hwnd, c);
}

// The user moved the selection (keys, or a click in the list): show it and tell the parent.
void UserChoose(HWND hwnd, CCombo* c, int index)
{
    int count = static_cast<int>(SendMessageA(c->m_list, LB_GETCOUNT, 0, 0));
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index == c->m_committed && index == CurrentSelection(c))
        return;
    SetSelectionQuiet(hwnd, c, index);
    Notify(hwnd, CBN_SELCHANGE);
}

RECT DroppedRectOnScreen(HWND hwnd, CCombo* c)
{
    RECT window;
    GetWindowRect(hwnd, &window);
    int count = static_cast<int>(SendMessageA(c->m_list, LB_GETCOUNT, 0, 0));
    int itemHeight = static_cast<int>(SendMessageA(c->m_list, LB_GETITEMHEIGHT, 0, 0));
    int wanted = std::max(1, count) * std::max(1, itemHeight) + 2;
    int height = std::min(c->m_droppedHeight, wanted);
    height = std::max(height, itemHeight + 2);
    int width = std::max<int>(window.right - window.left, c->m_droppedWidth);
    int top = window.top + c->m_fieldHeight;
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    if (top + height > screenH && window.top - height >= 0)
        top = window.top - height;
    return RECT{window.left, top, window.left + width, top + height};
}

void Drop(HWND hwnd, CCombo* c)
{
    if (c->m_dropped || KindOf(hwnd) == CBS_SIMPLE || !c->m_list)
        return;
    Notify(hwnd, CBN_DROPDOWN);
    if (!(c = Store().Find(hwnd)))
        return;
    RECT r = DroppedRectOnScreen(hwnd, c);
    c->m_dropped = true;
    c->m_trackedIntoList = false;
    SendMessageA(c->m_list, LB_SETCURSEL, c->m_committed, 0);
    SetWindowPos(c->m_list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    int sel = CurrentSelection(c);
    if (sel >= 0)
        SendMessageA(c->m_list, LB_SETTOPINDEX, sel, 0);
    UpdateWindow(c->m_list);
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void CloseUp(HWND hwnd, CCombo* c, bool accept)
{
    if (!c->m_dropped)
        return;
    c->m_dropped = false;
    c->m_buttonDown = false;
    ShowWindow(c->m_list, SW_HIDE);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    int highlighted = CurrentSelection(c);
    bool changed = accept && highlighted >= 0 && highlighted != c->m_committed;
    if (!accept)
        SendMessageA(c->m_list, LB_SETCURSEL, c->m_committed, 0);
    else
        c->m_committed = highlighted;
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!(c = Store().Find(hwnd)))
        return;
    Notify(hwnd, CBN_CLOSEUP);
    if (!(c = Store().Find(hwnd)))
        return;
    if (changed)
    {
        ShowSelection(hwnd, c);
        Notify(hwnd, CBN_SELCHANGE);
    }
}

void Layout(HWND hwnd, CCombo* c)
{
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD kind = KindOf(hwnd);
    if (c->m_edit)
    {
        int right = kind == CBS_SIMPLE ? client.right - 3 : client.right - 4 - ButtonWidth();
        SetWindowPos(c->m_edit, nullptr, 3, 3, std::max(1, right - 3),
                     std::max(1, c->m_fieldHeight - 6), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (kind == CBS_SIMPLE && c->m_list)
        SetWindowPos(c->m_list, nullptr, 0, c->m_fieldHeight, client.right,
                     std::max<int>(1, client.bottom - c->m_fieldHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void MeasureFieldFromFont(HWND hwnd, CCombo* c)
{
    int itemHeight = FontLineHeight(c->m_font);
    if (!c->m_ownerFieldHeight)
        c->m_fieldHeight = itemHeight + 6;
    DWORD style = StyleOf(hwnd);
    if (!(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && c->m_list)
        SendMessageA(c->m_list, LB_SETITEMHEIGHT, 0, itemHeight);
}

void ResizeToField(HWND hwnd, CCombo* c)
{
    if (KindOf(hwnd) == CBS_SIMPLE)
        return;
    RECT window;
    GetWindowRect(hwnd, &window);
    RECT client;
    GetClientRect(hwnd, &client);
    int frame = (window.bottom - window.top) - client.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, c->m_fieldHeight + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OwnerMeasure(HWND hwnd, CCombo* c)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
        return;
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    int fontHeight = FontLineHeight(c->m_font);
    MEASUREITEMSTRUCT field{ODT_COMBOBOX,
                            static_cast<UINT>(GetWindowLongA(hwnd, GWL_ID)),
                            static_cast<UINT>(-1),
                            static_cast<UINT>(client.right),
                            static_cast<UINT>(fontHeight),
                            0};
    SendMessageA(parent, WM_MEASUREITEM, field.CtlID, (LPARAM)&field);
    if (!(c = Store().Find(hwnd)))
        return;
    c->m_fieldHeight = static_cast<int>(field.itemHeight) + 6;
    c->m_ownerFieldHeight = true;
    if (style & CBS_OWNERDRAWFIXED)
    {
        MEASUREITEMSTRUCT item{ODT_COMBOBOX,
                               field.CtlID,
                               0,
                               static_cast<UINT>(client.right),
                               static_cast<UINT>(fontHeight),
                               0};
        SendMessageA(parent, WM_MEASUREITEM, item.CtlID, (LPARAM)&item);
        if ((c = Store().Find(hwnd)) && c->m_list)
            SendMessageA(c->m_list, LB_SETITEMHEIGHT, 0, std::max<UINT>(1, item.itemHeight));
    }
}

bool Create(HWND hwnd, CCombo* c, const CREATESTRUCTA* cs)
{
    DWORD style = static_cast<DWORD>(cs->style);
    DWORD kind = KindOf(hwnd);
    HINSTANCE instance = cs->hInstance;
    c->m_fieldHeight = FontLineHeight(nullptr) + 6;
    c->m_droppedHeight = std::max(cs->cy - c->m_fieldHeight, c->m_fieldHeight);
    DWORD listStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_DISABLENOSCROLL)
        listStyle |= LBS_DISABLENOSCROLL;
    if (kind == CBS_SIMPLE)
        c->m_list =
            CreateWindowExA(0, "ComboLBox", "", listStyle | WS_CHILD | WS_VISIBLE, 0,
                            c->m_fieldHeight, cs->cx, std::max(1, cs->cy - c->m_fieldHeight), hwnd,
                            (HMENU)(INT_PTR)LIST_ID, instance, nullptr);
    else
        c->m_list =
            CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ComboLBox", "", listStyle | WS_POPUP,
                            0, 0, cs->cx, c->m_droppedHeight, hwnd, nullptr, instance, nullptr);
    if (!c->m_list)
        return false;
    ListBoxAttachCombo(c->m_list, hwnd);
    if (kind != CBS_DROPDOWNLIST)
    {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
        if (style & CBS_AUTOHSCROLL)
            editStyle |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        c->m_edit = CreateWindowExA(0, "edit", cs->lpszName ? cs->lpszName : "", editStyle, 3, 3,
                                    10, 10, hwnd, (HMENU)(INT_PTR)EDIT_ID, instance, nullptr);
        if (!c->m_edit)
            return false;
    }
    OwnerMeasure(hwnd, c);
    return true;
}

void PaintField(HWND hwnd, CCombo* c, HDC dc)
{
    RECT field = FieldRect(hwnd, c);
    DWORD kind = KindOf(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HBRUSH back = ControlColorBrush(hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(dc, &field, back);
    RECT edge = field;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    if (kind != CBS_SIMPLE)
    {
        RECT b = ButtonRect(hwnd, c);
        DrawButtonFace(dc, b, c->m_buttonDown);
        int cx = (b.left + b.right) / 2 + (c->m_buttonDown ? 1 : 0);
        int cy = (b.top + b.bottom) / 2 + (c->m_buttonDown ? 1 : 0);
        HBRUSH arrow = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        for (int i = 0; i < 4; ++i)
        {
            RECT row{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
            FillRect(dc, &row, arrow);
        }
    }
    if (kind != CBS_DROPDOWNLIST)
        return;
    RECT inner{3, 3, ButtonRect(hwnd, c).left - 1, field.bottom - 3};
    int sel = CurrentSelection(c);
    bool highlight = c->m_focused && !c->m_dropped;
    DWORD style = StyleOf(hwnd);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetWindowLongA(hwnd, GWL_ID));
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                        (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = inner;
        dis.itemData =
            sel >= 0 ? static_cast<ULONG_PTR>(SendMessageA(c->m_list, LB_GETITEMDATA, sel, 0)) : 0;
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    HGDIOBJ oldFont = SelectControlFont(hwnd, dc, c->m_font);
    SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = GetTextColor(dc);
    if (highlight)
    {
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    else if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (sel >= 0)
    {
        RECT text = inner;
        text.left += 2;
        DrawTextA(dc, ItemText(c, sel).c_str(), -1, &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SetTextColor(dc, oldText);
    if (highlight)
        DrawFocusRect(dc, &inner);
    SelectObject(dc, oldFont);
}

bool InList(CCombo* c, POINT screen, POINT* listClient)
{
    RECT r;
    GetWindowRect(c->m_list, &r);
    if (!PtInRect(&r, screen))
        return false;
    *listClient = screen;
    ScreenToClient(c->m_list, listClient);
    return true;
}

void HighlightAt(CCombo* c, POINT listClient)
{
    LRESULT hit =
        SendMessageA(c->m_list, LB_ITEMFROMPOINT, 0, MAKELPARAM(listClient.x, listClient.y));
    if (HIWORD(hit) == 0)
        SendMessageA(c->m_list, LB_SETCURSEL, LOWORD(hit), 0);
}

bool FocusWithin(HWND hwnd, CCombo* c, HWND focus)
{
    return focus && (focus == hwnd || focus == c->m_edit || focus == c->m_list);
}

bool HandleKey(HWND hwnd, CCombo* c, UINT vk, bool alt)
{
    DWORD kind = KindOf(hwnd);
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP)))
    {
        if (kind == CBS_SIMPLE)
            return true;
        if (c->m_dropped)
            CloseUp(hwnd, c, true);
        else
            Drop(hwnd, c);
        return true;
    }
    if (c->m_dropped && (vk == VK_RETURN || vk == VK_ESCAPE))
    {
        CloseUp(hwnd, c, vk == VK_RETURN);
        return true;
    }
    int count = static_cast<int>(SendMessageA(c->m_list, LB_GETCOUNT, 0, 0));
    int cur = CurrentSelection(c);
    int page = 8;
    int target;
    switch (vk)
    {
    case VK_UP:
        target = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
        if (c->m_extendedUi && !c->m_dropped && kind != CBS_SIMPLE)
        {
            Drop(hwnd, c);
            return true;
        }
        target = cur < 0 ? 0 : cur + 1;
        break;
    case VK_PRIOR:
        target = cur - page;
        break;
    case VK_NEXT:
        target = cur + page;
        break;
    case VK_HOME:
        if (kind != CBS_DROPDOWNLIST)
            return false;
        target = 0;
        break;
    case VK_END:
        if (kind != CBS_DROPDOWNLIST)
            return false;
        target = count - 1;
        break;
    default:
        return false;
    }
    if (count > 0)
    {
        UserChoose(hwnd, c, target);
        if ((c = Store().Find(hwnd)) && c->m_dropped)
            SendMessageA(c->m_list, LB_SETCURSEL, c->m_committed, 0);
    }
    return true;
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        Store().Make(hwnd);
        // The scroll-bar styles are the list's (it always has its bar); on the combo itself
        // they would frame a scroll bar beside the field.
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        if (style & (WS_VSCROLL | WS_HSCROLL))
            SetWindowLongA(hwnd, GWL_STYLE, style & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
    }
    CCombo* c = Store().Find(hwnd);
    if (!c)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    DWORD kind = KindOf(hwnd);
    switch (message)
    {
    case WM_CREATE:
        if (!Create(hwnd, c, reinterpret_cast<const CREATESTRUCTA*>(lParam)))
            return -1;
        if ((c = Store().Find(hwnd)))
        {
            ResizeToField(hwnd, c);
            Layout(hwnd, c);
        }
        return 0;
    case WM_DESTROY:
        if (c->m_list && KindOf(hwnd) != CBS_SIMPLE && IsWindow(c->m_list))
            DestroyWindow(c->m_list);
        if ((c = Store().Find(hwnd)))
            c->m_list = nullptr;
        return 0;
    case WM_NCDESTROY:
        Store().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
    {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (c->m_dropped && m && m->message == WM_KEYDOWN &&
            (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
        {
            PaintField(hwnd, c, dc);
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_SIZE:
        Layout(hwnd, c);
        return 0;
    case WM_SETFONT:
        c->m_font = (HFONT)wParam;
        if (c->m_edit)
            SendMessageA(c->m_edit, WM_SETFONT, wParam, lParam);
        if (c->m_list)
            SendMessageA(c->m_list, WM_SETFONT, wParam, lParam);
        MeasureFieldFromFont(hwnd, c);
        ResizeToField(hwnd, c);
        Layout(hwnd, c);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)c->m_font;
    case WM_ENABLE:
        if (c->m_edit)
            EnableWindow(c->m_edit, wParam != 0);
        if (c->m_list)
            EnableWindow(c->m_list, wParam != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        if (c->m_edit)
        {
            c->m_settingText = true;
            SetWindowTextA(c->m_edit, reinterpret_cast<const char*>(lParam));
            if ((c = Store().Find(hwnd)))
                c->m_settingText = false;
            return TRUE;
        }
        else
        {
            int found = static_cast<int>(
                SendMessageA(c->m_list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
            if (found < 0)
                return CB_ERR;
            SetSelectionQuiet(hwnd, c, found);
            return TRUE;
        }
    case WM_GETTEXT:
    {
        char* buffer = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        if (c->m_edit)
            return GetWindowTextA(c->m_edit, buffer, size);
        std::string text = ListHasStrings(hwnd) ? ItemText(c, CurrentSelection(c)) : "";
        size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        while (n > 0 && n < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[n])))
            --n;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        if (c->m_edit)
            return GetWindowTextLengthA(c->m_edit);
        return ListHasStrings(hwnd) ? static_cast<LRESULT>(ItemText(c, CurrentSelection(c)).size())
                                    : 0;
    case WM_SETFOCUS:
        if (c->m_edit)
        {
            SetFocus(c->m_edit);
            return 0;
        }
        if (!c->m_focused)
        {
            c->m_focused = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            DialogNoteFocus(hwnd);
            Notify(hwnd, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        if (!FocusWithin(hwnd, c, (HWND)wParam))
        {
            CloseUp(hwnd, c, false);
            if (!(c = Store().Find(hwnd)))
                return 0;
            if (c->m_focused)
            {
                c->m_focused = false;
                InvalidateRect(hwnd, nullptr, FALSE);
                Notify(hwnd, CBN_KILLFOCUS);
            }
        }
        return 0;
    case WM_COMMAND:
    {
        HWND from = (HWND)lParam;
        int code = HIWORD(wParam);
        if (from && from == c->m_edit)
        {
            switch (code)
            {
            case EN_SETFOCUS:
                if (!c->m_focused)
                {
                    c->m_focused = true;
                    DialogNoteFocus(hwnd);
                    Notify(hwnd, CBN_SETFOCUS);
                }
                break;
            case EN_KILLFOCUS:
                if (!FocusWithin(hwnd, c, GetFocus()))
                {
                    CloseUp(hwnd, c, false);
                    if ((c = Store().Find(hwnd)) && c->m_focused)
                    {
                        c->m_focused = false;
                        Notify(hwnd, CBN_KILLFOCUS);
                    }
                }
                break;
            case EN_UPDATE:
                if (!c->m_settingText)
                    Notify(hwnd, CBN_EDITUPDATE);
                break;
            case EN_CHANGE:
                if (!c->m_settingText)
                    Notify(hwnd, CBN_EDITCHANGE);
                break;
            default:
                break;
            }
            return 0;
        }
        if (from && from == c->m_list)
        {
            if (code == LBN_SELCHANGE && kind == CBS_SIMPLE)
            {
                c->m_committed = CurrentSelection(c);
                ShowSelection(hwnd, c);
                Notify(hwnd, CBN_SELCHANGE);
            }
            else if (code == LBN_DBLCLK)
                Notify(hwnd, CBN_DBLCLK);
            return 0;
        }
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        if (HWND parent = GetParent(hwnd))
            return SendMessageA(parent, message, wParam, (LPARAM)hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        HandleKey(hwnd, c, static_cast<UINT>(wParam), false);
        return 0;
    case WM_SYSKEYDOWN:
        if (HandleKey(hwnd, c, static_cast<UINT>(wParam), true))
            return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (kind == CBS_DROPDOWNLIST && wParam >= 0x20 && ListHasStrings(hwnd))
        {
            char text[2] = {static_cast<char>(wParam), 0};
            int found = static_cast<int>(
                SendMessageA(c->m_list, LB_FINDSTRING, c->m_committed, (LPARAM)text));
            if (found >= 0)
            {
                UserChoose(hwnd, c, found);
                if ((c = Store().Find(hwnd)) && c->m_dropped)
                    SendMessageA(c->m_list, LB_SETCURSEL, c->m_committed, 0);
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        if (c->m_dropped)
        {
            POINT inList;
            if (InList(c, screen, &inList))
            {
                c->m_trackedIntoList = true;
                HighlightAt(c, inList);
                return 0;
            }
            CloseUp(hwnd, c, false);
            return 0;
        }
        if (kind == CBS_SIMPLE)
            return 0;
        RECT field = FieldRect(hwnd, c);
        RECT button = ButtonRect(hwnd, c);
        bool onButton = PtInRect(&button, p) != FALSE;
        if (kind == CBS_DROPDOWN && !onButton)
            return 0;
        if (!PtInRect(&field, p))
            return 0;
        if (GetFocus() != hwnd && !FocusWithin(hwnd, c, GetFocus()))
            SetFocus(hwnd);
        if (!(c = Store().Find(hwnd)))
            return 0;
        c->m_buttonDown = true;
        Drop(hwnd, c);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (c->m_dropped && (wParam & MK_LBUTTON))
        {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &screen);
            POINT inList;
            if (InList(c, screen, &inList))
            {
                c->m_trackedIntoList = true;
                HighlightAt(c, inList);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    {
        if (c->m_buttonDown)
        {
            c->m_buttonDown = false;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        if (!c->m_dropped)
            return 0;
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &screen);
        POINT inList;
        if (InList(c, screen, &inList))
        {
            LRESULT hit =
                SendMessageA(c->m_list, LB_ITEMFROMPOINT, 0, MAKELPARAM(inList.x, inList.y));
            if (HIWORD(hit) == 0)
            {
                SendMessageA(c->m_list, LB_SETCURSEL, LOWORD(hit), 0);
                CloseUp(hwnd, c, true);
            }
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (c->m_dropped && (HWND)lParam != hwnd)
            CloseUp(hwnd, c, false);
        return 0;
    case WM_CANCELMODE:
    case WM_MOVE:
        CloseUp(hwnd, c, false);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case CB_ADDSTRING:
    {
        LRESULT r = SendMessageA(c->m_list, LB_ADDSTRING, 0, lParam);
        if ((c = Store().Find(hwnd)))
            c->m_committed = CurrentSelection(c);
        return r;
    }
    case CB_INSERTSTRING:
    {
        LRESULT r = SendMessageA(c->m_list, LB_INSERTSTRING, wParam, lParam);
        if ((c = Store().Find(hwnd)))
            c->m_committed = CurrentSelection(c);
        return r;
    }
    case CB_DELETESTRING:
    {
        LRESULT r = SendMessageA(c->m_list, LB_DELETESTRING, wParam, 0);
        if ((c = Store().Find(hwnd)))
        {
            c->m_committed = CurrentSelection(c);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return r;
    }
    case CB_RESETCONTENT:
        SendMessageA(c->m_list, LB_RESETCONTENT, 0, 0);
        if ((c = Store().Find(hwnd)))
        {
            c->m_committed = -1;
            if (c->m_edit)
            {
                c->m_settingText = true;
                SetWindowTextA(c->m_edit, "");
                if ((c = Store().Find(hwnd)))
                    c->m_settingText = false;
            }
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return CB_OKAY;
    case CB_GETCOUNT:
        return SendMessageA(c->m_list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return c->m_committed >= 0 ? c->m_committed : CB_ERR;
    case CB_SETCURSEL:
    {
        int index = static_cast<int>(wParam);
        int count = static_cast<int>(SendMessageA(c->m_list, LB_GETCOUNT, 0, 0));
        if (index < 0 || index >= count)
        {
            SetSelectionQuiet(hwnd, c, -1);
            if (c->m_edit && (c = Store().Find(hwnd)))
            {
                c->m_settingText = true;
                SetWindowTextA(c->m_edit, "");
                if ((c = Store().Find(hwnd)))
                    c->m_settingText = false;
            }
            return CB_ERR;
        }
        SetSelectionQuiet(hwnd, c, index);
        return index;
    }
    case CB_GETLBTEXT:
        return SendMessageA(c->m_list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return SendMessageA(c->m_list, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING:
        return SendMessageA(c->m_list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return SendMessageA(c->m_list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING:
    {
        int found = static_cast<int>(SendMessageA(c->m_list, LB_FINDSTRING, wParam, lParam));
        if (found < 0)
            return CB_ERR;
        SetSelectionQuiet(hwnd, c, found);
        return found;
    }
    case CB_GETITEMDATA:
        return SendMessageA(c->m_list, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return SendMessageA(c->m_list, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop(hwnd, c);
        else
            CloseUp(hwnd, c, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->m_dropped;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam)
        {
            RECT* out = reinterpret_cast<RECT*>(lParam);
            if (kind == CBS_SIMPLE)
                GetWindowRect(hwnd, out);
            else
            {
                RECT list = DroppedRectOnScreen(hwnd, c);
                RECT window;
                GetWindowRect(hwnd, &window);
                *out = RECT{window.left, window.top, list.right,
                            window.top + c->m_fieldHeight + c->m_droppedHeight};
            }
        }
        return TRUE;
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1)
        {
            c->m_fieldHeight = std::max(1, static_cast<int>(lParam)) + 6;
            c->m_ownerFieldHeight = true;
            ResizeToField(hwnd, c);
            Layout(hwnd, c);
            InvalidateRect(hwnd, nullptr, TRUE);
            return CB_OKAY;
        }
        return SendMessageA(c->m_list, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1)
            return c->m_fieldHeight - 6;
        return SendMessageA(c->m_list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_LIMITTEXT:
        if (c->m_edit)
            SendMessageA(c->m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!c->m_edit)
            return CB_ERR;
        return SendMessageA(c->m_edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!c->m_edit)
            return CB_ERR;
        SendMessageA(c->m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case CB_SETEXTENDEDUI:
        c->m_extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c->m_extendedUi;
    case CB_GETTOPINDEX:
        return SendMessageA(c->m_list, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return SendMessageA(c->m_list, LB_SETTOPINDEX, wParam, 0);
    case CB_GETDROPPEDWIDTH:
    {
        RECT window;
        GetWindowRect(hwnd, &window);
        return std::max<LRESULT>(c->m_droppedWidth, window.right - window.left);
    }
    case CB_SETDROPPEDWIDTH:
        c->m_droppedWidth = static_cast<int>(wParam);
        return c->m_droppedWidth;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

// The keys an edit inside a combo box hands to the combo box: the list keys.
bool ComboWantsEditKey(HWND edit, UINT vk, bool alt)
{
    HWND combo = GetParent(edit);
    CCombo* c = combo ? Store().Find(combo) : nullptr;
    if (!c || c->m_edit != edit)
        return false;
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_F4 || vk == VK_PRIOR || vk == VK_NEXT ||
        (c->m_dropped && (vk == VK_RETURN || vk == VK_ESCAPE)))
    {
        HandleKey(combo, c, vk, alt);
        return true;
    }
    return false;
}

LRESULT ComboEditDlgCode(HWND edit, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    CCombo* c = combo ? Store().Find(combo) : nullptr;
    if (!c || c->m_edit != edit)
        return 0;
    return SendMessageA(combo, WM_GETDLGCODE, wParam, lParam) & DLGC_WANTMESSAGE;
}

void RegisterComboBoxClass()
{
    RegisterControlClass("ComboBox", ComboProc, IDC_ARROW);
}

} // namespace w32
