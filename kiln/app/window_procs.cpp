#include "kiln/app/window_procs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/front_screen.h"
#include "kiln/app/key_tables.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/foundation/messages.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/palettes/ribbon.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/plugins/twain_acquire.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/shell_resources.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr UINT FIRST_MDI_CHILD_ID = 100;
constexpr int MAX_TRACK_SIZE = 4096;
constexpr int CRASH_POSITION_UNSET = static_cast<int>(0x80000001u);

int g_scrollInProgress = 0;
int g_crashDialogOpen = 0;
int g_crashDialogX = CRASH_POSITION_UNSET;
int g_crashDialogY = CRASH_POSITION_UNSET;
int g_lastTickYielded = 0;
// Set by the frame when an accelerator's command arrives.
bool g_acceleratorCommand = false;

class CProcessExit final : public IImmediateExit
{
public:
    void ExitNow(int exitCode) override { ExitProcess(static_cast<UINT>(exitCode)); }
};

CProcessExit g_processExit;

// Any message up to WM_USER waiting, timer and paint messages included.
bool InputWaiting()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, WM_USER, PM_NOREMOVE) != 0;
}

CWindow* ActiveDocumentWindow()
{
    return Shell().m_mdiClient ? CWindow::FromHandle(GetWindow(Shell().m_mdiClient, GW_CHILD)) : nullptr;
}

void LimitTrackSize(LPARAM lParam)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMaxTrackSize.x = MAX_TRACK_SIZE;
    info->ptMaxTrackSize.y = MAX_TRACK_SIZE;
}

// The text of the "CmdLine" mapping, never read past the end of its view.
std::string ReadCommandLineMapping()
{
    std::string text;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "CmdLine");
    if (!mapping)
        return text;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))
    {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(view, &info, sizeof(info)) == sizeof(info))
        {
            const char* begin = static_cast<const char*>(view);
            const std::size_t limit =
                info.RegionSize - (begin - static_cast<const char*>(info.BaseAddress));
            text.assign(begin, strnlen(begin, limit));
        }
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return text;
}

void OpenDroppedFiles(HDROP drop)
{
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        // Names of any length: the buffer is sized from the name itself.
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        std::vector<char> name(length + 1);
        if (DragQueryFileA(drop, i, name.data(), length + 1))
            OpenFileByPath(name.data());
    }
    DragFinish(drop);
}

void OnFrameSysKey(HWND hwnd, UINT message)
{
    (void)hwnd;
    CWindow* document = ActiveDocumentWindow();
    if (document)
    {
        if ((GetKeyState(VK_BACK) & 0x8000) || (GetKeyState(VK_DELETE) & 0x8000))
        {
            document->OnKey(39, 0);
            return;
        }
        if (GetKeyState(VK_F10) & 0x8000)
        {
            document->OnKey(60, 0);
            return;
        }
    }
    CToolsPalette* tools = GetPalettes().tools;
    CStatusBarPalette* bar = GetPalettes().statusBar;
    if (!tools || !bar)
        return;
    int modifier = message == WM_SYSKEYDOWN ? TOOL_HELP_ALT : TOOL_HELP_NO_KEY;
    if (tools->GetToolHelpId(modifier) == -1)
        modifier = TOOL_HELP_NO_KEY;
    CIntRect rect;
    CursorId cursor = 0;
    if (document && document->GetCursor(&rect, &cursor))
        SetCursorById(cursor);
    bar->ShowToolHelp(modifier);
}

