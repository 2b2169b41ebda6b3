// The "listbox" class, and "ComboLBox", the same list serving as a combo box's list part:
// single, multiple and extended selection, sorted lists, owner-drawn fixed and variable items,
// keyboard and mouse selection, a vertical scroll bar, and the LB_ messages and LBN_
// notifications.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

struct CItem
{
    std::string m_text;
    ULONG_PTR m_data = 0;
    int m_height = 0;
    bool m_selected = false;
};

struct CListBox
{
    std::vector<CItem> m_items;
    int m_cur = -1; // the selection of a single-selection list, the caret of the others
    int m_anchor = -1;
    int m_top = 0;
    int m_itemHeight = 16;
    HFONT m_font = nullptr;
    bool m_focused = false;
    bool m_tracking = false;
    HWND m_combo = nullptr;
    int m_horizontalExtent = 0;
    bool m_scrollBar = false; // made with WS_VSCROLL; the bar hides itself when not needed
    bool m_inCombo = false;
};

CControlStore<CListBox>& Store()
{
    static auto* store = new CControlStore<CListBox>();
    return *store;
}

bool IsOwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool HasStrings(DWORD style)
{
    return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS);
}

bool IsMultiple(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int Count(CListBox* l)
{
    return static_cast<int>(l->m_items.size());
}

bool Valid(CListBox* l, int i)
{
    return i >= 0 && i < Count(l);
}

// Owner-draw messages go to the owner of the list, or of the combo box the list belongs to.
HWND OwnerOf(HWND hwnd, CListBox* l)
{
    return l->m_combo ? GetParent(l->m_combo) : GetParent(hwnd);
}

UINT OwnerType(CListBox* l)
{
    return l->m_combo ? ODT_COMBOBOX : ODT_LISTBOX;
}

UINT OwnerId(HWND hwnd, CListBox* l)
{
    return static_cast<UINT>(GetWindowLongA(l->m_combo ? l->m_combo : hwnd, GWL_ID));
}

void Notify(HWND hwnd, int code)
{
    DWORD style = StyleOf(hwnd);
    bool always = code == LBN_ERRSPACE || code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
    if (always || (style & LBS_NOTIFY))
        NotifyParent(hwnd, code);
}

int ItemHeight(CListBox* l, int i, DWORD style)
{
    if ((style & LBS_OWNERDRAWVARIABLE) && Valid(l, i))
        return std::max(1, l->m_items[static_cast<size_t>(i)].m_height);
    return std::max(1, l->m_itemHeight);
}

RECT ItemRect(HWND hwnd, CListBox* l, int i)
{
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    int y = 0;
    if (i >= l->m_top)
        for (int k = l->m_top; k < i; ++k)
            y += ItemHeight(l, k, style);
    else
        for (int k = i; k < l->m_top; ++k)
            y -= ItemHeight(l, k, style);
    return RECT{0, y, client.right, y + ItemHeight(l, i, style)};
}

int VisibleCount(HWND hwnd, CListBox* l)
{
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    int y = 0, n = 0;
    for (int k = l->m_top; k < Count(l); ++k)
    {
        y += ItemHeight(l, k, style);
        if (y > client.bottom)
            break;
        ++n;
    }
    if (!(style & LBS_OWNERDRAWVARIABLE))
        return std::max(1, static_cast<int>(client.bottom / std::max(1, l->m_itemHeight)));
    return std::max(1, n);
}

void UpdateScrollBar(HWND hwnd, CListBox* l)
{
    DWORD style = StyleOf(hwnd);
    if (!l->m_scrollBar)
        return;
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, Count(l) - 1),
                  static_cast<UINT>(VisibleCount(hwnd, l)),
                  l->m_top,
                  0};
    if (style & LBS_DISABLENOSCROLL)
        si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void SetTop(HWND hwnd, CListBox* l, int top)
{
    int maxTop = std::max(0, Count(l) - VisibleCount(hwnd, l));
    top = std::clamp(top, 0, maxTop);
    if (top == l->m_top)
        return;
    l->m_top = top;
    UpdateScrollBar(hwnd, l);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, CListBox* l, int i)
{
    if (!Valid(l, i))
        return;
    if (i < l->m_top)
        SetTop(hwnd, l, i);
    else
    {
        int visible = VisibleCount(hwnd, l);
        if (i >= l->m_top + visible)
            SetTop(hwnd, l, i - visible + 1);
    }
}

