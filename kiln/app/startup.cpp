#include "kiln/app/startup.h"

#include <cstring>
#include <string>

#include "kiln/app/application.h"
#include "kiln/app/batch_convert.h"
#include "kiln/app/composition_root.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup_values.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/separation_tables.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/rect_node_pool.h"
#include "kiln/kernels/ordered_dither.h"
#include "kiln/paint/tablet.h"
#include "kiln/plugins/host_component_registration.h"
#include "kiln/plugins/twain_acquire.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/shell_resources.h"
#include "kiln/resources/string_table.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile_startup.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/level_display.h"
#include "kiln/tools/text_tool.h"
#include "kiln/ui/resource_images.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/ui_services.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr const char* STARTUP_WINDOW_TITLE = "kiln";
constexpr int FRONT_WIDTH = 504;
constexpr int FRONT_HEIGHT = 312;

std::string g_classNames[4];
std::vector<std::string> g_trace;

struct CSystemsState
{
    bool m_rectNodes = false;
    bool m_separation = false;
    bool m_unitColors = false;
    bool m_engine = false;
    bool m_strokeSampler = false;
};
CSystemsState g_systems;

void Trace(const char* step)
{
    g_trace.emplace_back(step);
}

void MakeClassNames(const char* title)
{
    const char* suffixes[4] = {":Frame", ":Comp", ":Front", ":Panel"};
    for (int i = 0; i < 4; ++i)
        g_classNames[i] = MakeClassName(title, suffixes[i]);
}

void RegisterWindowClasses()
{
    HICON appIcon = LoadIconA(Shell().m_instance, "APPICON");
    HICON systemIcon = LoadIconA(nullptr, IDI_APPLICATION);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    struct ClassRow
    {
        int m_name;
        WNDPROC m_proc;
        UINT m_style;
        int m_extra;
        HICON m_icon;
        LPCSTR m_cursor;
        HBRUSH m_background;
    };
    const ClassRow rows[] = {
        {0, FrameWindowProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0, appIcon, IDC_ARROW, white},
        {1, DocumentWindowProc, CS_DBLCLKS, sizeof(LONG_PTR), appIcon, IDC_ARROW, white},
        {2, FrontWindowProc, 0, sizeof(LONG_PTR), systemIcon, IDC_WAIT, white},
    };
    // The palette group windows' class is the toolkit's own (CPaletteGroupWindow registers it).
    for (const ClassRow& row : rows)
    {
        WNDCLASSA wc{};
        wc.style = row.m_style;
        wc.lpfnWndProc = row.m_proc;
        wc.cbWndExtra = row.m_extra;
        wc.hInstance = Shell().m_instance;
        wc.hIcon = row.m_icon;
        wc.hCursor = LoadCursorA(nullptr, row.m_cursor);
        wc.hbrBackground = row.m_background;
        wc.lpszClassName = g_classNames[row.m_name].c_str();
        RegisterClassA(&wc);
    }
}

void UnregisterWindowClasses()
{
    for (int i = 0; i < 3; ++i)
        UnregisterClassA(g_classNames[i].c_str(), Shell().m_instance);
}

void MakeUiFont()
{
    LOGFONTA oem{};
    GetObjectA(GetStockObject(OEM_FIXED_FONT), sizeof(oem), &oem);
    LOGFONTA font{};
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    std::strncpy(font.lfFaceName, oem.lfFaceName, sizeof(font.lfFaceName) - 1);
    Shell().m_uiFont = CreateFontIndirectA(&font);
}

// The page-file total in KB.
long PageFileTotalKB()
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    return static_cast<long>(status.dwTotalPageFile / 1024);
}

std::string CommandLineText(const char* commandLine)
{
    return StripPathQuotes(commandLine);
}

void Cleanup()
{
    Trace("cleanup");
    FreeDisplayBuffer();
    DeleteDisplayPalette();
    FreeDitherTables();
    FreeResourceImages();
}

} // namespace

// ---- the command line of a second instance ----

void HandOverCommandLine(HWND frame, const char* commandLine)
{
    if (!commandLine || !*commandLine)
    {
        SendMessageA(frame, Shell().m_cmdLineMessage, 0, 0);
        return;
    }
    const std::string text = CommandLineText(commandLine);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(text.size() + 1), "CmdLine");
    void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr;
    if (view)
        std::memcpy(view, text.c_str(), text.size() + 1);
    SendMessageA(frame, Shell().m_cmdLineMessage, 0, 0);
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
}

// ---- class names ----

const char* GetFrameClassName()
{
    return g_classNames[0].c_str();
}

const char* GetDocumentClassName()
{
    return g_classNames[1].c_str();
}

