// MessageBoxA: a modal window laid out from its text, with the icon and the buttons of its
// type, run by its own message loop while its owner is disabled.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

const char* const BOX_CLASS = "W32MessageBox";
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int MARGIN = 12;
constexpr int ICON_SIZE = 32;

struct CBoxButton
{
    int m_id;
    const char* m_label;
    char m_mnemonic; // letter that presses it, 0 for none
    RECT m_rect;     // client coordinates
};

struct CBoxState
{
    std::string m_text;
    UINT m_type = 0;
    HICON m_icon = nullptr;
    RECT m_textRect{};
    std::vector<CBoxButton> m_buttons;
    int m_focus = 0;    // index of the focused (and default) button
    int m_pressed = -1; // button held down by the mouse
    bool m_pressedInside = false;
    int m_cancelId = 0; // what Escape and the close box answer; 0 when they do nothing
    int m_answer = 0;
};

std::vector<CBoxButton> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        return {{IDOK, "OK", 0, {}}, {IDCANCEL, "Cancel", 0, {}}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort", 'A', {}},
                {IDRETRY, "&Retry", 'R', {}},
                {IDIGNORE, "&Ignore", 'I', {}}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes", 'Y', {}}, {IDNO, "&No", 'N', {}}, {IDCANCEL, "Cancel", 0, {}}};
    case MB_YESNO:
        return {{IDYES, "&Yes", 'Y', {}}, {IDNO, "&No", 'N', {}}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry", 'R', {}}, {IDCANCEL, "Cancel", 0, {}}};
    default:
        return {{IDOK, "OK", 0, {}}};
    }
}

HICON IconFor(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return LoadIconA(nullptr, IDI_HAND);
    case MB_ICONQUESTION:
        return LoadIconA(nullptr, IDI_QUESTION);
    case MB_ICONEXCLAMATION:
        return LoadIconA(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK:
        return LoadIconA(nullptr, IDI_ASTERISK);
    default:
        return nullptr;
    }
}

CBoxState* StateOf(HWND hwnd)
{
    return reinterpret_cast<CBoxState*>(GetWindowLongA(hwnd, GWL_USERDATA));
}

