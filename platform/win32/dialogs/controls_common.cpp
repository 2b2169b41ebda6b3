// What the standard controls share: notifications and colours asked of the parent, fonts,
// window texts and mnemonics.
#include <cctype>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

void NotifyParent(HWND control, int code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return;
    int id = static_cast<int>(GetWindowLongA(control, GWL_ID));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)control);
}

HBRUSH ControlColorBrush(HWND control, HDC dc, UINT message)
{
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = (HBRUSH)SendMessageA(parent, message, (WPARAM)dc, (LPARAM)control);
    if (!brush)
        brush =
            (HBRUSH)DefWindowProcA(parent ? parent : control, message, (WPARAM)dc, (LPARAM)control);
    return brush;
}

std::string WindowText(HWND hwnd)
{
    int length = GetWindowTextLengthA(hwnd);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

HGDIOBJ SelectControlFont(HWND control, HDC dc, HFONT font)
{
    (void)control;
    return SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
}

int FontLineHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

char MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&')
        {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i + 1]);
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : 0;
    }
    return 0;
}

bool IsUtf8Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor, UINT extraStyle)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | extraStyle;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterSystemClass(wc);
}

} // namespace w32
