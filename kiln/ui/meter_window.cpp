#include "kiln/ui/meter_window.h"

#include <algorithm>
#include <cstring>

#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_colors.h"

namespace
{

const char* const METER_CLASS = "MeterClass";
constexpr int METER_WIDTH = 300;
constexpr int METER_HEIGHT = 80;
constexpr RECT BAR_RECT{10, 40, 210, 58};

struct CMeter
{
    HWND m_window = nullptr;
    HWND m_stop = nullptr;
    HWND m_title = nullptr;
    int m_count = 0;
    int m_total = 0;
    bool m_stopPressed = false; // Stop answered a click through the message loop
};

CMeter g_meter;

void DrawBar(HDC dc, bool frame)
{
    RECT r = BAR_RECT;
    if (frame)
    {
        RECT edge = r;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
    InflateRect(&r, -2, -2);
    int width = r.right - r.left;
    int filled = 0;
    if (g_meter.m_total > 0)
        filled =
            static_cast<int>(static_cast<long long>(width) *
                             std::clamp(g_meter.m_count, 0, g_meter.m_total) / g_meter.m_total);
    RECT done{r.left, r.top, r.left + filled, r.bottom};
    RECT rest{r.left + filled, r.top, r.right, r.bottom};
    FillRect(dc, &done, GetSysColorBrush(COLOR_ACTIVECAPTION));
    FillRect(dc, &rest, GetUiFaceBrush());
}

void Redraw(bool frame)
{
    if (!g_meter.m_window)
        return;
    HDC dc = GetDC(g_meter.m_window);
    if (!dc)
        return;
    DrawBar(dc, frame);
    ReleaseDC(g_meter.m_window, dc);
}

LRESULT CALLBACK MeterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc && hwnd == g_meter.m_window)
            DrawBar(dc, true);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == METER_STOP_ID && HIWORD(wParam) == BN_CLICKED)
            g_meter.m_stopPressed = true;
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetBkColor((HDC)wParam, g_uiFaceColor);
        return (LRESULT)GetUiFaceBrush();
    case WM_DESTROY:
        if (hwnd == g_meter.m_window)
            g_meter = CMeter();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool StopRect(RECT* r)
{
    return g_meter.m_stop && IsWindowEnabled(g_meter.m_stop) && GetWindowRect(g_meter.m_stop, r);
}

// The three ways to stop: Enter on the meter, a press on Stop, and the cancellation test.
bool LookForStop()
{
    MSG m;
    for (HWND target : {g_meter.m_window, g_meter.m_stop})
    {
        if (target && PeekMessageA(&m, target, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
            m.wParam == VK_RETURN)
        {
            PeekMessageA(&m, target, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
            return true;
        }
    }
    if (g_meter.m_stopPressed)
        return true;
    RECT stop;
    if (StopRect(&stop))
    {
        if (PeekMessageA(&m, g_meter.m_stop, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE))
            return true;
        POINT cursor;
        GetCursorPos(&cursor);
        if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) && PtInRect(&stop, cursor))
            return true;
    }
    return GetNestedProgress().PollCancel() != 0;
}

void SetTitle(const char* title)
{
    if (g_meter.m_title)
        SetWindowTextA(g_meter.m_title, title ? title : "");
    if (g_meter.m_title)
        UpdateWindow(g_meter.m_title);
}

} // namespace

namespace
{

class CMeterWindowMeter final : public IProgressMeter
{
public:
    int Open(int noCancel) override
    {
        RegisterMeterClass();
        CreateMeterWindow(noCancel);
        return MeterWindowExists() ? 1 : 0;
    }
    int Update(const char* title, int count, int total, bool setTitle, int noCancel) override
    {
        return UpdateMeterProgress(title, count, total, setTitle, false, noCancel);
    }
    void Close() override { DestroyMeterWindow(); }
};

} // namespace

IProgressMeter& GetMeterWindowMeter()
{
    static CMeterWindowMeter meter;
    return meter;
}

void RegisterMeterClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = MeterProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetUiFaceBrush();
    wc.lpszClassName = METER_CLASS;
    wc.hInstance = GetModuleHandleA(nullptr);
    RegisterClassA(&wc);
}

int CreateMeterWindow(int noCancel)
{
    if (g_meter.m_window && IsWindow(g_meter.m_window))
        return 1;
    g_meter = CMeter();
    HWND owner = GetFrameWindow();
    int x = (GetSystemMetrics(SM_CXSCREEN) - METER_WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - METER_HEIGHT) / 2;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window = CreateWindowExA(0, METER_CLASS, "", WS_POPUP | WS_BORDER, x, y, METER_WIDTH,
                                  METER_HEIGHT, owner, nullptr, instance, nullptr);
    if (!window)
        return 1;
    g_meter.m_window = window;
    char stopText[256];
    if (!LoadResString(IDS_STOP, stopText, sizeof(stopText)))
        std::strcpy(stopText, "Stop");
    RECT client;
    GetClientRect(window, &client);
    g_meter.m_stop = CreateWindowExA(0, "button", stopText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                     client.right - 10 - 70, (client.bottom - 26) / 2, 70, 26,
                                     window, (HMENU)(INT_PTR)METER_STOP_ID, instance, nullptr);
    g_meter.m_title =
        CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 10, 10, 200,
                        15, window, nullptr, instance, nullptr);
    HGDIOBJ font = GetStockObject(ANSI_VAR_FONT);
    if (g_meter.m_title)
        SendMessageA(g_meter.m_title, WM_SETFONT, (WPARAM)font, FALSE);
    if (g_meter.m_stop)
    {
        SendMessageA(g_meter.m_stop, WM_SETFONT, (WPARAM)font, FALSE);
        if (noCancel)
            EnableWindow(g_meter.m_stop, FALSE);
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return 1;
}

void DestroyMeterWindow()
{
    if (!g_meter.m_window)
        return;
    HWND window = g_meter.m_window;
    if (g_meter.m_stop)
        DestroyWindow(g_meter.m_stop);
    if (g_meter.m_title)
        DestroyWindow(g_meter.m_title);
    if (IsWindow(window))
        DestroyWindow(window);
    g_meter = CMeter();
    UnregisterClassA(METER_CLASS, GetModuleHandleA(nullptr));
}

bool MeterWindowExists()
{
    return g_meter.m_window && IsWindow(g_meter.m_window);
}

HWND GetMeterWindow()
{
    return MeterWindowExists() ? g_meter.m_window : nullptr;
}

int UpdateMeterProgress(const char* title, int count, int total, bool setTitle, bool closeWhenFull,
                        int noCancel)
{
    if (!MeterWindowExists())
        return 0;
    if (!noCancel && LookForStop())
    {
        DestroyMeterWindow();
        return 1;
    }
    if (setTitle)
        SetTitle(title);
    g_meter.m_count = count;
    g_meter.m_total = total;
    Redraw(setTitle);
    if (closeWhenFull && count == total)
        DestroyMeterWindow();
    return 0;
}

int UpdateMeterWindow(const char* title, int count, int total, int redrawFrame, int noCancel)
{
    if (!MeterWindowExists())
        return 1;
    if (!noCancel && LookForStop())
    {
        DestroyMeterWindow();
        return 1;
    }
    if (redrawFrame && g_meter.m_title && GetWindowTextLengthA(g_meter.m_title) == 0)
        SetTitle(title);
    g_meter.m_count = count;
    g_meter.m_total = total;
    Redraw(redrawFrame != 0);
    if (count == total)
        DestroyMeterWindow();
    return 0;
}
