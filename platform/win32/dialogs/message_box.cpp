// MessageBoxA: a modal dialog of the dialog manager laid out from its text, with the icon and
// the buttons of its type. Enter takes the default button, Escape and the close box the Cancel
// button (or OK when OK is the only one), letters the buttons' mnemonics.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int MARGIN = 12;
constexpr int ICON_SIZE = 32;
constexpr int ICON_ID = 20;
constexpr int TEXT_ID = 0xFFFF;

struct CBoxButton
{
    int m_id;
    const char* m_label;
};

struct CBoxState
{
    std::string m_text;
    UINT m_type = 0;
    LPCSTR m_icon = nullptr;
    std::vector<CBoxButton> m_buttons;
    size_t m_default = 0;
    int m_cancelId = 0; // what Escape and the close box answer; 0 when they do nothing
};

std::vector<CBoxButton> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

LPCSTR IconFor(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return "#32513";
    case MB_ICONQUESTION:
        return "#32514";
    case MB_ICONEXCLAMATION:
        return "#32515";
    case MB_ICONASTERISK:
        return "#32516";
    default:
        return nullptr;
    }
}

// Lays the box out in its dialog font: the icon at the top left, the text wrapped beside it to
// at most five-eighths of the screen, the buttons centred in a row underneath.
void LayOut(HWND box, const CBoxState& s)
{
    Surface& screen = ScreenSurface();
    int maxText = std::max(120, screen.m_width * 5 / 8 - 2 * MARGIN - ICON_SIZE);
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(box, WM_GETFONT, 0, 0));
    RECT calc{0, 0, maxText, 0};
    const char* text = s.m_text.empty() ? " " : s.m_text.c_str();
    DrawTextA(dc, text, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    int textW = std::max<int>(1, calc.right - calc.left);
    int textH = std::max<int>(1, calc.bottom - calc.top);
    bool icon = s.m_icon != nullptr;
    int textLeft = MARGIN + (icon ? ICON_SIZE + MARGIN : 0);
    int bodyH = std::max(textH, icon ? ICON_SIZE : 0);
    int textTop = MARGIN + (icon && textH < ICON_SIZE ? (ICON_SIZE - textH) / 2 : 0);
    int n = static_cast<int>(s.m_buttons.size());
    int rowW = n * BUTTON_WIDTH + (n - 1) * BUTTON_GAP;
    int width = std::max(textLeft + textW + MARGIN, rowW + 2 * MARGIN);
    int buttonsTop = MARGIN + bodyH + MARGIN;
    int height = buttonsTop + BUTTON_HEIGHT + MARGIN;

    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (HWND h = GetDlgItem(box, ICON_ID))
        SetWindowPos(h, nullptr, MARGIN, MARGIN, ICON_SIZE, ICON_SIZE, flags);
    SetWindowPos(GetDlgItem(box, TEXT_ID), nullptr, textLeft, textTop, textW, textH, flags);
    int x = (width - rowW) / 2;
    for (const CBoxButton& b : s.m_buttons)
    {
        SetWindowPos(GetDlgItem(box, b.m_id), nullptr, x, buttonsTop, BUTTON_WIDTH, BUTTON_HEIGHT,
                     flags);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    DWORD style = static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongA(box, GWL_EXSTYLE));
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int w = frame.right - frame.left;
    int h = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, std::max(0, (screen.m_width - w) / 2),
                 std::max(0, (screen.m_height - h) / 2), w, h, flags);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    CBoxState* s = reinterpret_cast<CBoxState*>(GetWindowLongA(box, DWL_USER));
    switch (message)
    {
    case WM_INITDIALOG:
    {
        s = reinterpret_cast<CBoxState*>(lParam);
        SetWindowLongA(box, DWL_USER, lParam);
        LayOut(box, *s);
        int id = s->m_buttons[s->m_default].m_id;
        SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(id), 0);
        DialogSetFocus(box, GetDlgItem(box, id));
        return FALSE;
    }
    case WM_COMMAND:
    {
        if (!s || HIWORD(wParam) != BN_CLICKED)
            return TRUE;
        int id = LOWORD(wParam);
        for (const CBoxButton& b : s->m_buttons)
            if (b.m_id == id && (id != IDCANCEL || s->m_cancelId))
            {
                EndDialog(box, id);
                return TRUE;
            }
        if (id == IDCANCEL && s->m_cancelId)
            EndDialog(box, s->m_cancelId);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Offers the shown box to the harness: the message-box hook or a queued answer ends it at once;
// left open, the dialog hook may still queue input for it.
void OfferToHarness(HWND box, const CBoxState& s, HWND owner, const char* caption,
                    HarnessMessageBox* record)
{
    record->m_hwnd = box;
    record->m_owner = owner;
    record->m_text = s.m_text;
    record->m_caption = caption;
    record->m_type = s.m_type;
    record->m_defaultButton = s.m_buttons[s.m_default].m_id;
    for (const CBoxButton& b : s.m_buttons)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(box, b.m_id), &r);
        record->m_buttons.push_back(b.m_id);
        record->m_buttonRects.push_back(r);
    }
    int offered = OfferMessageBox(*record);
    if (offered && IsWindow(box))
    {
        EndDialog(box, offered);
        return;
    }
    OfferDialog(box, owner, "#MessageBox", true);
}

} // namespace

} // namespace w32