void Redraw(HWND hwnd)
{
    if (!(StyleOf(hwnd) & LBS_NOREDRAW))
        InvalidateRect(hwnd, nullptr, TRUE);
}

int CompareItems(HWND hwnd, CListBox* l, const CItem& a, const CItem& b, int ia, int ib)
{
    DWORD style = StyleOf(hwnd);
    if (HasStrings(style))
        return strcasecmp(a.m_text.c_str(), b.m_text.c_str());
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = OwnerType(l);
    cis.CtlID = OwnerId(hwnd, l);
    cis.hwndItem = l->m_combo ? l->m_combo : hwnd;
    cis.itemID1 = static_cast<UINT>(ia);
    cis.itemData1 = a.m_data;
    cis.itemID2 = static_cast<UINT>(ib);
    cis.itemData2 = b.m_data;
    HWND owner = OwnerOf(hwnd, l);
    return owner ? static_cast<int>(SendMessageA(owner, WM_COMPAREITEM, cis.CtlID, (LPARAM)&cis))
                 : 0;
}

void Measure(HWND hwnd, CListBox* l, int index, CItem& item)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = OwnerType(l);
    mis.CtlID = OwnerId(hwnd, l);
    mis.itemID = static_cast<UINT>(index);
    RECT client;
    GetClientRect(hwnd, &client);
    mis.itemWidth = static_cast<UINT>(client.right);
    mis.itemHeight = static_cast<UINT>(l->m_itemHeight);
    mis.itemData = item.m_data;
    if (HWND owner = OwnerOf(hwnd, l))
        SendMessageA(owner, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
    item.m_height = static_cast<int>(std::max<UINT>(1, mis.itemHeight));
}

int Insert(HWND hwnd, CListBox* l, int index, LPARAM value, bool sorted)
{
    DWORD style = StyleOf(hwnd);
    CItem item;
    if (HasStrings(style))
        item.m_text = value ? reinterpret_cast<const char*>(value) : "";
    else
        item.m_data = static_cast<ULONG_PTR>(value);
    if (sorted && (style & LBS_SORT))
    {
        index = 0;
        while (index < Count(l) &&
               CompareItems(hwnd, l, l->m_items[static_cast<size_t>(index)], item, index, -1) <= 0)
            ++index;
    }
    else if (index < 0 || index > Count(l))
    {
        if (index != -1 && index > Count(l))
            return LB_ERR;
        index = Count(l);
    }
    if (style & LBS_OWNERDRAWVARIABLE)
        Measure(hwnd, l, index, item);
    l->m_items.insert(l->m_items.begin() + index, std::move(item));
    if (l->m_cur >= index)
        ++l->m_cur;
    if (l->m_anchor >= index)
        ++l->m_anchor;
    UpdateScrollBar(hwnd, l);
    Redraw(hwnd);
    return index;
}

void SendDeleteItem(HWND hwnd, CListBox* l, int index)
{
    if (!IsOwnerDraw(StyleOf(hwnd)))
        return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = OwnerType(l);
    dis.CtlID = OwnerId(hwnd, l);
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = l->m_combo ? l->m_combo : hwnd;
    dis.itemData = l->m_items[static_cast<size_t>(index)].m_data;
    if (HWND owner = OwnerOf(hwnd, l))
        SendMessageA(owner, WM_DELETEITEM, dis.CtlID, (LPARAM)&dis);
}

int Delete(HWND hwnd, CListBox* l, int index)
{
    if (!Valid(l, index))
        return LB_ERR;
    SendDeleteItem(hwnd, l, index);
    if (!(l = Store().Find(hwnd)) || !Valid(l, index))
        return LB_ERR;
    l->m_items.erase(l->m_items.begin() + index);
    if (l->m_cur == index)
        l->m_cur = IsMultiple(StyleOf(hwnd)) ? std::min(index, Count(l) - 1) : -1;
    else if (l->m_cur > index)
        --l->m_cur;
    if (l->m_anchor >= index)
        l->m_anchor = std::max(-1, l->m_anchor - 1);
    l->m_top = std::clamp(l->m_top, 0, std::max(0, Count(l) - 1));
    UpdateScrollBar(hwnd, l);
    Redraw(hwnd);
    return Count(l);
}