void Finish(HWND hwnd, CBoxState* s, int id)
{
    if (s->m_answer == 0 && id)
    {
        s->m_answer = id;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void Paint(HWND hwnd, CBoxState* s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillSolid(dc, client, COLOR_BTNFACE);
    if (s->m_icon)
        DrawIcon(dc, MARGIN, MARGIN, s->m_icon);
    HGDIOBJ oldFont = SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = s->m_textRect;
    DrawTextA(dc, s->m_text.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    for (size_t i = 0; i < s->m_buttons.size(); ++i)
    {
        const CBoxButton& b = s->m_buttons[i];
        RECT r = b.m_rect;
        bool isDefault = static_cast<int>(i) == s->m_focus;
        bool down = static_cast<int>(i) == s->m_pressed && s->m_pressedInside;
        if (isDefault)
        {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&r, -1, -1);
        }
        if (down)
        {
            FillSolid(dc, r, COLOR_BTNFACE);
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        else
            DrawButtonFace(dc, r, false);
        RECT label = down ? WmRectOffset(r, 1, 1) : r;
        DrawTextA(dc, b.m_label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (isDefault)
        {
            RECT focus = r;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

int ButtonAt(CBoxState* s, POINT p)
{
    for (size_t i = 0; i < s->m_buttons.size(); ++i)
        if (WmRectContains(s->m_buttons[i].m_rect, p))
            return static_cast<int>(i);
    return -1;
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CBoxState* s = StateOf(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return 0x0004 | 0x0001; // every key and the arrows
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        UINT vk = static_cast<UINT>(wParam);
        int n = static_cast<int>(s->m_buttons.size());
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (vk)
        {
        case VK_TAB:
            s->m_focus = (s->m_focus + (shift ? n - 1 : 1)) % n;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            s->m_focus = (s->m_focus + 1) % n;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case VK_LEFT:
        case VK_UP:
            s->m_focus = (s->m_focus + n - 1) % n;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case VK_RETURN:
        case VK_SPACE:
            Finish(hwnd, s, s->m_buttons[static_cast<size_t>(s->m_focus)].m_id);
            return 0;
        case VK_ESCAPE:
            Finish(hwnd, s, s->m_cancelId);
            return 0;
        default:
            for (const CBoxButton& b : s->m_buttons)
                if (b.m_mnemonic && vk == static_cast<UINT>(b.m_mnemonic))
                {
                    Finish(hwnd, s, b.m_id);
                    return 0;
                }
            if (message == WM_SYSKEYDOWN)
                return DefWindowProcA(hwnd, message, wParam, lParam);
            return 0;
        }
    }
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0;
    case WM_LBUTTONDOWN:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int i = ButtonAt(s, p);
        if (i >= 0)
        {
            s->m_pressed = i;
            s->m_pressedInside = true;
            s->m_focus = i;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->m_pressed >= 0)
        {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = ButtonAt(s, p) == s->m_pressed;
            if (inside != s->m_pressedInside)
            {
                s->m_pressedInside = inside;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->m_pressed >= 0)
        {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int pressed = s->m_pressed;
            s->m_pressed = -1;
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            if (ButtonAt(s, p) == pressed)
                Finish(hwnd, s, s->m_buttons[static_cast<size_t>(pressed)].m_id);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (s->m_pressed >= 0)
        {
            s->m_pressed = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_CLOSE:
        Finish(hwnd, s, s->m_cancelId);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
        {
            Finish(hwnd, s, s->m_cancelId);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void EnsureBoxClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = BoxProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = BOX_CLASS;
    done = RegisterSystemClass(wc) != 0;
}

// Lays the box out: the icon at the top left, the text wrapped beside it to at most
// five-eighths of the screen, the buttons centred in a row underneath.
SIZE LayOut(CBoxState& s)
{
    Surface& screen = ScreenSurface();
    int maxText = std::max(120, screen.m_width * 5 / 8 - 2 * MARGIN - ICON_SIZE);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    RECT calc = WmMakeRect(0, 0, maxText, 0);
    const char* text = s.m_text.empty() ? " " : s.m_text.c_str();
    DrawTextA(dc, text, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int textW = std::max<int>(1, calc.right - calc.left);
    int textH = std::max<int>(1, calc.bottom - calc.top);
    int textLeft = MARGIN + (s.m_icon ? ICON_SIZE + MARGIN : 0);
    int top = MARGIN;
    int bodyH = std::max(textH, s.m_icon ? ICON_SIZE : 0);
    int textTop = top + (s.m_icon && textH < ICON_SIZE ? (ICON_SIZE - textH) / 2 : 0);
    s.m_textRect = WmMakeRect(textLeft, textTop, textLeft + textW, textTop + textH);
    int n = static_cast<int>(s.m_buttons.size());
    int rowW = n * BUTTON_WIDTH + (n - 1) * BUTTON_GAP;
    int width = std::max(textLeft + textW + MARGIN, rowW + 2 * MARGIN);
    int buttonsTop = top + bodyH + MARGIN;
    int x = (width - rowW) / 2;
    for (CBoxButton& b : s.m_buttons)
    {
        b.m_rect = WmMakeRect(x, buttonsTop, x + BUTTON_WIDTH, buttonsTop + BUTTON_HEIGHT);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    return SIZE{width, buttonsTop + BUTTON_HEIGHT + MARGIN};
}

} // namespace

} // namespace w32

using namespace w32;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    EnsureWindowManager();
    EnsureHost();
    EnsureBoxClass();
    if (owner && !IsWindow(owner))
        owner = nullptr;
    if (owner)
        owner = TopLevelOf(owner);

    CBoxState state;
    state.m_text = text ? text : "";
    state.m_type = type;
    state.m_icon = IconFor(type);
    state.m_buttons = ButtonsFor(type);
    int defIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    state.m_focus = defIndex < static_cast<int>(state.m_buttons.size()) ? defIndex : 0;
    for (const CBoxButton& b : state.m_buttons)
        if (b.m_id == IDCANCEL)
            state.m_cancelId = IDCANCEL;
    if (!state.m_cancelId && state.m_buttons.size() == 1)
        state.m_cancelId = IDOK;
    SIZE client = LayOut(state);

    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = WS_EX_DLGMODALFRAME;
    if ((type & MB_MODEMASK) == MB_SYSTEMMODAL || (type & MB_TOPMOST))
        exStyle |= WS_EX_TOPMOST;
    RECT frame = WmMakeRect(0, 0, client.cx, client.cy);
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int w = frame.right - frame.left;
    int h = frame.bottom - frame.top;
    Surface& screen = ScreenSurface();
    int x = std::max(0, (screen.m_width - w) / 2);
    int y = std::max(0, (screen.m_height - h) / 2);

    // Which windows the box makes wait: its owner, or for a task-modal box without one every
    // top-level window of the program.
    std::vector<HWND> disabled;
    auto disable = [&](HWND hwnd)
    {
        if (hwnd && IsWindowEnabled(hwnd))
        {
            EnableWindow(hwnd, FALSE);
            disabled.push_back(hwnd);
        }
    };
    if (owner)
        disable(owner);
    else if ((type & MB_MODEMASK) == MB_TASKMODAL)
    {
        std::vector<HWND> tops = FindWindowState(Wm().m_desktop)->m_children;
        for (HWND t : tops)
            if (IsWindowVisible(t))
                disable(t);
    }

    HWND box = CreateWindowExA(exStyle, BOX_CLASS, caption ? caption : "Error", style, x, y, w, h,
                               owner, nullptr, nullptr, nullptr);
    if (!box)
    {
        for (HWND d : disabled)
            EnableWindow(d, TRUE);
        return 0;
    }
    SetWindowLongA(box, GWL_USERDATA, (LONG_PTR)&state);
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
    UpdateWindow(box);
    CurrentHost().Present();

    HarnessMessageBox record;
    record.m_hwnd = box;
    record.m_owner = owner;
    record.m_text = state.m_text;
    record.m_caption = caption ? caption : "Error";
    record.m_type = type;
    record.m_defaultButton = state.m_buttons[static_cast<size_t>(state.m_focus)].m_id;
    RECT wr;
    GetWindowRect(box, &wr);
    POINT origin{0, 0};
    ClientToScreen(box, &origin);
    for (const CBoxButton& b : state.m_buttons)
    {
        record.m_buttons.push_back(b.m_id);
        record.m_buttonRects.push_back(WmRectOffset(b.m_rect, origin.x, origin.y));
    }
    int offered = OfferMessageBox(record);
    if (offered && IsWindow(box))
        state.m_answer = offered;

    bool quit = false;
    int quitCode = 0;
    while (!state.m_answer && IsWindow(box))
    {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0))
        {
            quit = true;
            quitCode = static_cast<int>(m.wParam);
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    int answer = state.m_answer;
    if (!answer)
        answer = state.m_cancelId ? state.m_cancelId : record.m_defaultButton;

    // The owner comes back before the box goes, so that activation returns to it.
    for (HWND d : disabled)
        if (IsWindow(d))
            EnableWindow(d, TRUE);
    if (IsWindow(box))
    {
        SetWindowLongA(box, GWL_USERDATA, 0);
        DestroyWindow(box);
    }
    if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    if (quit)
        PostQuitMessage(quitCode);
    record.m_answer = answer;
    LogMessageBox(record);
    return answer;
}