using namespace w32;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    EnsureWindowManager();
    EnsureHost();
    RegisterStandardControls();
    if (owner && !IsWindow(owner))
        owner = nullptr;
    if (owner)
        owner = TopLevelOf(owner);
    const char* title = caption ? caption : "Error";

    CBoxState state;
    state.m_text = text ? text : "";
    state.m_type = type;
    state.m_icon = IconFor(type);
    state.m_buttons = ButtonsFor(type);
    size_t defIndex = (type & MB_DEFMASK) >> 8;
    state.m_default = defIndex < state.m_buttons.size() ? defIndex : 0;
    for (const CBoxButton& b : state.m_buttons)
        if (b.m_id == IDCANCEL)
            state.m_cancelId = IDCANCEL;
    if (!state.m_cancelId && state.m_buttons.size() == 1)
        state.m_cancelId = IDOK;

    // The template: the icon, the text and the buttons; their places come from the text.
    std::vector<DialogItem> items;
    if (state.m_icon)
        items.push_back(
            DlgControl("static", state.m_icon, ICON_ID, WS_VISIBLE | SS_ICON, 0, 0, 0, 0));
    items.push_back(DlgControl("static", state.m_text.c_str(), TEXT_ID,
                               WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, 0, 1, 1));
    for (size_t i = 0; i < state.m_buttons.size(); ++i)
    {
        DWORD style = WS_VISIBLE | WS_TABSTOP |
                      (i == state.m_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                      (i == 0 ? WS_GROUP : 0);
        items.push_back(DlgControl("button", state.m_buttons[i].m_label, state.m_buttons[i].m_id,
                                   style, 0, 0, 50, 14));
    }
    DialogTemplate t{title,
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     0,
                     0,
                     100,
                     50,
                     "MS Sans Serif",
                     8,
                     items.data(),
                     items.size()};
    if ((type & MB_MODEMASK) == MB_SYSTEMMODAL || (type & MB_TOPMOST))
        t.m_exStyle |= WS_EX_TOPMOST;

    // A task-modal box without an owner makes every top-level window of the program wait.
    std::vector<HWND> disabled;
    if (!owner && (type & MB_MODEMASK) == MB_TASKMODAL)
    {
        std::vector<HWND> tops = FindWindowState(Wm().m_desktop)->m_children;
        for (HWND top : tops)
            if (IsWindowVisible(top) && IsWindowEnabled(top))
            {
                EnableWindow(top, FALSE);
                disabled.push_back(top);
            }
    }

    HarnessMessageBox record;
    INT_PTR result =
        RunModalDialog(nullptr, &t, owner, BoxProc, (LPARAM)&state, "#MessageBox",
                       [&](HWND box) { OfferToHarness(box, state, owner, title, &record); });
    for (HWND d : disabled)
        if (IsWindow(d))
            EnableWindow(d, TRUE);
    if (result == -1)
        return 0;
    int answer = static_cast<int>(result);
    bool known = false;
    for (const CBoxButton& b : state.m_buttons)
        known = known || b.m_id == answer;
    if (!known)
        answer = state.m_cancelId ? state.m_cancelId : state.m_buttons[state.m_default].m_id;
    record.m_answer = answer;
    LogMessageBox(record);
    return answer;
}