void ResetContent(HWND hwnd, CListBox* l)
{
    for (int i = Count(l) - 1; i >= 0; --i)
    {
        SendDeleteItem(hwnd, l, i);
        if (!(l = Store().Find(hwnd)))
            return;
    }
    l->m_items.clear();
    l->m_cur = -1;
    l->m_anchor = -1;
    l->m_top = 0;
    UpdateScrollBar(hwnd, l);
    Redraw(hwnd);
}

int Find(CListBox* l, int start, const char* text, bool exact, DWORD style)
{
    int n = Count(l);
    if (n == 0 || !text)
        return LB_ERR;
    size_t length = std::strlen(text);
    int from = start < -1 || start >= n ? -1 : start;
    for (int step = 1; step <= n; ++step)
    {
        int i = (from + step) % n;
        const CItem& item = l->m_items[static_cast<size_t>(i)];
        if (!HasStrings(style))
        {
            if (item.m_data == reinterpret_cast<ULONG_PTR>(text))
                return i;
            continue;
        }
        if (exact ? strcasecmp(item.m_text.c_str(), text) == 0
                  : strncasecmp(item.m_text.c_str(), text, length) == 0)
            return i;
    }
    return LB_ERR;
}

// Selects one item (or none) in a single-selection list.
bool SelectSingle(HWND hwnd, CListBox* l, int index)
{
    if (!Valid(l, index))
        index = -1;
    if (index == l->m_cur)
        return false;
    l->m_cur = index;
    l->m_anchor = index;
    EnsureVisible(hwnd, l, index);
    Redraw(hwnd);
    return true;
}

void SetSelected(HWND hwnd, CListBox* l, int index, bool on)
{
    if (!Valid(l, index))
        return;
    CItem& item = l->m_items[static_cast<size_t>(index)];
    if (item.m_selected != on)
    {
        item.m_selected = on;
        Redraw(hwnd);
    }
}

bool IsSelected(HWND hwnd, CListBox* l, int index)
{
    if (!Valid(l, index))
        return false;
    if (IsMultiple(StyleOf(hwnd)))
        return l->m_items[static_cast<size_t>(index)].m_selected;
    return index == l->m_cur;
}

int ItemAt(HWND hwnd, CListBox* l, POINT p, bool* outside)
{
    RECT client;
    GetClientRect(hwnd, &client);
    *outside = !PtInRect(&client, p);
    if (Count(l) == 0)
        return -1;
    DWORD style = StyleOf(hwnd);
    int y = 0;
    if (p.y < 0)
        return std::max(0, l->m_top - 1);
    for (int k = l->m_top; k < Count(l); ++k)
    {
        int h = ItemHeight(l, k, style);
        if (p.y < y + h)
            return k;
        y += h;
    }
    *outside = true;
    return Count(l) - 1;
}

// A user's choice of an item by mouse or keyboard, as the selection style says.
void UserSelect(HWND hwnd, CListBox* l, int index, bool shift, bool control, bool toggle)
{
    if (!Valid(l, index))
        return;
    DWORD style = StyleOf(hwnd);
    if (style & LBS_NOSEL)
        return;
    bool changed = false;
    if (style & LBS_EXTENDEDSEL)
    {
        if (shift && Valid(l, l->m_anchor))
        {
            int a = std::min(l->m_anchor, index), b = std::max(l->m_anchor, index);
            for (int i = 0; i < Count(l); ++i)
            {
                bool on = (i >= a && i <= b) ||
                          (control && l->m_items[static_cast<size_t>(i)].m_selected);
                if (l->m_items[static_cast<size_t>(i)].m_selected != on)
                {
                    l->m_items[static_cast<size_t>(i)].m_selected = on;
                    changed = true;
                }
            }
        }
        else if (control || toggle)
        {
            CItem& item = l->m_items[static_cast<size_t>(index)];
            item.m_selected = !item.m_selected;
            l->m_anchor = index;
            changed = true;
        }
        else
        {
            for (int i = 0; i < Count(l); ++i)
            {
                bool on = i == index;
                if (l->m_items[static_cast<size_t>(i)].m_selected != on)
                {
                    l->m_items[static_cast<size_t>(i)].m_selected = on;
                    changed = true;
                }
            }
            l->m_anchor = index;
        }
        if (l->m_cur != index)
            changed = true;
        l->m_cur = index;
    }
    else if (style & LBS_MULTIPLESEL)
    {
        if (toggle)
        {
            CItem& item = l->m_items[static_cast<size_t>(index)];
            item.m_selected = !item.m_selected;
            changed = true;
        }
        if (l->m_cur != index)
            changed = true;
        l->m_cur = index;
    }
    else
        changed = SelectSingle(hwnd, l, index);
    EnsureVisible(hwnd, l, index);
    Redraw(hwnd);
    if (changed)
        Notify(hwnd, LBN_SELCHANGE);
}

