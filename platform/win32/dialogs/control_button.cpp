// The "button" class: push and default push buttons, check boxes (two- and three-state, plain
// and automatic), radio buttons, group boxes and owner-drawn buttons.
#include <algorithm>
#include <strings.h>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

constexpr int BOX_SIZE = 13;

struct CButton
{
    HFONT m_font = nullptr;
    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false; // drawn pressed in
    bool m_focused = false;
    bool m_mouseDown = false; // the left button went down on it and the capture is ours
    bool m_spaceDown = false;
    HANDLE m_image = nullptr;
};

CControlStore<CButton>& Store()
{
    static auto* store = new CControlStore<CButton>();
    return *store;
}

DWORD TypeOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsPush(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON ||
           type == BS_PUSHBOX;
}

bool IsCheck(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool IsRadio(DWORD type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The automatic radio buttons of the clicked one's group, between WS_GROUP marks.
void UncheckGroupSiblings(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        siblings.push_back(c);
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    if (at == siblings.end())
        return;
    size_t i = static_cast<size_t>(at - siblings.begin());
    size_t first = i;
    while (first > 0 && !(GetWindowLongA(siblings[first], GWL_STYLE) & WS_GROUP))
        --first;
    size_t end = i + 1;
    while (end < siblings.size() && !(GetWindowLongA(siblings[end], GWL_STYLE) & WS_GROUP))
        ++end;
    for (size_t k = first; k < end; ++k)
    {
        HWND c = siblings[k];
        if (c == hwnd)
            continue;
        char cls[16];
        if (GetClassNameA(c, cls, sizeof(cls)) && strcasecmp(cls, "button") == 0 &&
            TypeOf(c) == BS_AUTORADIOBUTTON)
            SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Click(HWND hwnd)
{
    CButton* b = Store().Find(hwnd);
    if (!b)
        return;
    switch (TypeOf(hwnd))
    {
    case BS_AUTOCHECKBOX:
        SendMessageA(hwnd, BM_SETCHECK, b->m_check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(hwnd, BM_SETCHECK, (b->m_check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(hwnd);
        break;
    default:
        break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void DrawLabel(HDC dc, HWND hwnd, const std::string& text, RECT r, UINT format)
{
    if (text.empty())
        return;
    if (!IsWindowEnabled(hwnd))
    {
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), -1, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextA(dc, text.c_str(), -1, &r, format);
}

void DrawCheckMark(HDC dc, const RECT& box, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    int x = box.left + 3;
    int y = box.top + 5;
    for (int row = 0; row < 3; ++row)
    {
        MoveToEx(dc, x, y + row, nullptr);
        LineTo(dc, x + 2, y + 2 + row);
        LineTo(dc, x + 7, y - 3 + row);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintPush(HWND hwnd, CButton* b, HDC dc, const RECT& client, const std::string& text)
{
    ControlColorBrush(hwnd, dc, WM_CTLCOLORBTN);
    RECT r = client;
    bool isDefault = TypeOf(hwnd) == BS_DEFPUSHBUTTON;
    if (isDefault)
    {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (b->m_pushed)
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    else
    {
        RECT edge = r;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT label = r;
    if (b->m_pushed)
        OffsetRect(&label, 1, 1);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (style & BS_MULTILINE)
        format = DT_CENTER | DT_WORDBREAK;
    DrawLabel(dc, hwnd, text, label, format);
    if (b->m_focused)
    {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void PaintCheckOrRadio(HWND hwnd, CButton* b, HDC dc, const RECT& client, const std::string& text,
                       bool radio)
{
    HBRUSH back = ControlColorBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, back);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool boxRight = (style & BS_LEFTTEXT) != 0;
    int height = client.bottom - client.top;
    int top = client.top + (height - BOX_SIZE) / 2;
    RECT box{boxRight ? client.right - BOX_SIZE : client.left, top,
             boxRight ? client.right : client.left + BOX_SIZE, top + BOX_SIZE};
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    COLORREF markColor = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    int face = b->m_pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    if (radio)
    {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(face));
        Ellipse(dc, box.left, box.top, box.right - 1, box.bottom - 1);
        if (b->m_check == BST_CHECKED)
        {
            HBRUSH dot = CreateSolidBrush(markColor);
            HPEN dotPen = CreatePen(PS_SOLID, 1, markColor);
            SelectObject(dc, dot);
            SelectObject(dc, dotPen);
            Ellipse(dc, box.left + 4, box.top + 4, box.left + 8, box.top + 8);
            SelectObject(dc, pen);
            DeleteObject(dotPen);
            DeleteObject(dot);
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    else
    {
        bool grey = b->m_check == BST_INDETERMINATE;
        FillRect(dc, &box, GetSysColorBrush(grey ? COLOR_BTNFACE : face));
        RECT edge = box;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        if (b->m_check == BST_CHECKED || grey)
            DrawCheckMark(dc, box, grey ? GetSysColor(COLOR_BTNSHADOW) : markColor);
    }
    RECT label = client;
    if (boxRight)
        label.right = box.left - 4;
    else
        label.left = box.right + 4;
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if (style & BS_MULTILINE)
        format = DT_LEFT | DT_WORDBREAK;
    DrawLabel(dc, hwnd, text, label, format);
    if (b->m_focused && !text.empty())
    {
        RECT extent = label;
        DrawTextA(dc, text.c_str(), -1, &extent, format | DT_CALCRECT);
        int h = extent.bottom - extent.top;
        extent.top = label.top + ((label.bottom - label.top) - h) / 2;
        extent.bottom = extent.top + h;
        InflateRect(&extent, 1, 1);
        IntersectRect(&extent, &extent, &client);
        DrawFocusRect(dc, &extent);
    }
}

void PaintGroupBox(HWND hwnd, HDC dc, const RECT& client, const std::string& text)
{
    HBRUSH back = ControlColorBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    RECT frame = client;
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    RECT label{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    RECT extent = label;
    DrawTextA(dc, text.c_str(), -1, &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    extent.left -= 2;
    extent.right = std::min(extent.right + 2, client.right - 6);
    FillRect(dc, &extent, back);
    SetBkMode(dc, TRANSPARENT);
    DrawLabel(dc, hwnd, text, label, DT_LEFT | DT_SINGLELINE);
}

void Paint(HWND hwnd, CButton* b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD type = TypeOf(hwnd);
    if (type == BS_OWNERDRAW)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetWindowLongA(hwnd, GWL_ID));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (b->m_pushed ? ODS_SELECTED : 0) | (b->m_focused ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = client;
        HWND parent = GetParent(hwnd);
        if (parent)
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        EndPaint(hwnd, &ps);
        return;
    }
    HGDIOBJ oldFont = SelectControlFont(hwnd, dc, b->m_font);
    std::string text = WindowText(hwnd);
    if (type == BS_GROUPBOX)
        PaintGroupBox(hwnd, dc, client, text);
    else if (IsCheck(type) || IsRadio(type))
        PaintCheckOrRadio(hwnd, b, dc, client, text, IsRadio(type));
    else
        PaintPush(hwnd, b, dc, client, text);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void SetPushed(HWND hwnd, CButton* b, bool pushed)
{
    if (b->m_pushed == pushed)
        return;
    b->m_pushed = pushed;
    if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
        NotifyParent(hwnd, pushed ? BN_HILITE : BN_UNHILITE);
    Redraw(hwnd);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        Store().Make(hwnd);
    CButton* b = Store().Find(hwnd);
    if (!b)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    DWORD type = TypeOf(hwnd);
    switch (message)
    {
    case WM_NCDESTROY:
        Store().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPush(type))
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        if (type == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, b);
        return 0;
    case WM_SETFONT:
        b->m_font = (HFONT)wParam;
        if (lParam)
            Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return (LRESULT)b->m_font;
    case WM_SETTEXT:
    {
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        b->m_focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        DialogNoteFocus(hwnd);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        b->m_focused = false;
        b->m_spaceDown = false;
        if (b->m_mouseDown && GetCapture() == hwnd)
            ReleaseCapture();
        b->m_mouseDown = false;
        SetPushed(hwnd, b, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (IsRadio(type))
        {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        if (type == BS_OWNERDRAW || (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY))
            NotifyParent(hwnd, BN_DOUBLECLICKED);
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX)
            return 0;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!IsWindow(hwnd) || !(b = Store().Find(hwnd)))
            return 0;
        SetCapture(hwnd);
        b->m_mouseDown = true;
        SetPushed(hwnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b->m_mouseDown)
        {
            RECT client;
            GetClientRect(hwnd, &client);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetPushed(hwnd, b, PtInRect(&client, p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (b->m_mouseDown)
        {
            RECT client;
            GetClientRect(hwnd, &client);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = PtInRect(&client, p) != FALSE;
            b->m_mouseDown = false;
            SetPushed(hwnd, b, false);
            if (GetCapture() == hwnd)
                ReleaseCapture();
            if (inside)
                Click(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (b->m_mouseDown && (HWND)lParam != hwnd)
        {
            b->m_mouseDown = false;
            SetPushed(hwnd, b, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX)
        {
            if (!(lParam & (1 << 30)))
            {
                b->m_spaceDown = true;
                SetPushed(hwnd, b, true);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && b->m_spaceDown)
        {
            b->m_spaceDown = false;
            SetPushed(hwnd, b, false);
            Click(hwnd);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (IsCheck(type) && (wParam == '+' || wParam == '=' || wParam == '-'))
        {
            UINT want = wParam == '-' ? BST_UNCHECKED : BST_CHECKED;
            if (b->m_check != want && (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE))
            {
                SendMessageA(hwnd, BM_SETCHECK, want, 0);
                NotifyParent(hwnd, BN_CLICKED);
            }
            return 0;
        }
        return 0;
    case BM_GETCHECK:
        return (IsCheck(type) || IsRadio(type)) ? b->m_check : 0;
    case BM_SETCHECK:
    {
        if (!IsCheck(type) && !IsRadio(type))
            return 0;
        UINT check = static_cast<UINT>(wParam);
        if (check > BST_INDETERMINATE ||
            (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
            check = check ? BST_CHECKED : BST_UNCHECKED;
        if (IsRadio(type))
        {
            // The checked radio button of a group is the one Tab lands on.
            LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
            SetWindowLongA(hwnd, GWL_STYLE,
                           check ? (style | WS_TABSTOP) : (style & ~(LONG_PTR)WS_TABSTOP));
        }
        if (check != b->m_check)
        {
            b->m_check = check;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case BM_GETSTATE:
        return ((IsCheck(type) || IsRadio(type)) ? b->m_check : 0) |
               (b->m_pushed ? BST_PUSHED : 0) | (b->m_focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(hwnd, b, wParam != 0);
        return 0;
    case BM_SETSTYLE:
    {
        LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
        style = (style & ~(LONG_PTR)0xFFFF) | static_cast<LONG_PTR>(wParam & 0xFFFF);
        SetWindowLongA(hwnd, GWL_STYLE, style);
        if (lParam)
            Redraw(hwnd);
        return 0;
    }
    case BM_CLICK:
    {
        if (!IsWindowEnabled(hwnd) || type == BS_GROUPBOX)
            return 0;
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    }
    case BM_GETIMAGE:
        return (LRESULT)b->m_image;
    case BM_SETIMAGE:
    {
        HANDLE old = b->m_image;
        b->m_image = (HANDLE)lParam;
        InvalidateRect(hwnd, nullptr, FALSE);
        return (LRESULT)old;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterButtonClass()
{
    RegisterControlClass("Button", ButtonProc, IDC_ARROW);
}

} // namespace w32