LRESULT FrameMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Shell().m_cmdLineMessage && message == Shell().m_cmdLineMessage)
    {
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        const std::string path = ReadCommandLineMapping();
        if (!path.empty())
            OpenFileByPath(path.c_str());
        SetForegroundWindow(Shell().m_frame ? Shell().m_frame : hwnd);
        return 0;
    }
    switch (message)
    {
    case WM_CREATE:
    {
        CLIENTCREATESTRUCT client{};
        client.hWindowMenu = Shell().m_menu ? GetSubMenu(Shell().m_menu, WINDOW_MENU_POSITION) : nullptr;
        client.idFirstChild = FIRST_MDI_CHILD_ID;
        Shell().m_mdiClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                      0, 0, 0, hwnd, nullptr, Shell().m_instance, &client);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
    {
        const int width = LOWORD(lParam);
        if (CStatusBarPalette* bar = GetPalettes().statusBar)
            bar->FitToFrame(width, HIWORD(lParam));
        int top = 0;
        int height = HIWORD(lParam) - GetUiShell()->GetStatusBarHeight();
        // The documents' area starts below a shown Ribbon.
        CRibbon* ribbon = GetPalettes().ribbon;
        if (ribbon && ribbon->GetHostWindow() && ribbon->GetHostWindow()->IsVisible())
        {
            top = ribbon->GetOuterRect().Height();
            height -= top;
        }
        if (Shell().m_mdiClient)
            MoveWindow(Shell().m_mdiClient, 0, top, width, height > 0 ? height : 0, TRUE);
        return 0;
    }
    case WM_CLOSE:
        if (g_app)
            g_app->QueryQuit();
        return 0;
    case WM_QUERYENDSESSION:
        return g_app ? g_app->QueryQuit() : 1;
    case WM_SYSCOLORCHANGE:
        LoadUiColorScheme();
        break;
    case WM_GETMINMAXINFO:
        LimitTrackSize(lParam);
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        OnFrameSysKey(hwnd, message);
        // Releasing Alt or F10 never opens the menu bar.
        if (message == WM_SYSKEYUP)
            return 0;
        break;
    case WM_COMMAND:
    {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) == 1)
            g_acceleratorCommand = true;
        if (id == ID_WINDOW_CASCADE)
            SendMessageA(Shell().m_mdiClient, WM_MDICASCADE, 0, 0);
        else if (id == ID_WINDOW_TILE)
            SendMessageA(Shell().m_mdiClient, WM_MDITILE, 0, 0);
        else if (id == ID_WINDOW_ARRANGE_ICONS)
            SendMessageA(Shell().m_mdiClient, WM_MDIICONARRANGE, 0, 0);
        // The Effects entries run ahead of the routing: a filter's item is only chosen while
        // its category is enabled, so the routing's grey check has nothing to add.
        else if (g_app)
        {
            int category = 0;
            int index = 0;
            if (MapEffectsCommand(id, &category, &index))
                g_app->RunEffectsCommand(category, index);
            else
                g_app->RouteCommand(id);
        }
        break;
    }
    case WM_INITMENU:
        if (g_app)
            g_app->UpdateMenus();
        break;
    case WM_DROPFILES:
        OpenDroppedFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel goes to the focus, which is the frame after a menu or a palette: it
        // scrolls the active document all the same.
        if (Shell().m_mdiClient)
            if (HWND active = reinterpret_cast<HWND>(SendMessageA(Shell().m_mdiClient, WM_MDIGETACTIVE, 0, 0)))
                return SendMessageA(active, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefFrameProcA(hwnd, Shell().m_mdiClient, message, wParam, lParam);
}

// One scroll message of a document window; the steps come from the window's port.
void OnDocumentScroll(CWindow* w, HWND hwnd, bool horizontal, WPARAM wParam)
{
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    const WindowPort* port = w->GetPort();
    const int line = horizontal ? port->m_horzLineStep : port->m_vertLineStep;
    const int page = horizontal ? port->m_horzPageStep : port->m_vertPageStep;
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(hwnd, bar, &minimum, &maximum);
    const int position = GetScrollPos(hwnd, bar);
    int next = position;
    bool moves = false;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        moves = position > minimum;
        next = std::max(position - line, minimum);
        break;
    case SB_LINEDOWN:
        moves = position < maximum;
        next = std::min(position + line, maximum);
        break;
    case SB_PAGEUP:
        moves = position > minimum;
        next = std::max(position - page, minimum);
        break;
    case SB_PAGEDOWN:
        moves = position < maximum;
        next = std::min(position + page, maximum);
        break;
    case SB_THUMBPOSITION:
        moves = true;
        next = static_cast<short>(HIWORD(wParam));
        break;
    case SB_ENDSCROLL:
        if (g_scrollInProgress)
        {
            w->EndScroll();
            g_scrollInProgress = 0;
        }
        return;
    default:
        return;
    }
    if (!moves)
        return;
    if (!g_scrollInProgress)
    {
        w->BeginScroll();
        g_scrollInProgress = 1;
    }
    if (horizontal)
        w->SetScrollX(next);
    else
        w->SetScrollY(next);
    SetScrollPos(hwnd, bar, next, TRUE);
}

// A wheel notch scrolls three lines, as the scroll bar's arrows would; with Shift it scrolls
// across. Each turn is one scroll, so the window redraws once it ends.
void OnDocumentWheel(CWindow* w, HWND hwnd, WPARAM wParam)
{
    const int delta = static_cast<short>(HIWORD(wParam));
    const bool horizontal = (LOWORD(wParam) & MK_SHIFT) != 0;
    const int lines = (delta < 0 ? -delta : delta) * 3 / WHEEL_DELTA;
    const WPARAM step = delta < 0 ? SB_LINEDOWN : SB_LINEUP;
    for (int i = 0; i < lines; ++i)
        OnDocumentScroll(w, hwnd, horizontal, step);
    if (lines > 0)
        OnDocumentScroll(w, hwnd, horizontal, SB_ENDSCROLL);
}