void DrawItem(HWND hwnd, CListBox* l, HDC dc, int i, const RECT& r)
{
    DWORD style = StyleOf(hwnd);
    const CItem& item = l->m_items[static_cast<size_t>(i)];
    bool selected = IsSelected(hwnd, l, i);
    bool focus = (l->m_focused || l->m_combo) && i == l->m_cur;
    if (IsOwnerDraw(style))
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = OwnerType(l);
        dis.CtlID = OwnerId(hwnd, l);
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (focus && l->m_focused ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = l->m_combo ? l->m_combo : hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = item.m_data;
        if (HWND owner = OwnerOf(hwnd, l))
            SendMessageA(owner, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    COLORREF oldText = GetTextColor(dc);
    if (selected)
    {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    else if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT text = r;
    text.left += 2;
    text.left -= 0;
    DrawTextA(dc, item.m_text.c_str(), -1, &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                  ((style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
    SetTextColor(dc, oldText);
    if (focus && l->m_focused)
        DrawFocusRect(dc, &r);
}

void Paint(HWND hwnd, CListBox* l)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH back = ControlColorBrush(l->m_combo ? l->m_combo : hwnd, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &client, back);
    HGDIOBJ oldFont = SelectControlFont(hwnd, dc, l->m_font);
    SetBkMode(dc, TRANSPARENT);
    for (int i = l->m_top; i < Count(l); ++i)
    {
        RECT r = ItemRect(hwnd, l, i);
        if (r.top >= client.bottom)
            break;
        DrawItem(hwnd, l, dc, i, r);
    }
    if (l->m_focused && Count(l) == 0)
    {
        RECT r{0, 0, client.right, l->m_itemHeight};
        DrawFocusRect(dc, &r);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Makes the list a whole number of items high, as lists are unless LBS_NOINTEGRALHEIGHT.
void FitIntegralHeight(HWND hwnd, CListBox* l)
{
    DWORD style = StyleOf(hwnd);
    if ((style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || l->m_combo || l->m_inCombo)
        return;
    RECT client, window;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    int h = client.bottom;
    int whole = std::max(1, h / std::max(1, l->m_itemHeight)) * l->m_itemHeight;
    if (whole != h && h > l->m_itemHeight)
    {
        int frame = (window.bottom - window.top) - h;
        SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, whole + frame,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// With LBS_WANTKEYBOARDINPUT the owner sees the key first (WM_VKEYTOITEM or WM_CHARTOITEM): -2
// says it handled the key, an index selects that item, -1 leaves the key to the list. True when
// the list has nothing more to do (the owner may also have destroyed it).
bool OwnerTookKey(HWND hwnd, CListBox* l, UINT message, UINT key)
{
    if (!(StyleOf(hwnd) & LBS_WANTKEYBOARDINPUT))
        return false;
    HWND owner = GetParent(hwnd);
    LRESULT r = owner ? SendMessageA(owner, message, MAKEWPARAM(key, static_cast<WORD>(l->m_cur)),
                                     (LPARAM)hwnd)
                      : -1;
    if (!(l = Store().Find(hwnd)) || r == -2)
        return true;
    if (r < 0)
        return false;
    UserSelect(hwnd, l, static_cast<int>(r), false, false, false);
    return true;
}

void KeyDown(HWND hwnd, CListBox* l, UINT vk)
{
    DWORD style = StyleOf(hwnd);
    if (OwnerTookKey(hwnd, l, WM_VKEYTOITEM, vk))
        return;
    int n = Count(l);
    if (n == 0)
        return;
    int cur = l->m_cur;
    int page = std::max(1, VisibleCount(hwnd, l) - 1);
    int target;
    switch (vk)
    {
    case VK_UP:
    case VK_LEFT:
        target = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        target = cur < 0 ? 0 : cur + 1;
        break;
    case VK_PRIOR:
        target = cur < 0 ? 0 : cur - page;
        break;
    case VK_NEXT:
        target = cur < 0 ? 0 : cur + page;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = n - 1;
        break;
    case VK_SPACE:
        if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
            UserSelect(hwnd, l, std::max(0, cur), false, false, true);
        return;
    default:
        return;
    }
    target = std::clamp(target, 0, n - 1);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (style & LBS_MULTIPLESEL)
    {
        l->m_cur = target;
        EnsureVisible(hwnd, l, target);
        Redraw(hwnd);
        return;
    }
    UserSelect(hwnd, l, target, shift, false, false);
}

void CharTyped(HWND hwnd, CListBox* l, unsigned char c)
{
    DWORD style = StyleOf(hwnd);
    if (OwnerTookKey(hwnd, l, WM_CHARTOITEM, c))
        return;
    if (c < 0x20 || !HasStrings(style))
        return;
    char text[2] = {static_cast<char>(c), 0};
    int found = Find(l, l->m_cur, text, false, style);
    if (found >= 0)
        UserSelect(hwnd, l, found, false, false, false);
}

LRESULT TextOf(HWND hwnd, CListBox* l, int index, char* buffer)
{
    if (!Valid(l, index))
        return LB_ERR;
    const CItem& item = l->m_items[static_cast<size_t>(index)];
    if (!HasStrings(StyleOf(hwnd)))
    {
        if (buffer)
            std::memcpy(buffer, &item.m_data, sizeof(item.m_data));
        return sizeof(item.m_data);
    }
    if (buffer)
        std::memcpy(buffer, item.m_text.c_str(), item.m_text.size() + 1);
    return static_cast<LRESULT>(item.m_text.size());
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        CListBox* made = Store().Make(hwnd);
        made->m_itemHeight = FontLineHeight(nullptr);
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        made->m_scrollBar = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
        char cls[16] = "";
        GetClassNameA(hwnd, cls, sizeof(cls));
        made->m_inCombo = strcasecmp(cls, "ComboLBox") == 0;
    }
    CListBox* l = Store().Find(hwnd);
    if (!l)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    DWORD style = StyleOf(hwnd);
    bool multiple = IsMultiple(style);
    switch (message)
    {
    case WM_CREATE:
        if (l->m_inCombo)
            return 0; // the combo box measures for its list
        if (style & LBS_OWNERDRAWFIXED)
        {
            CItem probe;
            Measure(hwnd, l, 0, probe);
            if ((l = Store().Find(hwnd)))
                l->m_itemHeight = probe.m_height;
        }
        if (l)
        {
            FitIntegralHeight(hwnd, l);
            UpdateScrollBar(hwnd, l);
        }
        return 0;
    case WM_DESTROY:
        ResetContent(hwnd, l);
        return 0;
    case WM_NCDESTROY:
        Store().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, l);
        return 0;
    case WM_SIZE:
        UpdateScrollBar(hwnd, l);
        return 0;
    case WM_SETFONT:
        l->m_font = (HFONT)wParam;
        if (!(style & LBS_OWNERDRAWFIXED))
            l->m_itemHeight = FontLineHeight(l->m_font);
        FitIntegralHeight(hwnd, l);
        UpdateScrollBar(hwnd, l);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)l->m_font;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETREDRAW:
        SetWindowLongA(hwnd, GWL_STYLE,
                       wParam ? (style & ~static_cast<DWORD>(LBS_NOREDRAW))
                              : (style | LBS_NOREDRAW));
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        l->m_focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        DialogNoteFocus(hwnd);
        Notify(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        l->m_focused = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (!l->m_combo && GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!(l = Store().Find(hwnd)))
            return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside = false;
        int i = ItemAt(hwnd, l, p, &outside);
        if (message == WM_LBUTTONDBLCLK && i >= 0 && !outside)
        {
            Notify(hwnd, LBN_DBLCLK);
            return 0;
        }
        if (i < 0 || outside)
            return 0;
        UserSelect(hwnd, l, i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0,
                   (style & LBS_MULTIPLESEL) != 0);
        if ((l = Store().Find(hwnd)) && !(style & LBS_MULTIPLESEL))
        {
            l->m_tracking = true;
            SetCapture(hwnd);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (l->m_tracking)
        {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool outside = false;
            int i = ItemAt(hwnd, l, p, &outside);
            if (i >= 0 && i != l->m_cur)
                UserSelect(hwnd, l, i, (style & LBS_EXTENDEDSEL) != 0, false, false);
        }
        return 0;
    case WM_LBUTTONUP:
        if (l->m_tracking)
        {
            l->m_tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        l->m_tracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        SetTop(hwnd, l, l->m_top + (static_cast<short>(HIWORD(wParam)) > 0 ? -3 : 3));
        return 0;
    case WM_VSCROLL:
    {
        int page = std::max(1, VisibleCount(hwnd, l) - 1);
        switch (LOWORD(wParam))
        {
        case SB_LINEUP:
            SetTop(hwnd, l, l->m_top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, l, l->m_top + 1);
            break;
        case SB_PAGEUP:
            SetTop(hwnd, l, l->m_top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, l, l->m_top + page);
            break;
        case SB_TOP:
            SetTop(hwnd, l, 0);
            break;
        case SB_BOTTOM:
            SetTop(hwnd, l, Count(l));
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetTop(hwnd, l, static_cast<short>(HIWORD(wParam)));
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(hwnd, l, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        CharTyped(hwnd, l, static_cast<unsigned char>(wParam));
        return 0;
    case LB_ADDSTRING:
        return Insert(hwnd, l, -1, lParam, true);
    case LB_INSERTSTRING:
        return Insert(hwnd, l, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING:
        return Delete(hwnd, l, static_cast<int>(wParam));
    case LB_RESETCONTENT:
        ResetContent(hwnd, l);
        return 0;
    case LB_GETCOUNT:
        return Count(l);
    case LB_GETTEXT:
        return TextOf(hwnd, l, static_cast<int>(wParam), reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN:
        return TextOf(hwnd, l, static_cast<int>(wParam), nullptr);
    case LB_GETITEMDATA:
        if (!Valid(l, static_cast<int>(wParam)))
            return LB_ERR;
        return static_cast<LRESULT>(l->m_items[wParam].m_data);
    case LB_SETITEMDATA:
        if (!Valid(l, static_cast<int>(wParam)))
            return LB_ERR;
        l->m_items[wParam].m_data = static_cast<ULONG_PTR>(lParam);
        return 0;
    case LB_GETCURSEL:
        if (multiple)
            return l->m_cur;
        return Valid(l, l->m_cur) ? l->m_cur : LB_ERR;
    case LB_SETCURSEL:
    {
        if (multiple)
            return LB_ERR;
        int index = static_cast<int>(wParam);
        SelectSingle(hwnd, l, index);
        return Valid(l, index) ? index : LB_ERR;
    }
    case LB_GETSEL:
        if (!Valid(l, static_cast<int>(wParam)))
            return LB_ERR;
        return IsSelected(hwnd, l, static_cast<int>(wParam)) ? 1 : 0;
    case LB_SETSEL:
    {
        if (!multiple)
            return LB_ERR;
        int index = static_cast<int>(lParam);
        if (index == -1)
        {
            for (int i = 0; i < Count(l); ++i)
                SetSelected(hwnd, l, i, wParam != 0);
            return 0;
        }
        if (!Valid(l, index))
            return LB_ERR;
        SetSelected(hwnd, l, index, wParam != 0);
        return 0;
    }
    case LB_GETSELCOUNT:
    {
        if (!multiple)
            return LB_ERR;
        int n = 0;
        for (const CItem& item : l->m_items)
            n += item.m_selected ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS:
    {
        if (!multiple)
            return LB_ERR;
        int room = static_cast<int>(wParam);
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        for (int i = 0; i < Count(l) && n < room; ++i)
            if (l->m_items[static_cast<size_t>(i)].m_selected)
            {
                if (out)
                    out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    {
        if (!multiple)
            return LB_ERR;
        int first, last;
        bool on;
        if (message == LB_SELITEMRANGE)
        {
            first = LOWORD(lParam);
            last = HIWORD(lParam);
            on = wParam != 0;
        }
        else
        {
            first = static_cast<int>(wParam);
            last = static_cast<int>(lParam);
            on = first <= last;
        }
        if (first > last)
            std::swap(first, last);
        for (int i = std::max(0, first); i <= last && i < Count(l); ++i)
            SetSelected(hwnd, l, i, on);
        return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    {
        const char* text = HasStrings(style) ? reinterpret_cast<const char*>(lParam)
                                             : reinterpret_cast<const char*>(lParam);
        return Find(l, static_cast<int>(wParam), text, message == LB_FINDSTRINGEXACT, style);
    }
    case LB_SELECTSTRING:
    {
        int found =
            Find(l, static_cast<int>(wParam), reinterpret_cast<const char*>(lParam), false, style);
        if (found < 0)
            return LB_ERR;
        if (multiple)
        {
            SetSelected(hwnd, l, found, true);
            l->m_cur = found;
            EnsureVisible(hwnd, l, found);
        }
        else
            SelectSingle(hwnd, l, found);
        return found;
    }
    case LB_GETTOPINDEX:
        return l->m_top;
    case LB_SETTOPINDEX:
        if (!Valid(l, static_cast<int>(wParam)) && !(wParam == 0 && Count(l) == 0))
            return LB_ERR;
        SetTop(hwnd, l, static_cast<int>(wParam));
        return 0;
    case LB_GETITEMRECT:
    {
        int index = static_cast<int>(wParam);
        if (!Valid(l, index) && !(index == 0 && Count(l) == 0))
            return LB_ERR;
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, l, index);
        return 1;
    }
    case LB_GETITEMHEIGHT:
        if (style & LBS_OWNERDRAWVARIABLE)
        {
            if (!Valid(l, static_cast<int>(wParam)))
                return LB_ERR;
            return l->m_items[wParam].m_height;
        }
        return l->m_itemHeight;
    case LB_SETITEMHEIGHT:
    {
        int h = LOWORD(lParam);
        if (h <= 0 || h > 255)
            return LB_ERR;
        if (style & LBS_OWNERDRAWVARIABLE)
        {
            if (!Valid(l, static_cast<int>(wParam)))
                return LB_ERR;
            l->m_items[wParam].m_height = h;
        }
        else
            l->m_itemHeight = h;
        UpdateScrollBar(hwnd, l);
        Redraw(hwnd);
        return 0;
    }
    case LB_ITEMFROMPOINT:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside = false;
        int i = ItemAt(hwnd, l, p, &outside);
        if (i < 0)
            return MAKELRESULT(0, 1);
        return MAKELRESULT(static_cast<WORD>(i), outside ? 1 : 0);
    }
    case LB_GETCARETINDEX:
        return l->m_cur;
    case LB_SETCARETINDEX:
        if (!Valid(l, static_cast<int>(wParam)))
            return LB_ERR;
        l->m_cur = static_cast<int>(wParam);
        EnsureVisible(hwnd, l, l->m_cur);
        Redraw(hwnd);
        return 0;
    case LB_GETANCHORINDEX:
        return l->m_anchor;
    case LB_SETANCHORINDEX:
        if (!Valid(l, static_cast<int>(wParam)))
            return LB_ERR;
        l->m_anchor = static_cast<int>(wParam);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return l->m_horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        l->m_horizontalExtent = static_cast<int>(wParam);
        return 0;
    case LB_SETTABSTOPS:
        return TRUE;
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_INITSTORAGE:
        l->m_items.reserve(l->m_items.size() + std::min<size_t>(wParam, 100000));
        return static_cast<LRESULT>(l->m_items.capacity());
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void ListBoxAttachCombo(HWND list, HWND combo)
{
    if (CListBox* l = Store().Find(list))
        l->m_combo = combo;
}

void RegisterListBoxClasses()
{
    RegisterControlClass("ListBox", ListBoxProc, IDC_ARROW);
    RegisterControlClass("ComboLBox", ListBoxProc, IDC_ARROW, CS_SAVEBITS);
}

} // namespace w32