const char* GetFrontClassName()
{
    return g_classNames[2].c_str();
}

const char* GetPanelClassName()
{
    return g_classNames[3].c_str();
}

const std::vector<std::string>& GetStartupTrace()
{
    return g_trace;
}

// ---- display palette ----

int SetUpDisplayPalette(int* usesPalette)
{
    *usesPalette = 0;
    HDC screen = GetDC(nullptr);
    bool ok = true;
    if (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE)
    {
        if (GetDeviceCaps(screen, SIZEPALETTE) >= 256)
            *usesPalette = 1;
        else
            ok = false;
    }
    else if (GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) < 16)
        ok = false;
    if (!ok)
    {
        ReleaseDC(nullptr, screen);
        ShowErrorBox(IDS_NEEDS_256_COLORS);
        return 0;
    }
    if (*usesPalette)
    {
        std::vector<BYTE> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = 256;
        FillDisplayPaletteEntries(palette->palPalEntry);
        Shell().m_displayPalette = CreatePalette(palette);
        if (!Shell().m_displayPalette)
        {
            ReleaseDC(nullptr, screen);
            return 0;
        }
        SelectPalette(screen, Shell().m_displayPalette, FALSE);
        RealizePalette(screen);
    }
    ReleaseDC(nullptr, screen);
    return 1;
}

void SelectDisplayPalette(HWND window)
{
    if (!g_app || !g_app->UsesDisplayPalette() || !Shell().m_displayPalette)
        return;
    CWindow* object = CWindow::FromHandle(window);
    HDC dc = object ? object->GetPort()->m_hdc : nullptr;
    if (!dc)
        return;
    SelectPalette(dc, Shell().m_displayPalette, FALSE);
    RealizePalette(dc);
}

void DeleteDisplayPalette()
{
    if (Shell().m_displayPalette)
        DeleteObject(Shell().m_displayPalette);
    Shell().m_displayPalette = nullptr;
}

HPALETTE GetDisplayPalette()
{
    return Shell().m_displayPalette;
}

// ---- the global systems ----

int StartupSystems(const char* primarySwapPath, const char* secondarySwapPath)
{
    g_systems = CSystemsState();
    Trace("systems");
    InitBatchConvertDefaults();
    const long budget = ComputeMemoryBudgetKB(PageFileTotalKB());
    if (budget < MINIMUM_BUDGET_KB)
    {
        ShowErrorBox(IDS_MEMORY_INIT_FAILED);
        return 0;
    }
    ResetRectNodePool();
    g_systems.m_rectNodes = true;
    Trace("separation tables");
    LoadSeparationTables();
    g_systems.m_separation = true;
    ShowSplashStatus(static_cast<int>(IDS_INITIALIZING_CURSORS));
    Trace("cursors");
    LoadCursors();
    if (!BuildUnitColorLists())
    {
        ShowErrorBox(IDS_OUT_OF_MEMORY);
        ShutdownSystems();
        return 0;
    }
    g_systems.m_unitColors = true;
    ShowSplashStatus(static_cast<int>(IDS_INITIALIZING_MEMORY));
    Trace("tile memory");
    // The product table, display gamma, tile memory, Contrast.tbl, level globals and the
    // operation tables; on failure the engine stops what it had started, swap files included.
    if (!StartEngine(budget, primarySwapPath, secondarySwapPath))
    {
        ShutdownSystems();
        return 0;
    }
    g_systems.m_engine = true;
    if (!CreateStrokeSampler())
    {
        ShowErrorBox(IDS_OUT_OF_MEMORY);
        ShutdownSystems();
        return 0;
    }
    g_systems.m_strokeSampler = true;
    Trace("systems started");
    return 1;
}

void ShutdownSystems()
{
    Trace("systems stopped");
    FreeTextFontList();
    if (g_systems.m_strokeSampler)
        DeleteStrokeSampler();
    if (g_systems.m_rectNodes)
        FreeRectNodePool();
    if (g_systems.m_unitColors)
        FreeUnitColorLists();
    if (g_systems.m_engine)
        StopEngine();
    if (g_systems.m_separation)
        SaveSeparationSettings();
    ReleasePlugInLists();
    g_systems = CSystemsState();
}

// ---- windows ----

int CreateStartupWindow()
{
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - FRONT_WIDTH / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - FRONT_HEIGHT / 2;
    Shell().m_startupWindow = CreateWindowExA(0, GetFrontClassName(), STARTUP_WINDOW_TITLE,
                                      WS_POPUP | WS_VISIBLE | WS_BORDER, left, top, FRONT_WIDTH + 2,
                                      FRONT_HEIGHT + 2, nullptr, nullptr, Shell().m_instance, nullptr);
    ShowWindow(Shell().m_startupWindow, SW_SHOW);
    UpdateWindow(Shell().m_startupWindow);
    // Nothing takes messages until the start is over: the picture is shown now.
    GdiFlush();
    return 1;
}

