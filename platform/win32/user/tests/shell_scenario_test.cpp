// A program shell of the kind the image editor builds on this layer: four window classes, an MDI
// frame whose WM_CREATE makes the client, a message loop with its own filters that hands system
// keys straight to the frame procedure, a 16 ms thread timer that yields to any waiting message,
// one-shot window timers, document windows that carry their object in window long 0, and the
// hand-over of a path from a second start through a named mapping and a registered message.
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;

namespace
{

// Registered before main, as the program's static initialiser does.
const UINT g_handOverMessage = RegisterWindowMessageA("CmdLineMsg");

constexpr int WINDOW_MENU = 6;
constexpr int EFFECTS_MENU = 5;
constexpr UINT FIRST_CHILD = 100;
constexpr UINT CMD_CASCADE = 10402;
constexpr UINT CMD_TILE = 10403;
constexpr UINT CMD_NEW = 10001;
constexpr UINT CMD_GREYED = 10002;

const char* const FRAME = "Shell:Frame";
const char* const DOCUMENT = "Shell:Comp";
const char* const FRONT = "Shell:Front";
const char* const PANEL = "Shell:Panel";
const char* const TITLE = "Shell";

struct CDocumentStub
{
    int m_number = 0;
    HWND m_hwnd = nullptr;
    bool m_agreeToClose = true;
    std::vector<int> m_keys;
    int m_timerCalls = 0;
};

struct CShellState
{
    HWND m_frame = nullptr;
    HWND m_client = nullptr;
    HMENU m_menu = nullptr;
    HACCEL m_accel = nullptr;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_frameLog; // what reached the frame procedure, and for which window
    int m_timerSteps = 0;
    int m_work = 0;
    std::function<void(int)> m_duringStep;
    bool m_quitAsked = false;
};

CShellState& Shell()
{
    static CShellState state;
    return state;
}

CDocumentStub* ObjectOf(HWND hwnd)
{
    return reinterpret_cast<CDocumentStub*>(GetWindowLongA(hwnd, 0));
}

HWND ActiveDocument()
{
    return GetWindow(Shell().m_client, GW_CHILD);
}

LRESULT CALLBACK ShellFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CShellState& s = Shell();
    if (message == g_handOverMessage && g_handOverMessage)
    {
        ShowWindow(s.m_frame, SW_SHOWMAXIMIZED);
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "CmdLine");
        if (mapping)
        {
            void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
            if (view)
                s.m_opened.push_back(static_cast<const char*>(view));
            UnmapViewOfFile(view);
            CloseHandle(mapping);
        }
        SetForegroundWindow(s.m_frame);
        return 0;
    }
    switch (message)
    {
    case WM_CREATE:
    {
        CLIENTCREATESTRUCT ccs{GetSubMenu(s.m_menu, WINDOW_MENU), FIRST_CHILD};
        s.m_client = CreateWindowExA(0, "MDICLIENT", nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                     0, 0, 0, hwnd, nullptr, nullptr, &ccs);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        s.m_quitAsked = true;
        PostQuitMessage(7);
        return 0;
    case WM_SIZE:
        MoveWindow(s.m_client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_INITMENU:
        s.m_frameLog.push_back("WM_INITMENU");
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    {
        s.m_frameLog.push_back(std::string(message == WM_SYSKEYDOWN ? "down " : "up ") +
                               (hwnd == s.m_frame ? "frame" : "other"));
        HWND active = ActiveDocument();
        CDocumentStub* doc = active ? ObjectOf(active) : nullptr;
        if (doc && (GetKeyState(VK_BACK) < 0 || GetKeyState(VK_DELETE) < 0))
            doc->m_keys.push_back(39);
        else if (doc && GetKeyState(VK_F10) < 0)
            doc->m_keys.push_back(60);
        if (message == WM_SYSKEYUP)
            return 0; // releasing Alt or F10 never opens the menu bar
        break;
    }
    case WM_COMMAND:
        s.m_frameLog.push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)));
        if (LOWORD(wParam) == CMD_CASCADE)
            SendMessageA(s.m_client, WM_MDICASCADE, 0, 0);
        else if (LOWORD(wParam) == CMD_TILE)
            SendMessageA(s.m_client, WM_MDITILE, 0, 0);
        break;
    default:
        break;
    }
    return DefFrameProcA(hwnd, s.m_client, message, wParam, lParam);
}