bool PassesClickDuringDialog()
{
    const CursorId id = GetCurrentCursorId();
    return id == CURSOR_EYEDROPPER || id == CURSOR_BLACK_POINT || id == CURSOR_MID_POINT ||
           id == CURSOR_WHITE_POINT;
}

LRESULT DocumentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindow* w = CWindow::FromHandle(hwnd);
    const CIntPoint point(LOWORD(lParam), HIWORD(lParam));
    switch (message)
    {
    case WM_CREATE:
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* mdi = create ? static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams) : nullptr;
        if (auto* object = mdi ? reinterpret_cast<CWindow*>(mdi->lParam) : nullptr)
            object->SetHandle(hwnd);
        break;
    }
    case WM_NCDESTROY:
        // A document window's object (and with it its document) ends with its window.
        if (w && w->IsDocumentWindow())
            delete w;
        break;
    case WM_MDIACTIVATE:
        // lParam is the window being activated.
        if (w)
            w->OnActivate(reinterpret_cast<HWND>(lParam) == hwnd ? 1 : 0);
        break;
    case WM_PAINT:
    {
        LRESULT result = 0;
        if (w && GetUpdateRect(hwnd, nullptr, FALSE) && w->HandleMessage(message, wParam, lParam, &result))
            return result;
        break;
    }
    case WM_SIZE:
        if (w && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED))
            w->OnSize(CIntPoint(LOWORD(lParam), HIWORD(lParam)));
        break;
    case WM_GETMINMAXINFO:
        LimitTrackSize(lParam);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (w)
            OnDocumentScroll(w, hwnd, message == WM_HSCROLL, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (w)
            OnDocumentWheel(w, hwnd, wParam);
        return 0;
    case WM_TIMER:
        KillTimer(hwnd, wParam);
        if (w)
            w->OnTimer();
        return 0;
    case WM_SETCURSOR:
        if (w && LOWORD(lParam) == HTCLIENT)
        {
            CIntRect rect;
            CursorId id = CURSOR_ARROW;
            if (w->GetCursor(&rect, &id))
            {
                if (id != -1)
                    SetCursorById(id);
                return 0;
            }
        }
        break;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        if (GetAppModelessDialog())
            return 0;
        if (w && !w->QueryClose())
            return 0;
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (GetAppModelessDialog())
            return 0;
        break;
    case WM_LBUTTONDOWN:
        SetFocus(GetWindow(Shell().m_mdiClient, GW_CHILD));
        if (w && (!GetAppModelessDialog() || PassesClickDuringDialog()))
            w->OnButtonDown(point);
        return 0;
    case WM_LBUTTONUP:
        if (w)
            w->OnButtonUp(point);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (w)
            w->OnDoubleClick(point);
        return 0;
    case WM_MOUSEMOVE:
        if (w)
            w->OnMouseMove(point);
        return 0;
    case WM_RBUTTONDOWN:
        if (auto* d = dynamic_cast<CDocumentWindow*>(w))
            d->OnRightButtonDown(point);
        return 0;
    case WM_RBUTTONUP:
        if (auto* d = dynamic_cast<CDocumentWindow*>(w))
            d->OnRightButtonUp(point);
        return 0;
    case WM_KEYUP:
        if (auto* d = dynamic_cast<CDocumentWindow*>(w))
            d->OnKeyUp(TranslateVirtualKey(wParam));
        break;
    case WM_KEYDOWN:
        if (w)
        {
            const KeyCode code = TranslateVirtualKey(wParam);
            if (!(g_app && g_app->HandlePaletteKey(code)))
                w->OnKey(code, 0);
        }
        break;
    case WM_CHAR:
        if (w)
        {
            KeyCode code = 40;
            int character = 0;
            TranslateCharKey(wParam, &code, &character);
            if (code != 0 && code != 34)
                w->OnKey(code, character);
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (w)
            w->OnFocus(message == WM_SETFOCUS ? 1 : 0);
        break;
    default:
        break;
    }
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

} // namespace

// ---- window procedures ----

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return FrameMessage(hwnd, message, wParam, lParam);
    }
    catch (...)
    {
        ShowSystemErrorDialog();
    }
    return DefFrameProcA(hwnd, Shell().m_mdiClient, message, wParam, lParam);
}

LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return DocumentMessage(hwnd, message, wParam, lParam);
    }
    catch (...)
    {
        ShowSystemErrorDialog();
    }
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FrontWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        PaintFrontScreen(hwnd);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// ---- background work ----