int OpenFileByPath(const char* path)
{
    if (!path || !g_app)
        return 0;
    int format = 0;
    if (!FormatFromFileName(path, &format) ||
        (!IsOpenableFormat(format) && format != FILE_FORMAT_PXD))
    {
        // A dropped file or one on the command line is the user's request too.
        char reason[256];
        LoadResString(IDS_UNKNOWN_FORMAT, reason, sizeof reason);
        ReportOpenFailure(path, reason);
        return 0;
    }
    return g_app->OpenDocument(path, format);
}

int FindSettingsFile()
{
    char name[64] = "";
    LoadResString(IDS_SETTINGS_FILE, name, sizeof(name));
    char folder[2048] = "";
    OFSTRUCT of{};
    GetCurrentDirectoryA(sizeof(folder), folder);
    if (OpenFile((std::string(folder) + "\\" + name).c_str(), &of, OF_EXIST) != HFILE_ERROR)
        return 1;
    GetWindowsDirectoryA(folder, sizeof(folder));
    return OpenFile((std::string(folder) + "\\" + name).c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

int IsFrameMinimized(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    return GetWindowPlacement(window, &placement) && placement.showCmd == SW_SHOWMINIMIZED;
}

void CloseAllDocumentWindows()
{
    CWindow* window = FirstDocumentWindow();
    while (window)
    {
        CWindow* next = NextDocumentWindow(window);
        delete window;
        window = next;
    }
    ShutdownTwain();
}

void SetFullScreen()
{
    if (!g_app)
        return;
    CFullScreenState& state = g_app->GetFullScreenState();
    state.m_on = !state.m_on;
    CApplicationBase::SetMenuCheck(ID_VIEW_FULL_SCREEN, state.m_on);
    const int statusHeight = GetUiShell()->GetStatusBarHeight();
    if (state.m_on)
    {
        g_app->SetViewBackgroundGrey(0);
        state.m_savedPlacement = WINDOWPLACEMENT{};
        state.m_savedPlacement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(Shell().m_frame, &state.m_savedPlacement);
        GetWindowRect(Shell().m_frame, &state.m_savedRect);
        const int top = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                        GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYBORDER) + 1;
        const int frame = GetSystemMetrics(SM_CXFRAME);
        SetWindowPos(Shell().m_frame, nullptr, -frame, -top,
                     GetSystemMetrics(SM_CXSCREEN) + 2 * frame,
                     GetSystemMetrics(SM_CYSCREEN) + statusHeight + top + GetSystemMetrics(SM_CYFRAME),
                     SWP_NOZORDER | SWP_SHOWWINDOW);
        for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        {
            EnableScrollBar(w->GetHandle(), SB_BOTH, ESB_DISABLE_BOTH);
            ShowScrollBar(w->GetHandle(), SB_BOTH, FALSE);
        }
        return;
    }
    g_app->SetViewBackgroundGrey(192);
    WINDOWPLACEMENT placement = state.m_savedPlacement;
    placement.flags = 0;
    SetWindowPlacement(Shell().m_frame, &placement);
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        MoveWindow(Shell().m_frame, state.m_savedRect.left, state.m_savedRect.top,
                   state.m_savedRect.right, state.m_savedRect.bottom, TRUE);
    SetWindowPlacement(Shell().m_frame, &placement);
    // The document windows' scroll bars come back with the document windows' own issue.
}

// ---- the entry ----

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showState)
{
    // The instance, "CmdLineMsg" and every handle the start-up makes belong to the shell.
    CShell shell(instance);
    g_trace.clear();
    RegisterKilnStrings();
    RegisterShellResources();
    // The layer's TWAIN source manager, which the application's start loads.
    w32::RegisterTwainSourceManager();
    Trace("resource folder");
    char resourceFolder[PATH_BUFFER] = "";
    GetResourceFolder(resourceFolder);
    if (GetFileAttributesA(resourceFolder) == INVALID_FILE_ATTRIBUTES)
    {
        char word[64] = "";
        LoadResString(IDS_RESOURCE_FOLDER, word, sizeof(word));
        ShowErrorBox(IDS_NO_RESOURCE_FOLDER, word);
        return 0;
    }
    LoadUiColorScheme();
    char primary[PATH_BUFFER] = "";
    char secondary[PATH_BUFFER] = "";
    BuildSwapPaths(primary, secondary, sizeof(primary));

    char title[256] = "";
    LoadResString(IDS_PRODUCT_TITLE, title, sizeof(title));
    MakeClassNames(title);

    Trace("single instance");
    if (HWND running = FindWindowA(GetFrameClassName(), title))
    {
        HandOverCommandLine(running, commandLine);
        return 0;
    }
    if (FindWindowA(GetFrontClassName(), STARTUP_WINDOW_TITLE))
    {
        ShowErrorBox(IDS_ALREADY_RUNNING);
        return 0;
    }
    if (previous)
    {
        ShowErrorBox(IDS_ALREADY_OPEN, title);
        return 0;
    }

    Trace("window classes");
    RegisterWindowClasses();
    MakeUiFont();
    char pictures[PATH_BUFFER] = "";
    GetBitmapsFolder(pictures);
    SetResourceImageFolder(pictures);
    InstallServices();
    int exitCode = 0;
    int usesPalette = 0;
    Trace("display palette");
    if (!AllocDisplayBuffer() || !SetUpDisplayPalette(&usesPalette))
    {
        Cleanup();
        RemoveServices();
        UnregisterWindowClasses();
        return 0;
    }
    InitDitherTables();
    Trace("application");
    CreateApplication();
    if (g_app)
        g_app->SetUsesDisplayPalette(usesPalette);
    Trace("start-up window");
    CreateStartupWindow();
    if (!StartupSystems(primary, secondary))
    {
        DeleteApplication();
        if (Shell().m_startupWindow)
            DestroyWindow(Shell().m_startupWindow);
        Shell().m_startupWindow = nullptr;
        Cleanup();
        RemoveServices();
        UnregisterWindowClasses();
        return 0;
    }
    RecordDialogBaseUnits();
    Trace("frame");
    Shell().m_menu = LoadMenuA(Shell().m_instance, "AppMenu");
    Shell().m_accelerators = LoadAcceleratorsA(Shell().m_instance, "AppAccel");
    const CIntPoint position = ReadMainWindowPosition();
    const CIntPoint size = ReadMainWindowSize();
    Shell().m_frame = CreateWindowExA(0, GetFrameClassName(), title,
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                    position.x, position.y, size.x, size.y, nullptr, Shell().m_menu,
                                    Shell().m_instance, nullptr);
    Shell().m_mdiClient = GetWindow(Shell().m_frame, GW_CHILD);
    Trace("application start");
    if (g_app && g_app->Start(commandLine))
    {
        OpenTablet(Shell().m_frame);
        g_app->SetTwainEnabled(0);
        DestroyWindow(Shell().m_startupWindow);
        Shell().m_startupWindow = nullptr;
        Trace("show frame");
        const int show = ReadMainWindowMaximized() ? SW_SHOWMAXIMIZED : showState;
        SetActiveWindow(Shell().m_frame);
        UpdateWindow(Shell().m_frame);
        ShowWindow(Shell().m_frame, show);
        if (!FindSettingsFile())
            g_app->ArrangePanels();
        SetForegroundWindow(Shell().m_frame);
        SetActiveWindow(Shell().m_frame);
        UpdateWindow(Shell().m_frame);
        g_app->SetModelessDialog(nullptr, nullptr);
        g_app->UpdateMenus();
        Shell().m_backgroundTimer = SetTimer(nullptr, 0, 16, TimerProc);
        const std::string file = CommandLineText(commandLine);
        if (!file.empty())
        {
            if (IsFrameMinimized(Shell().m_frame))
                ShowWindow(Shell().m_frame, SW_RESTORE);
            OpenFileByPath(file.c_str());
        }
        DragAcceptFiles(Shell().m_frame, TRUE);
        Trace("message loop");
        exitCode = RunMessageLoop();
        Trace("loop ended");
        if (Shell().m_backgroundTimer)
            KillTimer(nullptr, Shell().m_backgroundTimer);
        Shell().m_backgroundTimer = 0;
        CloseTablet();
        g_app->Shutdown();
    }
    Trace("application deleted");
    // Every way out: the source and the manager are closed while the frame still exists.
    ShutdownTwain();
    DeleteApplication();
    ShutdownSystems();
    if (Shell().m_frame && IsWindow(Shell().m_frame))
    {
        DestroyWindow(Shell().m_frame);
        // The frame's end posts a quit of its own; the loop that would take it is over.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
    }
    if (Shell().m_startupWindow && IsWindow(Shell().m_startupWindow))
        DestroyWindow(Shell().m_startupWindow);
    // The frame took its menu with it; the font and the accelerators go with the shell.
    Shell().m_frame = Shell().m_mdiClient = Shell().m_startupWindow = nullptr;
    Shell().m_menu = nullptr;
    Cleanup();
    RemoveServices();
    UnregisterWindowClasses();
    CApplicationBase::ResetCommandStates();
    return exitCode;
}