LRESULT CALLBACK ShellDocumentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* mdi = static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams);
        auto* doc = reinterpret_cast<CDocumentStub*>(mdi->lParam);
        SetWindowLongA(hwnd, 0, reinterpret_cast<LONG_PTR>(doc));
        doc->m_hwnd = hwnd;
        return DefMDIChildProcA(hwnd, message, wParam, lParam);
    }
    CDocumentStub* doc = ObjectOf(hwnd);
    if (!doc)
        return DefMDIChildProcA(hwnd, message, wParam, lParam);
    switch (message)
    {
    case WM_TIMER:
        KillTimer(hwnd, wParam); // every window timer is one-shot
        ++doc->m_timerCalls;
        return 0;
    case WM_CLOSE:
        if (!doc->m_agreeToClose)
            return 0;
        break;
    case WM_KEYDOWN:
        doc->m_keys.push_back(static_cast<int>(wParam) + 1000);
        break;
    default:
        break;
    }
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ShellPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
    {
        RECT r;
        if (GetClientRect(hwnd, &r))
        {
            FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CALLBACK ShellTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    CShellState& s = Shell();
    MSG waiting;
    while (s.m_work > 0)
    {
        --s.m_work;
        ++s.m_timerSteps;
        if (s.m_duringStep)
            s.m_duringStep(s.m_timerSteps);
        if (PeekMessageA(&waiting, nullptr, 0, WM_USER, PM_NOREMOVE))
            break;
    }
}

void RegisterShellClasses()
{
    static bool done = false;
    if (done)
        return;
    struct ClassRow
    {
        const char* name;
        WNDPROC proc;
        UINT style;
        int extra;
        LPCSTR cursor;
        bool white;
    };
    const ClassRow rows[] = {
        {FRAME, ShellFrameProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0, IDC_ARROW, true},
        {DOCUMENT, ShellDocumentProc, CS_DBLCLKS, 4, IDC_ARROW, true},
        {FRONT, DefWindowProcA, 0, 4, IDC_WAIT, true},
        {PANEL, ShellPanelProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 4, IDC_ARROW, false},
    };
    for (const ClassRow& row : rows)
    {
        WNDCLASSA wc{};
        wc.style = row.style;
        wc.lpfnWndProc = row.proc;
        wc.cbWndExtra = row.extra;
        wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        wc.hCursor = LoadCursorA(nullptr, row.cursor);
        wc.hbrBackground = row.white ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr;
        wc.lpszClassName = row.name;
        RegisterClassA(&wc);
    }
    done = true;
}

// The bar: File, Edit, Image, Layer, Select, Effects, Window, Help.
HMENU MakeShellMenu()
{
    HMENU bar = CreateMenu();
    const char* names[] = {"&File",   "&Edit",    "&Image",  "&Layer",
                           "&Select", "Effe&cts", "&Window", "&Help"};
    for (int i = 0; i < 8; ++i)
    {
        HMENU popup = CreatePopupMenu();
        UINT base = 10000 + 100 * static_cast<UINT>(i);
        AppendMenuA(popup, MF_STRING, base + 1, "&One");
        AppendMenuA(popup, MF_STRING | MF_GRAYED, base + 2, "&Two");
        if (i == WINDOW_MENU)
        {
            AppendMenuA(popup, MF_STRING, CMD_CASCADE, "&Cascade");
            AppendMenuA(popup, MF_STRING, CMD_TILE, "&Tile");
        }
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), names[i]);
    }
    return bar;
}

