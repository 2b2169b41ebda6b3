#include "kiln/app/front_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kiln/app/shell_globals.h"
#include "kiln/foundation/font_measure.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/resource_images.h"

int g_frontScrollCredits = 0;

namespace
{

constexpr int FRONT_WIDTH = 504;
constexpr int FRONT_HEIGHT = 312;
constexpr RECT CREDITS_RECT = {12, 220, 412, 303};
constexpr int CREDITS_ROWS = 83;
constexpr DWORD CREDITS_PAUSE_MS = 2000;
constexpr DWORD CREDITS_STEP_MS = 65;

std::string LoadText(UINT id)
{
    char text[512] = "";
    LoadResString(id, text, sizeof(text));
    return text;
}

// The picture at the window's origin, straight from the cache's pixels (top-down BGRA rows).
void DrawPicture(HDC dc, CRgbaBitmap& picture)
{
    if (!picture.Lock())
        return;
    const CIntPoint size = picture.GetSize();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.x;
    info.bmiHeader.biHeight = -size.y;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, 0, 0, size.x, size.y, 0, 0, size.x, size.y,
                  picture.PixelAddress(CIntPoint(0, 0)), &info, DIB_RGB_COLORS, SRCCOPY);
    picture.Unlock();
}

// Copies rows of the credits bitmap into the credits rectangle.
void ShowCreditRows(HDC dc, HDC credits, int firstRow)
{
    BitBlt(dc, CREDITS_RECT.left, CREDITS_RECT.top, CREDITS_RECT.right - CREDITS_RECT.left,
           CREDITS_ROWS, credits, 0, firstRow, SRCCOPY);
}

bool ScrollInterrupted(HWND window)
{
    MSG msg;
    if (PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        return true;
    if (PeekMessageA(&msg, window, WM_KEYUP, WM_KEYUP, PM_NOREMOVE) && msg.wParam == VK_ESCAPE)
        return true;
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

} // namespace

void PaintFrontScreen(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    CRgbaBitmap* picture = LoadResourceImage(static_cast<int>(IDS_FRONT_PICTURE));
    if (!picture)
    {
        // Without its picture the front screen stays empty.
        EndPaint(window, &ps);
        return;
    }
    DrawPicture(dc, *picture);

    // The platform word, one line centred in its box.
    const std::string word = LoadText(IDS_PLATFORM_WORD);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    RECT wordBox = {123, 152, 163 + GetTextWidth(word.c_str(), 0, 9), 152 + GetFontHeight(0, 9)};
    DrawTextA(dc, word.c_str(), -1, &wordBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);

    // The credits: heading and body measured with word breaks, drawn into a white bitmap.
    const std::string heading = LoadText(IDS_CREDITS_HEADING);
    std::string body;
    for (UINT id = IDS_CREDITS_FIRST; id <= IDS_CREDITS_LAST; ++id)
        body += LoadText(id);
    LOGFONTA ansi{};
    GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof(ansi), &ansi);
    LOGFONTA bold{};
    bold.lfHeight = 14;
    bold.lfWeight = FW_ULTRABOLD;
    std::strncpy(bold.lfFaceName, ansi.lfFaceName, LF_FACESIZE - 1);
    HFONT headingFont = CreateFontIndirectA(&bold);
    HFONT bodyFont = Shell().m_uiFont ? Shell().m_uiFont : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    const int width = CREDITS_RECT.right - CREDITS_RECT.left;
    RECT headingRect = {0, 0, width, 0};
    RECT bodyRect = {0, 0, width, 0};
    HDC memory = CreateCompatibleDC(dc);
    oldFont = SelectObject(memory, headingFont);
    DrawTextA(memory, heading.c_str(), -1, &headingRect, DT_WORDBREAK | DT_CALCRECT);
    SelectObject(memory, bodyFont);
    DrawTextA(memory, body.c_str(), -1, &bodyRect, DT_WORDBREAK | DT_CALCRECT);
    const int headingHeight = headingRect.bottom;
    const int textBottom = headingHeight + bodyRect.bottom;
    const int bitmapHeight = std::max(textBottom, CREDITS_ROWS);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, bitmapHeight);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT all = {0, 0, width, bitmapHeight};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    SelectObject(memory, headingFont);
    headingRect = {0, 0, width, headingHeight};
    DrawTextA(memory, heading.c_str(), -1, &headingRect, DT_WORDBREAK);
    SelectObject(memory, bodyFont);
    bodyRect = {0, headingHeight, width, textBottom};
    DrawTextA(memory, body.c_str(), -1, &bodyRect, DT_WORDBREAK);
    ShowCreditRows(dc, memory, 0);

    if (g_frontScrollCredits)
    {
        BusyWait(CREDITS_PAUSE_MS);
        for (int offset = 0; offset < textBottom - (CREDITS_RECT.bottom - CREDITS_RECT.top); ++offset)
        {
            if (ScrollInterrupted(window))
                break;
            BusyWait(CREDITS_STEP_MS);
            ShowCreditRows(dc, memory, offset);
        }
    }

    SelectObject(memory, oldBitmap);
    SelectObject(memory, oldFont);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(headingFont);
    ReleaseResourceImage(static_cast<int>(IDS_FRONT_PICTURE));
    EndPaint(window, &ps);
}

void ShowFrontScreen()
{
    g_frontScrollCredits = 1;
    DialogBoxParamA(Shell().m_instance, "FRONT_DIALOG", Shell().m_frame, FrontDialogProc, 0);
    g_frontScrollCredits = 0;
}

INT_PTR CALLBACK FrontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - FRONT_WIDTH) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - FRONT_HEIGHT) / 2, FRONT_WIDTH, FRONT_HEIGHT,
                     SWP_NOZORDER | SWP_SHOWWINDOW);
        break;
    case WM_PAINT:
        PaintFrontScreen(dialog);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
    return 0;
}
