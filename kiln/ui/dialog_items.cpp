#include "kiln/ui/dialog_items.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kiln/foundation/messages.h"
#include "kiln/foundation/units.h"
#include "kiln/ui/ui_colors.h"

namespace
{

constexpr int TEXT_SIZE = 256;

LONG g_dialogBaseUnits = 0;

} // namespace

int AddComboString(HWND dialog, int id, const char* text)
{
    return static_cast<int>(
        SendDlgItemMessageA(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(-1), (LPARAM)text));
}

int GetComboSelection(HWND dialog, int id)
{
    LRESULT sel = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return sel < 0 ? 0 : static_cast<int>(sel) + 1;
}

void SetComboSelection(HWND dialog, int id, int entry)
{
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(entry - 1), 0);
}

void CenterWindowOnScreen(HWND window)
{
    RECT r;
    if (!GetWindowRect(window, &r))
        return;
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(window);
}

void EnableDialogItem(HWND dialog, int id, int enable)
{
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

void ShowDialogItem(HWND dialog, int id, int show)
{
    ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

void FocusWindow(HWND window)
{
    SetFocus(window);
}

int GetDialogCheck(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    SetFocus(item);
    return static_cast<int>(SendMessageA(item, BM_GETCHECK, 0, 0));
}

void SetDialogCheck(HWND dialog, int id, int state)
{
    HWND item = GetDlgItem(dialog, id);
    SetFocus(item);
    SendMessageA(item, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

void GetDialogItemText(HWND dialog, int id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    GetDlgItemTextA(dialog, id, buffer, size < TEXT_SIZE ? size : TEXT_SIZE);
}

long GetDialogItemLong(HWND dialog, int id)
{
    char text[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return std::atol(text);
}

double GetDialogItemNumber(HWND dialog, int id)
{
    char text[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    DecimalToDot(text);
    return std::atof(text);
}

bool GetDialogItemInteger(HWND dialog, int id, int* value)
{
    char text[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    if (!IsIntegerText(text))
        return false;
    if (value)
        *value = std::atoi(text);
    return true;
}

bool GetDialogItemDouble(HWND dialog, int id, double* value)
{
    char text[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    if (!IsDecimalText(text))
        return false;
    DecimalToDot(text);
    if (value)
        *value = std::atof(text);
    return true;
}

void SetDialogItemInt(HWND dialog, int id, int value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d", value);
    SetDlgItemTextA(dialog, id, text);
}

void SetDialogItemFloat(HWND dialog, int id, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%3.2f", value);
    DotToDecimal(text);
    SetDlgItemTextA(dialog, id, text);
}

void SetDialogItemTextIfChanged(HWND dialog, int id, const char* text)
{
    char now[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, now, sizeof(now));
    if (std::strcmp(now, text ? text : "") != 0)
        SetDlgItemTextA(dialog, id, text ? text : "");
}

void SelectDialogItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    SetFocus(item);
    SendMessageA(item, EM_SETSEL, 0, -1);
}

void SetWindowTextFromString(HWND window, UINT stringId)
{
    char text[TEXT_SIZE];
    LoadResString(stringId, text, sizeof(text));
    SetWindowTextA(window, text);
}

RECT GetDialogItemRect(HWND dialog, int id)
{
    RECT r{0, 0, 0, 0};
    HWND item = GetDlgItem(dialog, id);
    if (!item || !GetWindowRect(item, &r))
        return RECT{0, 0, 0, 0};
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void DrawDialogItemFrame(HWND dialog, int id)
{
    RECT r = GetDialogItemRect(dialog, id);
    InflateRect(&r, 2, 2);
    HDC dc = GetDC(dialog);
    if (!dc)
        return;
    FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(dialog, dc);
}

void GetSliderPlacement(HWND dialog, int firstId, int secondId, int* x, int* y, int* width)
{
    RECT first = GetDialogItemRect(dialog, firstId);
    RECT second = GetDialogItemRect(dialog, secondId);
    LONG bottom = first.bottom > second.bottom ? first.bottom : second.bottom;
    if (x)
        *x = first.left - 2;
    if (y)
        *y = bottom + 2;
    if (width)
        *width = (second.right - first.left) + 4;
}

void RecordDialogBaseUnits()
{
    g_dialogBaseUnits = GetDialogBaseUnits();
}

void MapDialogPoint(HWND dialog, int* x, int* y)
{
    if (!g_dialogBaseUnits)
        RecordDialogBaseUnits();
    int baseX = LOWORD(g_dialogBaseUnits);
    int baseY = HIWORD(g_dialogBaseUnits);
    if (baseY == 0)
        return;
    int dx = x ? static_cast<int>(static_cast<long long>(*x) * baseX / baseY) : 0;
    int dy = y ? static_cast<int>(static_cast<long long>(*y) * baseX / baseY) : 0;
    RECT r{0, 0, dx, dy};
    MapDialogRect(dialog, &r);
    if (x)
        *x = r.right - r.left;
    if (y)
        *y = r.bottom - r.top;
}

INT_PTR HandleDialogCtlColor(WPARAM wParam, LPARAM lParam, INT_PTR* result, UINT message)
{
    INT_PTR answer = 0;
    HDC dc = (HDC)wParam;
    switch (message)
    {
    case WM_CTLCOLORSTATIC:
    {
        HWND item = (HWND)lParam;
        RECT r{};
        if (item && GetClientRect(item, &r) && r.bottom - r.top == 2)
        {
            // A thin static is the classic etched separator: shadow over highlight.
            RECT top{r.left, r.top, r.right, r.top + 1};
            RECT bottom{r.left, r.top + 1, r.right, r.top + 2};
            HBRUSH shadow = CreateSolidBrush(g_uiShadowColor);
            HBRUSH light = CreateSolidBrush(g_uiHighlightColor);
            FillRect(dc, &top, shadow);
            FillRect(dc, &bottom, light);
            DeleteObject(shadow);
            DeleteObject(light);
            answer = (INT_PTR)GetStockObject(NULL_BRUSH);
            break;
        }
        [[fallthrough]];
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        SetBkColor(dc, g_uiFaceColor);
        answer = (INT_PTR)GetUiFaceBrush();
        break;
    default:
        break;
    }
    if (result)
        *result = answer;
    return answer;
}

void EndComboFill(HWND, int) {}

bool GetDialogIntInRange(HWND dialog, int id, int* value, int minimum, int maximum)
{
    char text[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    long long n = 0;
    for (const char* q = p; *q; ++q)
    {
        if (*q < '0' || *q > '9')
            return false;
        // Long digit strings lie outside every int range; stop before the sum overflows.
        if (n < 10000000000LL)
            n = n * 10 + (*q - '0');
    }
    if (p != text && !*p)
        return false; // a sign alone
    if (text[0] == '-')
        n = -n;
    if (n < minimum || n > maximum)
        return false;
    if (value)
        *value = static_cast<int>(n);
    return true;
}

bool GetDialogItemDoubleInRange(HWND dialog, int id, double* value, double minimum,
                                double maximum)
{
    char text[TEXT_SIZE];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    for (char* p = text; *p; ++p)
        if (*p == ',')
            *p = '.';
    char* end = nullptr;
    double v = std::strtod(text, &end);
    bool number = end != text && *end == '\0' && v == v;
    if (!number)
    {
        // The message names the range this item takes (the same bounds for every item would
        // mislead).
        ShowErrorBox(1043, minimum, maximum);
        SelectDialogItemText(dialog, id);
        return false;
    }
    if (v < minimum || v > maximum)
    {
        ShowErrorBox(1041);
        double nearest = v < minimum ? minimum : maximum;
        char bound[64];
        std::snprintf(bound, sizeof(bound), "%g", nearest);
        SetDlgItemTextA(dialog, id, bound);
        SelectDialogItemText(dialog, id);
        if (value)
            *value = nearest;
        return false;
    }
    if (value)
        *value = v;
    return true;
}

void GetDialogItemEdgePoint(HWND dialog, int id, bool top, int* x, int* y)
{
    RECT r = GetDialogItemRect(dialog, id);
    if (x)
        *x = (r.left + r.right) / 2;
    if (y)
        *y = top ? r.top : r.bottom;
}

void DrawTextInBox(HWND window, const RECT& rect, POINT at, const char* text)
{
    HDC dc = GetDC(window);
    if (!dc)
        return;
    RECT r{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    FillRect(dc, &r, GetUiFaceBrush());
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    int oldBk = SetBkMode(dc, TRANSPARENT);
    const char* t = text ? text : "";
    TextOutA(dc, at.x, at.y, t, static_cast<int>(std::strlen(t)));
    SetBkMode(dc, oldBk);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

void TrimNumberText(char* text)
{
    if (!text)
        return;
    char* point = std::strchr(text, '.');
    if (point)
    {
        char* end = text + std::strlen(text);
        while (end > point + 1 && end[-1] == '0')
            --end;
        if (end == point + 1)
            end = point;
        *end = '\0';
    }
    DotToDecimal(text);
}