int PumpShell()
{
    CShellState& s = Shell();
    int count = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    {
        ++count;
        if (m.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (s.m_client && TranslateMDISysAccel(s.m_client, &m))
            continue;
        if (s.m_accel && TranslateAcceleratorA(s.m_frame, s.m_accel, &m))
            continue;
        TranslateMessage(&m);
        if (m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP)
        {
            ShellFrameProc(m.hwnd, m.message, m.wParam, m.lParam);
            continue;
        }
        DispatchMessageA(&m);
    }
    return count;
}

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessUseVirtualClock(true);
        w32::HarnessReset();
        w32::HarnessSetScreenSize(800, 600);
        w32::HarnessPumpUntilIdle();
        w32::InstallMenuHooks();
        RegisterShellClasses();
        Shell() = CShellState{};
    }
    void TearDown() override
    {
        w32::HarnessReset();
        Shell() = CShellState{};
    }

    // Start-up as far as the shown frame: classes, start-up window, frame and its client.
    void StartShell(int show = SW_SHOWNORMAL)
    {
        CShellState& s = Shell();
        s.m_menu = MakeShellMenu();
        ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(CMD_NEW)},
                        {FVIRTKEY | FCONTROL, 'G', static_cast<WORD>(CMD_GREYED)}};
        s.m_accel = CreateAcceleratorTableA(keys, 2);
        HMENU file = GetSubMenu(s.m_menu, 0);
        ModifyMenuA(file, 10001, MF_BYCOMMAND | MF_STRING, CMD_NEW, "&New");
        ModifyMenuA(file, 10002, MF_BYCOMMAND | MF_STRING | MF_GRAYED, CMD_GREYED, "&Greyed");
        s.m_frame = CreateWindowExA(0, FRAME, TITLE,
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 20, 20,
                                    600, 400, nullptr, s.m_menu, nullptr, nullptr);
        ASSERT_TRUE(s.m_frame);
        SetActiveWindow(s.m_frame);
        UpdateWindow(s.m_frame);
        ShowWindow(s.m_frame, show);
        SetForegroundWindow(s.m_frame);
        PumpShell();
    }

    CDocumentStub* OpenDocument(int number)
    {
        auto* doc = new CDocumentStub;
        doc->m_number = number;
        m_documents.emplace_back(doc);
        std::string title = "Doc " + std::to_string(number);
        MDICREATESTRUCTA mcs{};
        mcs.szClass = DOCUMENT;
        mcs.szTitle = title.c_str();
        mcs.x = mcs.y = mcs.cx = mcs.cy = static_cast<int>(CW_USEDEFAULT);
        mcs.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
                    WS_HSCROLL | WS_VSCROLL | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                    WS_MAXIMIZEBOX;
        mcs.lParam = reinterpret_cast<LPARAM>(doc);
        SendMessageA(Shell().m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
        PumpShell();
        return doc;
    }

    std::vector<std::unique_ptr<CDocumentStub>> m_documents;
};

TEST_F(ShellTest, TheRegisteredMessageMadeBeforeMainKeepsItsId)
{
    EXPECT_GE(g_handOverMessage, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("CMDLINEMSG"), g_handOverMessage);
}

