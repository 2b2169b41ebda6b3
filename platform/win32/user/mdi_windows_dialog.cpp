// "More Windows...": the modal list of every MDI child, for when the Window menu holds only the
// first nine.
#include <algorithm>
#include <string>

#include "platform/win32/host/host.h"
#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

constexpr const char* CHOOSER_CLASS = "MdiSelectWindow";
constexpr int ROW_HEIGHT = 16;
constexpr int VISIBLE_ROWS = 10;
constexpr int MARGIN = 8;
constexpr int BUTTON_WIDTH = 70;
constexpr int BUTTON_HEIGHT = 22;
constexpr int LIST_WIDTH = 240;

struct CChooser
{
    std::vector<HWND> m_children;
    std::vector<std::string> m_titles;
    int m_selected = 0;
    int m_top = 0;
    bool m_done = false;
    HWND m_answer = nullptr;

    RECT List() const
    {
        return WmMakeRect(MARGIN, MARGIN, MARGIN + LIST_WIDTH,
                          MARGIN + VISIBLE_ROWS * ROW_HEIGHT + 4);
    }
    RECT Ok() const
    {
        RECT l = List();
        return WmMakeRect(l.right + MARGIN, l.top, l.right + MARGIN + BUTTON_WIDTH,
                          l.top + BUTTON_HEIGHT);
    }
    RECT Cancel() const
    {
        RECT ok = Ok();
        return WmRectOffset(ok, 0, BUTTON_HEIGHT + 6);
    }
    void Select(int index)
    {
        int n = static_cast<int>(m_children.size());
        if (n == 0)
            return;
        m_selected = std::clamp(index, 0, n - 1);
        if (m_selected < m_top)
            m_top = m_selected;
        if (m_selected >= m_top + VISIBLE_ROWS)
            m_top = m_selected - VISIBLE_ROWS + 1;
    }
    void Choose()
    {
        if (m_selected >= 0 && m_selected < static_cast<int>(m_children.size()))
            m_answer = m_children[static_cast<size_t>(m_selected)];
        m_done = true;
    }
};

void PaintChooser(HWND hwnd, CChooser* c)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillSolid(dc, client, COLOR_BTNFACE);
    RECT list = c->List();
    FillSolid(dc, list, COLOR_WINDOW);
    RECT edge = list;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < VISIBLE_ROWS; ++row)
    {
        int index = c->m_top + row;
        if (index >= static_cast<int>(c->m_titles.size()))
            break;
        RECT r = WmMakeRect(list.left + 2, list.top + 2 + row * ROW_HEIGHT, list.right - 2,
                            list.top + 2 + (row + 1) * ROW_HEIGHT);
        bool selected = index == c->m_selected;
        if (selected)
            FillSolid(dc, r, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = WmMakeRect(r.left + 2, r.top, r.right, r.bottom);
        const std::string& t = c->m_titles[static_cast<size_t>(index)];
        DrawTextA(dc, t.c_str(), static_cast<int>(t.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (int b = 0; b < 2; ++b)
    {
        RECT r = b == 0 ? c->Ok() : c->Cancel();
        DrawButtonFace(dc, r, false);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, b == 0 ? "OK" : "Cancel", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ChooserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* c = reinterpret_cast<CChooser*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (!c)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT:
        PaintChooser(hwnd, c);
        return 0;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_UP:
            c->Select(c->m_selected - 1);
            break;
        case VK_DOWN:
            c->Select(c->m_selected + 1);
            break;
        case VK_HOME:
            c->Select(0);
            break;
        case VK_END:
            c->Select(static_cast<int>(c->m_children.size()) - 1);
            break;
        case VK_RETURN:
            c->Choose();
            return 0;
        case VK_ESCAPE:
            c->m_done = true;
            return 0;
        default:
            return 0;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT list = c->List();
        if (WmRectContains(list, p))
        {
            int row = (p.y - list.top - 2) / ROW_HEIGHT;
            if (row >= 0 && c->m_top + row < static_cast<int>(c->m_children.size()))
            {
                c->Select(c->m_top + row);
                InvalidateRect(hwnd, nullptr, FALSE);
                if (message == WM_LBUTTONDBLCLK)
                    c->Choose();
            }
        }
        else if (WmRectContains(c->Ok(), p))
            c->Choose();
        else if (WmRectContains(c->Cancel(), p))
            c->m_done = true;
        return 0;
    }
    case WM_CLOSE:
        c->m_done = true;
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void EnsureChooserClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ChooserProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = CHOOSER_CLASS;
    registered = RegisterSystemClass(wc) != 0;
}

} // namespace

HWND MdiChooseWindow(CMdiClient* mdi)
{
    EnsureChooserClass();
    CChooser chooser;
    for (HWND h : mdi->m_children)
    {
        if (!IsWindow(h) || !IsWindowVisible(h))
            continue;
        chooser.m_children.push_back(h);
        int n = GetWindowTextLengthA(h);
        std::string t(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
        t.resize(static_cast<size_t>(std::max(GetWindowTextA(h, t.data(), n + 1), 0)));
        chooser.m_titles.push_back(t);
    }
    if (chooser.m_children.empty())
        return nullptr;
    auto active = std::find(chooser.m_children.begin(), chooser.m_children.end(), mdi->m_active);
    chooser.Select(active == chooser.m_children.end()
                       ? 0
                       : static_cast<int>(active - chooser.m_children.begin()));
    HWND frame = mdi->m_frame;
    RECT client = WmMakeRect(0, 0, 3 * MARGIN + LIST_WIDTH + BUTTON_WIDTH,
                             2 * MARGIN + VISIBLE_ROWS * ROW_HEIGHT + 4);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    AdjustWindowRectEx(&client, style, FALSE, WS_EX_DLGMODALFRAME);
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    RECT fr;
    GetWindowRect(frame, &fr);
    int x = fr.left + (fr.right - fr.left - w) / 2;
    int y = fr.top + (fr.bottom - fr.top - h) / 2;
    bool frameEnabled = IsWindowEnabled(frame);
    if (frameEnabled)
        EnableWindow(frame, FALSE);
    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, CHOOSER_CLASS, "Select Window", style, x, y, w,
                               h, frame, nullptr, nullptr, nullptr);
    if (box)
    {
        SetWindowLongA(box, GWL_USERDATA, (LONG_PTR)&chooser);
        ShowWindow(box, SW_SHOW);
        SetFocus(box);
        UpdateWindow(box);
        bool quit = false;
        int quitCode = 0;
        while (!chooser.m_done && IsWindow(box))
        {
            MSG m;
            if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            {
                if (HostIsHeadless())
                    break;
                WaitMessage();
                continue;
            }
            if (m.message == WM_QUIT)
            {
                quit = true;
                quitCode = static_cast<int>(m.wParam);
                break;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (frameEnabled && IsWindow(frame))
            EnableWindow(frame, TRUE);
        if (IsWindow(box))
        {
            SetWindowLongA(box, GWL_USERDATA, 0);
            DestroyWindow(box);
        }
        if (quit)
            PostQuitMessage(quitCode);
    }
    else if (frameEnabled)
        EnableWindow(frame, TRUE);
    if (IsWindow(frame) && IsWindowVisible(frame))
        SetActiveWindow(frame);
    return chooser.m_answer && IsWindow(chooser.m_answer) ? chooser.m_answer : nullptr;
}

} // namespace w32