void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    g_lastTickYielded = 0;
    if (!g_app)
        return;
    try
    {
        if (!g_app->AreRenderJobsIdle())
        {
            do
            {
                g_app->StepRenderJobs();
                if (InputWaiting())
                {
                    g_lastTickYielded = 1;
                    break;
                }
            } while (!g_app->AreRenderJobsIdle());
            return;
        }
        while (!g_app->AreRefreshQueuesIdle())
        {
            g_app->StepRefreshQueues();
            if (InputWaiting())
            {
                g_lastTickYielded = 1;
                break;
            }
        }
        // The windows the moved Preview palette uncovered have repainted: grab them now.
        if (g_app->AreRefreshQueuesIdle() && g_app->IsPreviewRefreshPending())
            if (CPreviewBox* preview = GetPalettes().preview)
                preview->RefreshFromScreen();
    }
    catch (...)
    {
        ShowSystemErrorDialog();
    }
}

int DidLastTickYield()
{
    return g_lastTickYielded;
}

// ---- the loop ----

namespace
{

// The filters of one message in their order; true when one of them took it.
bool FilterMessage(MSG* msg)
{
    // An enabled TWAIN source sees every message first; its own go no further.
    if (g_app && g_app->IsTwainEnabled() && !ProcessTwainEvent(msg))
        return true;
    if (Shell().m_mdiClient && TranslateMDISysAccel(Shell().m_mdiClient, msg))
        return true;
    if (Shell().m_frame && Shell().m_accelerators)
    {
        g_acceleratorCommand = false;
        if (TranslateAcceleratorA(Shell().m_frame, Shell().m_accelerators, msg))
        {
            // The key of a grey item is taken without its command; the user hears the refusal
            // as from a refused command.
            if (!g_acceleratorCommand &&
                (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN))
                SoundBeep();
            return true;
        }
    }
    HWND dialog = GetAppModelessDialog();
    if (dialog && IsDialogMessageA(dialog, msg))
        return true;
    return false;
}

void HandleLoopMessage(MSG* msg)
{
    if (FilterMessage(msg))
        return;
    TranslateMessage(msg);
    if (msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP)
    {
        FrameWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        return;
    }
    if (msg->message == WM_MOUSEMOVE && msg->hwnd && msg->hwnd == Shell().m_mdiClient)
        ShowReadyStatus();
    DispatchMessageA(msg);
}

} // namespace

int RunMessageLoop()
{
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        try
        {
            HandleLoopMessage(&msg);
        }
        catch (...)
        {
            ShowSystemErrorDialog();
        }
    }
    return static_cast<int>(msg.wParam);
}

// ---- the system error dialog ----

CServiceSlot<IImmediateExit> g_immediateExitService("immediate exit");

IImmediateExit& GetProcessImmediateExit()
{
    return g_processExit;
}

void ShowSystemErrorDialog()
{
    if (g_crashDialogOpen)
        return;
    g_crashDialogOpen = 1;
    DialogBoxParamA(Shell().m_instance, "CRASH_DIALOG", Shell().m_frame, SystemErrorDialogProc, 0);
    g_crashDialogOpen = 0;
}

INT_PTR CALLBACK SystemErrorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        RECT r{};
        GetWindowRect(dialog, &r);
        if (g_crashDialogX == CRASH_POSITION_UNSET)
        {
            g_crashDialogX = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
            g_crashDialogY = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
        }
        SetWindowPos(dialog, nullptr, g_crashDialogX, g_crashDialogY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        break;
    }
    case WM_WINDOWPOSCHANGED:
    {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOMOVE))
        {
            g_crashDialogX = pos->x;
            g_crashDialogY = pos->y;
        }
        break;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        DrawIcon(dc, 12, 15, LoadIconA(nullptr, IDI_ERROR));
        EndPaint(dialog, &ps);
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == CRASH_CONTINUE)
            EndDialog(dialog, CRASH_CONTINUE);
        else if (LOWORD(wParam) == CRASH_EXIT)
        {
            PostQuitMessage(0);
            // Nothing of the orderly shut-down runs, but no swap file may stay behind.
            CloseSwapFiles();
            EndDialog(dialog, CRASH_EXIT);
            if (IImmediateExit* exit = g_immediateExitService.Require())
                exit->ExitNow(0);
        }
        break;
    default:
        break;
    }
    return 0;
}

void SoundBeep()
{
    MessageBeep(0);
}

void ShowReadyStatus()
{
    CStatusBarPalette* bar = GetPalettes().statusBar;
    if (!bar)
        return;
    char ready[256] = "";
    LoadResString(5003, ready, sizeof(ready));
    bar->SetMessage(ready, false);
}

BOOL CALLBACK CloseWindowWithTitle(HWND window, LPARAM text)
{
    char title[256] = "";
    if (GetWindowTextA(window, title, sizeof(title)) > 0 &&
        std::strcmp(title, reinterpret_cast<const char*>(text)) == 0)
    {
        SendMessageA(window, WM_CLOSE, 0, 0);
        return FALSE;
    }
    return TRUE;
}