TEST_F(ShellTest, StartUpBuildsTheFrameAroundItsClientAndFindsTheOtherWindowsByClassAndTitle)
{
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(nullptr, DOCUMENT, &info));
    EXPECT_EQ(info.cbWndExtra, 4);
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.hbrBackground, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(GetClassInfoA(nullptr, PANEL, &info));
    EXPECT_EQ(info.hbrBackground, nullptr);

    EXPECT_EQ(FindWindowA(FRAME, TITLE), nullptr) << "no instance runs yet";
    int cx = GetSystemMetrics(SM_CXSCREEN) / 2 - 504 / 2;
    int cy = GetSystemMetrics(SM_CYSCREEN) / 2 - 312 / 2;
    HWND front = CreateWindowExA(0, FRONT, "kiln", WS_POPUP | WS_VISIBLE | WS_BORDER, cx, cy, 506,
                                 314, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(front);
    EXPECT_EQ(FindWindowA(FRONT, "kiln"), front);
    RECT fr;
    GetWindowRect(front, &fr);
    EXPECT_EQ(fr.left, 148);
    EXPECT_EQ(fr.right - fr.left, 506);

    StartShell(SW_SHOWMAXIMIZED);
    CShellState& s = Shell();
    DestroyWindow(front);
    EXPECT_EQ(FindWindowA(FRONT, "kiln"), nullptr);
    EXPECT_EQ(FindWindowA(FRAME, TITLE), s.m_frame);
    ASSERT_TRUE(s.m_client);
    EXPECT_EQ(GetWindow(s.m_frame, GW_CHILD), s.m_client) << "the client is the first child";
    char name[32];
    GetClassNameA(s.m_client, name, sizeof(name));
    EXPECT_STREQ(name, "MDICLIENT");
    EXPECT_TRUE(IsZoomed(s.m_frame));
    EXPECT_EQ(GetActiveWindow(), s.m_frame);
    EXPECT_EQ(GetForegroundWindow(), s.m_frame);
    RECT client;
    GetClientRect(s.m_frame, &client);
    RECT mdi;
    GetClientRect(s.m_client, &mdi);
    EXPECT_EQ(mdi.right, client.right) << "the frame's WM_SIZE laid the client out";
    EXPECT_EQ(mdi.bottom, client.bottom);

    // The minimised test reads the placement's show command.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    ShowWindow(s.m_frame, SW_SHOWMINIMIZED);
    ASSERT_TRUE(GetWindowPlacement(s.m_frame, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    ShowWindow(s.m_frame, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(s.m_frame)) << "a frame minimised from maximised comes back maximised";
    ASSERT_TRUE(GetWindowPlacement(s.m_frame, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
}

TEST_F(ShellTest, TheHandOverOfASecondStartOpensTheMappedPathInTheMaximisedFrame)
{
    StartShell();
    CShellState& s = Shell();
    ASSERT_FALSE(IsZoomed(s.m_frame));
    HWND other = CreateWindowExA(0, FRONT, "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);

    // What the second start does: quotes dropped, the path in "CmdLine", a synchronous send.
    std::string line = "\"/pictures/a tif.tif\"";
    std::string path = line.substr(1, line.size() - 2);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(path.size() + 1), "CmdLine");
    ASSERT_TRUE(mapping);
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_TRUE(view);
    std::memcpy(view, path.c_str(), path.size() + 1);
    HWND found = FindWindowA(FRAME, TITLE);
    ASSERT_EQ(found, s.m_frame);
    SendMessageA(found, g_handOverMessage, 0, 0);
    EXPECT_EQ(s.m_opened, (Strings{path})) << "the mapping was still open during the send";
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    EXPECT_TRUE(IsZoomed(s.m_frame));
    EXPECT_EQ(GetForegroundWindow(), s.m_frame);

    // A start without arguments only sends the message: nothing opens, the frame still comes up.
    s.m_opened.clear();
    ShowWindow(s.m_frame, SW_RESTORE);
    SetForegroundWindow(other);
    SendMessageA(found, g_handOverMessage, 0, 0);
    EXPECT_TRUE(s.m_opened.empty()) << "the mapping is gone once the sender closed it";
    EXPECT_TRUE(IsZoomed(s.m_frame));
    EXPECT_EQ(GetForegroundWindow(), s.m_frame);
}

TEST_F(ShellTest, SystemKeysGoStraightToTheFrameSoAltAloneNeverOpensTheMenu)
{
    StartShell();
    CShellState& s = Shell();
    CDocumentStub* doc = OpenDocument(1);
    ASSERT_EQ(GetFocus(), doc->m_hwnd);
    struct Case
    {
        const char* name;
        std::vector<UINT> down; // pressed in order, released in reverse
        std::vector<UINT> then; // pressed and released afterwards
        bool menuOpened;
        std::vector<int> docKeys;
    };
    const Case cases[] = {
        {"Alt alone", {VK_MENU}, {}, false, {}},
        {"F10 with a document", {VK_F10}, {}, false, {60}},
        {"Alt and a letter", {VK_MENU, 'F'}, {VK_ESCAPE, VK_ESCAPE}, true, {}},
        {"Alt and a letter by its mnemonic", {VK_MENU, 'C'}, {VK_ESCAPE, VK_ESCAPE}, true, {}},
        {"a plain key goes to the document", {'Q'}, {}, false, {1000 + 'Q'}},
    };
    for (const Case& c : cases)
    {
        s.m_frameLog.clear();
        doc->m_keys.clear();
        for (UINT k : c.down)
            w32::HarnessKeyDown(k);
        for (auto it = c.down.rbegin(); it != c.down.rend(); ++it)
            w32::HarnessKeyUp(*it);
        for (UINT k : c.then)
            w32::HarnessKeyPress(k);
        EXPECT_EQ(w32::HarnessPendingInput(), 2 * (c.down.size() + c.then.size())) << c.name;
        PumpShell();
        EXPECT_EQ(w32::HarnessPendingInput(), 0u) << c.name;
        bool opened = std::find(s.m_frameLog.begin(), s.m_frameLog.end(), "WM_INITMENU") !=
                      s.m_frameLog.end();
        EXPECT_EQ(opened, c.menuOpened) << c.name;
        EXPECT_EQ(doc->m_keys, c.docKeys) << c.name;
        EXPECT_TRUE(w32::GetOpenMenus().empty()) << c.name;
        if (c.down.front() == VK_MENU || c.down.front() == VK_F10)
        {
            ASSERT_FALSE(s.m_frameLog.empty()) << c.name;
            EXPECT_EQ(s.m_frameLog.front(), "down other") << c.name << ": for the focus window";
        }
    }
    // Ctrl+F4 through the MDI filter closes the document; the accelerators still work after.
    w32::HarnessKeyChord({VK_CONTROL}, 'N');
    PumpShell();
    EXPECT_NE(std::find(s.m_frameLog.begin(), s.m_frameLog.end(), "WM_COMMAND 10001"),
              s.m_frameLog.end());
    s.m_frameLog.clear();
    w32::HarnessKeyChord({VK_CONTROL}, 'G');
    PumpShell();
    EXPECT_EQ(s.m_frameLog, (Strings{"WM_INITMENU"})) << "a greyed item's key sends no command";
    w32::HarnessKeyChord({VK_CONTROL}, VK_F4);
    PumpShell();
    EXPECT_FALSE(IsWindow(doc->m_hwnd));
}

TEST_F(ShellTest, TheBackgroundTimerStepsUntilAnyMessageUpToWmUserWaits)
{
    StartShell();
    CShellState& s = Shell();
    CDocumentStub* doc = OpenDocument(1);
    UINT_PTR timer = SetTimer(nullptr, 0, 16, ShellTimerProc);
    ASSERT_NE(timer, 0u);
    struct Case
    {
        const char* name;
        std::function<void()> arrive; // happens during the second step
        int steps;
    };
    const Case cases[] = {
        {"nothing arrives", [] {}, 5},
        {"a posted command", [] { PostMessageA(Shell().m_frame, WM_COMMAND, 1, 0); }, 2},
        {"WM_USER itself", [] { PostMessageA(Shell().m_frame, WM_USER, 0, 0); }, 2},
        {"a message above WM_USER", [] { PostMessageA(Shell().m_frame, WM_USER + 1, 0, 0); }, 5},
        {"a key", [] { w32::HarnessKeyDown(VK_SHIFT); }, 2},
        {"a paint", [doc] { InvalidateRect(doc->m_hwnd, nullptr, FALSE); }, 2},
        {"a due window timer",
         [doc]
         {
             SetTimer(doc->m_hwnd, 9, 10, nullptr);
             w32::AdvanceTestClock(10);
         },
         2},
    };
    for (const Case& c : cases)
    {
        s.m_work = 5;
        s.m_timerSteps = 0;
        s.m_duringStep = [&c](int step)
        {
            if (step == 2)
                c.arrive();
        };
        w32::AdvanceTestClock(16);
        PumpShell();
        EXPECT_EQ(s.m_timerSteps, c.steps) << c.name;
        s.m_duringStep = nullptr;
        w32::HarnessKeyUp(VK_SHIFT);
        PumpShell();
        // The next tick finishes the work.
        w32::AdvanceTestClock(16);
        PumpShell();
        EXPECT_EQ(s.m_work, 0) << c.name;
    }
    EXPECT_EQ(doc->m_timerCalls, 1) << "the window timer was one-shot";
    EXPECT_TRUE(KillTimer(nullptr, timer));
}

TEST_F(ShellTest, DocumentsCarryTheirObjectAndTheActiveOneIsTheClientsFirstChild)
{
    StartShell();
    CShellState& s = Shell();
    CDocumentStub* one = OpenDocument(1);
    CDocumentStub* two = OpenDocument(2);
    CDocumentStub* three = OpenDocument(3);
    for (CDocumentStub* d : {one, two, three})
        EXPECT_EQ(ObjectOf(d->m_hwnd), d);
    EXPECT_EQ(ActiveDocument(), three->m_hwnd);
    EXPECT_EQ(SendMessageA(s.m_client, WM_MDIGETACTIVE, 0, 0), (LRESULT)three->m_hwnd);

    // The harness reads the same tree back: frame, client, documents with the active one first.
    w32::HarnessWindowInfo tree = w32::HarnessWindowTree(s.m_frame);
    EXPECT_EQ(tree.m_className, FRAME);
    ASSERT_EQ(tree.m_children.size(), 1u);
    const w32::HarnessWindowInfo& client = tree.m_children[0];
    EXPECT_EQ(client.m_className, "MDICLIENT");
    ASSERT_EQ(client.m_children.size(), 3u);
    EXPECT_EQ(client.m_children[0].m_hwnd, three->m_hwnd);
    EXPECT_EQ(client.m_children[0].m_text, "Doc 3");
    EXPECT_TRUE(client.m_children[0].m_style & WS_CAPTION);
    RECT onScreen;
    GetWindowRect(three->m_hwnd, &onScreen);
    EXPECT_EQ(client.m_children[0].m_window.left, onScreen.left);
    EXPECT_EQ(client.m_children[0].m_window.bottom, onScreen.bottom);
    std::string text = w32::HarnessDescribeWindowTree(s.m_frame);
    EXPECT_NE(text.find("\"Doc 1\""), std::string::npos) << text;

    // The Window menu lists the documents from id 100; choosing one activates it.
    SendMessageA(s.m_frame, WM_COMMAND, FIRST_CHILD, 0);
    EXPECT_EQ(ActiveDocument(), one->m_hwnd);
    SendMessageA(s.m_frame, WM_COMMAND, CMD_TILE, 0);
    SendMessageA(s.m_frame, WM_COMMAND, CMD_CASCADE, 0);
    EXPECT_EQ(ActiveDocument(), one->m_hwnd) << "arranging keeps the active document in front";

    // A maximised document puts its system menu in front of the bar: Effects moves from 5 to 6.
    HMENU bar = GetMenu(s.m_frame);
    int items = GetMenuItemCount(bar);
    HMENU effects = GetSubMenu(bar, EFFECTS_MENU);
    SendMessageA(s.m_client, WM_MDIMAXIMIZE, (WPARAM)one->m_hwnd, 0);
    PumpShell();
    EXPECT_EQ(GetMenuItemCount(bar), items + 4)
        << "the system menu before, the minimise, restore and close boxes after";
    EXPECT_EQ(GetSubMenu(bar, EFFECTS_MENU + 1), effects);
    SendMessageA(s.m_client, WM_MDIRESTORE, (WPARAM)one->m_hwnd, 0);
    PumpShell();
    EXPECT_EQ(GetMenuItemCount(bar), items);
    EXPECT_EQ(GetSubMenu(bar, EFFECTS_MENU), effects);

    // A document that refuses to close stays; one that agrees goes and the next becomes active.
    one->m_agreeToClose = false;
    SendMessageA(one->m_hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(one->m_hwnd));
    one->m_agreeToClose = true;
    SendMessageA(one->m_hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(one->m_hwnd));
    HWND next = ActiveDocument();
    EXPECT_TRUE(next == two->m_hwnd || next == three->m_hwnd);
    EXPECT_EQ(SendMessageA(s.m_client, WM_MDIGETACTIVE, 0, 0), (LRESULT)next);
}

TEST_F(ShellTest, PalettesAreHiddenChildrenOfTheFrameThatEraseWithTheirOwnBrush)
{
    StartShell();
    CShellState& s = Shell();
    int object = 5;
    HWND panel = CreateWindowExA(0, PANEL, "Tools", WS_CHILD | WS_CLIPSIBLINGS, 10, 10, 60, 40,
                                 s.m_frame, nullptr, nullptr, &object);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ(GetWindow(s.m_frame, GW_CHILD), panel) << "a new child is first in the z-order";
    ShowWindow(panel, SW_SHOW);
    BringWindowToTop(panel);
    PumpShell();
    POINT p{30, 30};
    ClientToScreen(panel, &p);
    EXPECT_EQ(w32::HarnessScreenPixel(p.x, p.y), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ShellTest, FullScreenPutsTheFrameOffScreenAndLeavingRestoresTheSamePlacement)
{
    StartShell(SW_SHOWMAXIMIZED);
    CShellState& s = Shell();
    WINDOWPLACEMENT first{};
    first.length = sizeof(first);
    GetWindowPlacement(s.m_frame, &first);
    for (int round = 0; round < 2; ++round)
    {
        WINDOWPLACEMENT saved{};
        saved.length = sizeof(saved);
        ASSERT_TRUE(GetWindowPlacement(s.m_frame, &saved));
        int top = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                  GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYBORDER) + 1;
        int x = -GetSystemMetrics(SM_CXFRAME);
        int w = GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME);
        int h = GetSystemMetrics(SM_CYSCREEN) + top + GetSystemMetrics(SM_CYFRAME);
        SetWindowPos(s.m_frame, nullptr, x, -top, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
        RECT r;
        GetWindowRect(s.m_frame, &r);
        EXPECT_EQ(r.left, x);
        EXPECT_EQ(r.top, -top);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
        POINT origin{0, 0};
        ClientToScreen(s.m_frame, &origin);
        EXPECT_EQ(origin.x, 0) << "the frame's border lies off the screen";
        EXPECT_EQ(origin.y, 0) << "so do the caption and the menu bar";

        saved.flags = 0;
        SetWindowPlacement(s.m_frame, &saved);
        SetWindowPlacement(s.m_frame, &saved);
        EXPECT_TRUE(IsZoomed(s.m_frame)) << round;
        WINDOWPLACEMENT back{};
        back.length = sizeof(back);
        GetWindowPlacement(s.m_frame, &back);
        EXPECT_EQ(back.showCmd, first.showCmd) << round;
        EXPECT_EQ(back.rcNormalPosition.left, first.rcNormalPosition.left) << round;
        EXPECT_EQ(back.rcNormalPosition.bottom, first.rcNormalPosition.bottom) << round;
    }
}

TEST_F(ShellTest, ClosingTheFrameEndsTheLoopWithTheQuitCode)
{
    StartShell();
    CShellState& s = Shell();
    PostMessageA(s.m_frame, WM_CLOSE, 0, 0);
    PumpShell();
    EXPECT_TRUE(s.m_quitAsked);
    EXPECT_TRUE(IsWindow(s.m_frame)) << "the frame is not destroyed by WM_CLOSE";
    MSG m;
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
}

} // namespace
