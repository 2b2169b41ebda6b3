#include "kiln/ui/ui_services.h"

#include <win32.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/ui/ui_shell.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr RECT SPLASH_STATUS_BAND = {10, 208, 260, 221};

void DrawSplashText(const char* text)
{
    HWND splash = GetUiShell()->GetSplashWindow();
    if (!splash || !IsWindow(splash))
        return;
    HDC dc = GetDC(splash);
    if (!dc)
        return;
    RECT band = SPLASH_STATUS_BAND;
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, text, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    ReleaseDC(splash, dc);
    // The step the line names may take a while: it is seen while that step runs.
    GdiFlush();
}

std::string FormatStatus(int stringId, va_list args)
{
    char format[256] = "";
    LoadResString(static_cast<UINT>(stringId), format, sizeof(format));
    char text[512] = "";
    std::vsnprintf(text, sizeof(text), format, args);
    return std::string(text) + "...";
}

class CSplashStatusLine final : public ISplashStatus
{
public:
    void ShowSplashStatus(unsigned stringId) override { ::ShowSplashStatus(static_cast<int>(stringId)); }
};

CSplashStatusLine g_splashLine;
int g_modalDepth = 0;

// The windows a modal job switches off: the frame's menus and every palette and document.
void EnableInterface(bool enable)
{
    HWND frame = GetFrameWindow();
    UINT flag = MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED);
    if (frame)
    {
        if (HMENU system = GetSystemMenu(frame, FALSE))
            for (int i = 0, n = GetMenuItemCount(system); i < n; ++i)
                EnableMenuItem(system, static_cast<UINT>(i), flag);
        if (HMENU bar = GetMenu(frame))
        {
            for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i)
                EnableMenuItem(bar, static_cast<UINT>(i), flag);
            DrawMenuBar(frame);
        }
    }
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        EnableWindow(w->GetHandle(), enable);
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        EnableWindow(w->GetHandle(), enable);
}

} // namespace

void ShowSplashStatus(int stringId, ...)
{
    va_list args;
    va_start(args, stringId);
    std::string text = FormatStatus(stringId, args);
    va_end(args);
    DrawSplashText(text.c_str());
}

ISplashStatus& GetSplashStatusLine()
{
    return g_splashLine;
}

void DestroyModelessDialog()
{
    IUiShell* shell = GetUiShell();
    HWND dialog = shell->GetModelessDialog();
    if (!dialog)
        return;
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    shell->ForgetModelessDialog();
}

void DisableUiForModal()
{
    if (g_modalDepth++ == 0)
        EnableInterface(false);
}

void EnableUiAfterModal()
{
    if (g_modalDepth == 0)
        return;
    if (--g_modalDepth == 0)
        EnableInterface(true);
}

bool IsUiDisabledForModal()
{
    return g_modalDepth > 0;
}

