// The program's start and end through its entry point on the headless screen: the steps in
// order, the frame with its menus, Exit through the File menu, the failures of each step with
// nothing left on disk, the hand-over to a running instance, the crash dialog, the timer that
// gives way to input, and the command routing over the menu handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/front_screen.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/app/window_procs.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_table.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/ui/resource_images.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

namespace fs = std::filesystem;


std::string TempFolder()
{
    const char* temp = std::getenv("TMPDIR");
    return temp && *temp ? temp : "/tmp";
}

// Swap files anywhere below the temporary folder (each run makes its own private folder there).
std::vector<std::string> SwapFilesLeft()
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(TempFolder(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(".swp") != std::string::npos)
            found.push_back(it->path().string());
    return found;
}

std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    for (const w32::HarnessMessageBox& box : w32::HarnessMessageBoxLog())
        texts.push_back(box.m_text);
    return texts;
}

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool ContainsPart(const std::vector<std::string>& list, const std::string& part)
{
    for (const std::string& s : list)
        if (s.find(part) != std::string::npos)
            return true;
    return false;
}

class ShellStartupTest : public ::testing::Test
{
public:
    // A program folder of this test with its Resource folder; Contrast.tbl only when asked.
    void PlaceResources(bool withContrastTable)
    {
        const fs::path brushes = fs::path(m_program.Path()) / "Resource" / "brushes";
        fs::copy(fs::path(PROJECT_BINARY_ROOT) / "kiln/Resource", fs::path(m_program.Path()) / "Resource",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (!withContrastTable)
            fs::remove(brushes / "Contrast.tbl");
        SetProgramFolderOverride(m_program.Path().c_str());
    }

protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32::HarnessUseVirtualClock(true);
        w32::HarnessSetScreenSize(1024, 768);
        PlaceResources(true);
        g_idleSteps.clear();
    }
    void TearDown() override
    {
        w32::HarnessSetIdleHook(nullptr);
        w32::SetTestMemoryStatus(nullptr);
        SetProgramFolderOverride(nullptr);
        w32::HarnessReset();
        w32::HarnessUseVirtualClock(false);
        kiln_test::InstallTestServices();
    }

    // The loop's idle moments run these in order; the last one exits through the File menu.
    void WhenIdle(std::function<void()> step) { g_idleSteps.push_back(std::move(step)); }
    void ExitWhenIdle()
    {
        WhenIdle([] { PostMessageA(Shell().m_frame, WM_COMMAND, ID_FILE_EXIT, 0); });
    }

    int Run(const char* commandLine = "", HINSTANCE previous = nullptr)
    {
        // Each run takes the steps given for it.
        std::vector<std::function<void()>> steps;
        steps.swap(g_idleSteps);
        std::size_t next = 0;
        w32::HarnessSetIdleHook([&steps, &next]() {
            if (next >= steps.size())
                return false;
            steps[next++]();
            return true;
        });
        std::string text = commandLine;
        return WinMain(GetModuleHandleA(nullptr), previous, text.data(), SW_SHOWNORMAL);
    }

    static inline std::vector<std::function<void()>> g_idleSteps;
    kiln_test::CScratchFolder m_program{"program"};
};

TEST_F(ShellStartupTest, StartsInOrderShowsTheFrameAndExitsThroughTheFileMenu)
{
    std::string tree;
    std::string title;
    bool exitEnabled = false;
    bool newGreyed = false;
    WhenIdle([&] {
        tree = w32::HarnessDescribeWindowTree();
        char text[64] = "";
        GetWindowTextA(Shell().m_frame, text, sizeof(text));
        title = text;
        HMENU file = GetSubMenu(GetMenu(Shell().m_frame), 0);
        exitEnabled = !(GetMenuState(file, ID_FILE_EXIT, MF_BYCOMMAND) & MF_GRAYED);
        newGreyed = (GetMenuState(file, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED) != 0;
        EXPECT_FALSE(SwapFilesLeft().empty()) << "the tile memory runs with its swap files";
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(title, "Kiln");
    EXPECT_NE(tree.find("Kiln:Frame \"Kiln\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("MDICLIENT"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("Kiln:Front"), std::string::npos) << "the start-up window is gone";
    EXPECT_TRUE(exitEnabled);
    EXPECT_FALSE(newGreyed) << "New needs no document";

    const std::vector<std::string> expected = {
        "resource folder", "single instance", "window classes", "display palette",
        "application",     "start-up window", "systems",        "separation tables",
        "cursors",         "tile memory",     "systems started", "frame",
        "application start", "show frame",    "message loop",   "loop ended",
        "application deleted", "systems stopped", "cleanup"};
    EXPECT_EQ(GetStartupTrace(), expected);
    EXPECT_TRUE(SwapFilesLeft().empty());
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(Shell().m_frame, nullptr);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ShellStartupTest, SavesTheFramePlacementAndThePreferences)
{
    WhenIdle([] { MoveWindow(Shell().m_frame, 40, 30, 600, 400, TRUE); });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(ReadMainWindowPosition(), CIntPoint(40, 30));
    EXPECT_EQ(ReadMainWindowSize(), CIntPoint(600, 400));
    EXPECT_EQ(ReadSettingInt(2022, -1), 1) << "UndoLevels written back";
    EXPECT_EQ(ReadSettingInt(2050, -1), 10) << "the ten group windows counted";

    // The next start opens where the last one ended.
    RECT frame{};
    WhenIdle([&] { GetWindowRect(Shell().m_frame, &frame); });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
}

TEST_F(ShellStartupTest, AStoredNumberOfPaletteWindowsBelowOneGivesTheDefaultTen)
{
    for (int stored : {0, -4})
    {
        RegisterKilnStrings();
        WriteSettingInt(2050, stored);
        int groups = -1;
        WhenIdle([&] {
            groups = 0;
            for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
                ++groups;
        });
        ExitWhenIdle();
        ASSERT_EQ(Run(), 0);
        EXPECT_EQ(groups, 10) << stored;
        EXPECT_EQ(ReadSettingInt(2050, -1), 10) << stored;
    }
}

// The starter sets of Default.brs load at the start and put their first brush into the current
// brush; changed sets are written to Brushes.brs at exit, unchanged ones are not.
TEST_F(ShellStartupTest, TheStarterBrushSetsLoadAtStartAndChangedOnesAreSavedAtExit)
{
    const std::string saved = m_program.File("Resource/brushes/Brushes.brs");
    int sets = 0;
    int size = 0;
    std::string first;
    WhenIdle([&] {
        CBrushSetManager* manager = g_app->GetBrushSetManager();
        ASSERT_NE(manager, nullptr);
        sets = manager->GetSetCount();
        first = sets ? manager->GetSet(0)->GetName() : "";
        size = g_app->GetCurrentBrush()->GetParam(BRUSH_PARAM_SIZE);
    });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    EXPECT_GE(sets, 2);
    EXPECT_EQ(first, "Round Hard");
    EXPECT_EQ(size, 2) << "the first brush of the first set";
    EXPECT_FALSE(kiln_test::FileExists(saved)) << "nothing changed, nothing written";

    // The edit of the current brush goes into its entry at the shut-down.
    WhenIdle([&] {
        g_app->GetBrushSetManager()->RenameSet(0, "Mine");
        g_app->GetCurrentBrush()->SetParam(BRUSH_PARAM_SIZE, 33);
    });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(saved);
    ASSERT_GT(bytes.size(), 4u + BRUSH_SET_RECORD_HEAD_BYTES);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "Mine");
    // The first brush record: its name, the size scale, then the parameters.
    EXPECT_EQ(kiln_test::Int32At(bytes, 4 + BRUSH_SET_RECORD_HEAD_BYTES + 32 + 4 +
                                            4 * BRUSH_PARAM_SIZE),
              33);

    // The next start reads the user's file, not the starter one.
    WhenIdle([&] { first = g_app->GetBrushSetManager()->GetSet(0)->GetName(); });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(first, "Mine");
}

TEST_F(ShellStartupTest, TheShellIsWinMainsOwnAndItsHandlesGoWhenItReturns)
{
    ASSERT_EQ(CShell::Current(), nullptr);
    CShell* during = nullptr;
    CShell seen(nullptr);
    bool framed = false;
    WhenIdle([&] {
        during = CShell::Current();
        seen.m_instance = Shell().m_instance;
        seen.m_frame = Shell().m_frame;
        seen.m_cmdLineMessage = Shell().m_cmdLineMessage;
        framed = GetMenu(Shell().m_frame) == Shell().m_menu &&
                 GetParent(Shell().m_mdiClient) == Shell().m_frame;
    });
    ExitWhenIdle();
    // The test's own shell is the current one until WinMain makes its own.
    EXPECT_EQ(CShell::Current(), &seen);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(CShell::Current(), &seen) << "the one before comes back";
    EXPECT_NE(during, nullptr);
    EXPECT_NE(during, &seen);
    EXPECT_EQ(seen.m_instance, GetModuleHandleA(nullptr));
    EXPECT_NE(seen.m_frame, nullptr);
    EXPECT_TRUE(framed) << "the menu and the MDI client are the frame's";
    EXPECT_EQ(seen.m_cmdLineMessage, RegisterWindowMessageA("CmdLineMsg"));
    EXPECT_FALSE(IsWindow(seen.m_frame)) << "the frame goes with its start-up";
}

TEST_F(ShellStartupTest, AfterWinMainNoShellIsCurrentAndEveryHandleIsNull)
{
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(CShell::Current(), nullptr);
    const CShell& none = Shell();
    EXPECT_EQ(none.m_instance, nullptr);
    EXPECT_EQ(none.m_frame, nullptr);
    EXPECT_EQ(none.m_mdiClient, nullptr);
    EXPECT_EQ(none.m_menu, nullptr);
    EXPECT_EQ(none.m_accelerators, nullptr);
    EXPECT_EQ(none.m_startupWindow, nullptr);
    EXPECT_EQ(none.m_uiFont, nullptr);
    EXPECT_EQ(none.m_displayPalette, nullptr);
    EXPECT_EQ(none.m_cmdLineMessage, 0u);
}

using ShellOwnerTest = ShellStartupTest;

TEST_F(ShellOwnerTest, AShellIsCurrentUntilDeletedAndFreesTheFontAndAcceleratorsItStillHolds)
{
    ASSERT_EQ(CShell::Current(), nullptr);
    LOGFONTA font{};
    font.lfHeight = 12;
    ACCEL keys[] = {{FVIRTKEY, VK_F1, 1}};
    HFONT heldFont = nullptr;
    HACCEL heldKeys = nullptr;
    {
        CShell outer(GetModuleHandleA(nullptr));
        EXPECT_EQ(CShell::Current(), &outer);
        EXPECT_EQ(&Shell(), &outer);
        {
            CShell inner(nullptr);
            EXPECT_EQ(&Shell(), &inner);
            heldFont = inner.m_uiFont = CreateFontIndirectA(&font);
            heldKeys = inner.m_accelerators = CreateAcceleratorTableA(keys, 1);
            ASSERT_NE(GetObjectType(heldFont), 0u);
            ASSERT_EQ(CopyAcceleratorTableA(heldKeys, nullptr, 0), 1);
        }
        EXPECT_EQ(&Shell(), &outer) << "the one before comes back";
        EXPECT_EQ(GetObjectType(heldFont), 0u) << "the font is freed with its shell";
        EXPECT_EQ(CopyAcceleratorTableA(heldKeys, nullptr, 0), 0);
    }
    EXPECT_EQ(CShell::Current(), nullptr);
    EXPECT_NE(&Shell(), nullptr);
    EXPECT_EQ(Shell().m_instance, nullptr) << "without a shell the handles are null";
    EXPECT_EQ(Shell().m_uiFont, nullptr);
}

const MEMORYSTATUS SMALL_MEMORY = [] {
    MEMORYSTATUS m{};
    m.dwLength = sizeof(m);
    m.dwTotalPhys = m.dwAvailPhys = 5000 * 1024;
    m.dwTotalPageFile = m.dwAvailPageFile = 5000 * 1024;
    m.dwTotalVirtual = m.dwAvailVirtual = 5000 * 1024;
    return m;
}();

struct FailureCase
{
    const char* m_name;
    void (*m_arrange)(ShellStartupTest* test);
    const char* m_message; // a part of the message shown
};

const FailureCase FAILURES[] = {
    {"resource folder missing",
     [](ShellStartupTest*) { SetProgramFolderOverride("/nonexistent/kiln-test"); },
     "Cannot find the Folder 'Resource'"},
    {"memory budget too small", [](ShellStartupTest*) { w32::SetTestMemoryStatus(&SMALL_MEMORY); },
     "Memory initialization failed."},
    {"Contrast.tbl missing after the swap files were made",
     [](ShellStartupTest* test) { test->PlaceResources(false); }, "Cannot read Contrast.tbl file."},
};

TEST_F(ShellStartupTest, EachFailingStepEndsTheStartWithItsMessageAndNothingOnDisk)
{
    for (const FailureCase& c : FAILURES)
    {
        SCOPED_TRACE(c.m_name);
        w32::HarnessReset();
        PlaceResources(true);
        c.m_arrange(this);
        bool loopRan = false;
        WhenIdle([&] { loopRan = true; });
        ExitWhenIdle();
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(loopRan);
        EXPECT_TRUE(ContainsPart(MessageTexts(), c.m_message));
        EXPECT_TRUE(SwapFilesLeft().empty());
        EXPECT_EQ(g_app, nullptr);
        EXPECT_EQ(Shell().m_frame, nullptr);
        EXPECT_EQ(CShell::Current(), nullptr);
        EXPECT_EQ(Shell().m_uiFont, nullptr);
        EXPECT_EQ(FindWindowA("Kiln:Front", "kiln"), nullptr) << "no start-up window is left";
        w32::SetTestMemoryStatus(nullptr);
    }
}

// A window standing in for the frame of a running instance; it keeps the path it was handed.
std::string g_handedPath;
int g_handOvers = 0;

LRESULT CALLBACK RunningFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == RegisterWindowMessageA("CmdLineMsg"))
    {
        ++g_handOvers;
        g_handedPath.clear();
        if (HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "CmdLine"))
        {
            if (void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))
            {
                g_handedPath = static_cast<const char*>(view);
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const char* className, const char* title)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = RunningFrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST_F(ShellStartupTest, ASecondStartHandsItsPathToTheRunningFrameAndEnds)
{
    HWND running = MakeWindow("Kiln:Frame", "Kiln");
    ASSERT_NE(running, nullptr);
    g_handOvers = 0;
    EXPECT_EQ(Run("\"/home/user/big picture.tif\""), 0);
    EXPECT_EQ(g_handOvers, 1);
    EXPECT_EQ(g_handedPath, "/home/user/big picture.tif") << "handed over without its quotes";

    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(g_handOvers, 2) << "without a path the running frame is only brought forward";
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(g_app, nullptr);
    EXPECT_TRUE(SwapFilesLeft().empty());
    DestroyWindow(running);
    UnregisterClassA("Kiln:Frame", GetModuleHandleA(nullptr));
}

TEST_F(ShellStartupTest, AStartWhileAnotherStillStartsSaysSo)
{
    HWND starting = MakeWindow("Kiln:Front", "kiln");
    ASSERT_NE(starting, nullptr);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Contains(MessageTexts(), "Kiln is already running"));
    DestroyWindow(starting);
    UnregisterClassA("Kiln:Front", GetModuleHandleA(nullptr));

    EXPECT_EQ(Run("", reinterpret_cast<HINSTANCE>(1)), 0);
    EXPECT_TRUE(Contains(MessageTexts(), "'Kiln' is already open"));
}

TEST_F(ShellStartupTest, TheFrameReceivesAHandOverAndReadsNoFurtherThanTheMapping)
{
    int handled = 0;
    WhenIdle([&] {
        // A mapping whose text has no terminator: the frame stops at the end of the view.
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8,
                                            "CmdLine");
        void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
        std::memcpy(view, "abcdefgh", 8);
        ShowWindow(Shell().m_frame, SW_MINIMIZE);
        SendMessageA(Shell().m_frame, RegisterWindowMessageA("CmdLineMsg"), 0, 0);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(Shell().m_frame, &placement);
        handled = placement.showCmd;
        UnmapViewOfFile(view);
        CloseHandle(mapping);
    });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(handled, SW_SHOWMAXIMIZED);
}

// A document window object that records its activations.
class CActivationRecorder final : public CWindow
{
public:
    void OnActivate(int active) override { m_log.push_back(active); }
    std::vector<int> m_log;
};

TEST_F(ShellStartupTest, ADocumentWindowIsActiveWhenTheActivationNamesIt)
{
    CActivationRecorder first;
    CActivationRecorder second;
    WhenIdle([&] {
        HWND a = CreateMDIWindowA("Kiln:Comp", "one", WS_VISIBLE, 0, 0, 200, 150, Shell().m_mdiClient,
                                  GetModuleHandleA(nullptr), reinterpret_cast<LPARAM>(&first));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(CWindow::FromHandle(a), &first) << "the object is bound at creation";
        HWND b = CreateMDIWindowA("Kiln:Comp", "two", WS_VISIBLE, 20, 20, 200, 150, Shell().m_mdiClient,
                                  GetModuleHandleA(nullptr), reinterpret_cast<LPARAM>(&second));
        ASSERT_NE(b, nullptr);
        SendMessageA(Shell().m_mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
        // The windows go before their objects.
        SendMessageA(Shell().m_mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
        SendMessageA(Shell().m_mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    });
    ExitWhenIdle();
    ASSERT_EQ(Run(), 0);
    ASSERT_GE(first.m_log.size(), 3u);
    EXPECT_EQ(first.m_log[0], 1) << "activated when made";
    EXPECT_EQ(first.m_log[1], 0) << "deactivated by the second window";
    EXPECT_EQ(first.m_log[2], 1) << "active again when activated";
    ASSERT_GE(second.m_log.size(), 2u);
    EXPECT_EQ(second.m_log[0], 1);
    EXPECT_EQ(second.m_log[1], 0);
}

// ---- the crash dialog ----

class CThrowingHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication*, int commandId) override
    {
        if (commandId == 4242)
            throw std::runtime_error("fault in a command");
        return 0;
    }
};

TEST_F(ShellStartupTest, AnExceptionInAWindowProcedureOpensTheCrashDialogAndTheLoopGoesOn)
{
    CThrowingHandler thrower;
    std::vector<std::string> dialogs;
    w32::HarnessSetDialogHook([&](const w32::HarnessDialog& d) {
        dialogs.push_back(d.m_templateName);
        w32::HarnessClickItem(d.m_hwnd, IDOK);
    });
    WhenIdle([&] {
        g_app->SetMenuHandler(MenuHandlerSlot::Edit, &thrower);
        PostMessageA(Shell().m_frame, WM_COMMAND, 4242, 0);
    });
    bool stillRunning = false;
    WhenIdle([&] { stillRunning = Shell().m_frame && IsWindow(Shell().m_frame); });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"CRASH_DIALOG"});
    EXPECT_TRUE(stillRunning) << "Continue Execution goes back to the loop";
    EXPECT_TRUE(SwapFilesLeft().empty());
}

std::vector<std::string> g_swapAtExit;
int g_exitCode = -1;

TEST_F(ShellStartupTest, ExitImmediatelyRemovesTheSwapFilesBeforeTheProcessEnds)
{
    CThrowingHandler thrower;
    struct CSeenExit final : IImmediateExit
    {
        void ExitNow(int code) override
        {
            g_exitCode = code;
            g_swapAtExit = SwapFilesLeft();
        }
    } exit;
    g_exitCode = -1;
    g_swapAtExit = {"not reached"};
    w32::HarnessSetDialogHook(
        [&](const w32::HarnessDialog& d) { w32::HarnessClickItem(d.m_hwnd, IDCANCEL); });
    WhenIdle([&] {
        g_immediateExitService.Install(&exit);
        g_app->SetMenuHandler(MenuHandlerSlot::Edit, &thrower);
        PostMessageA(Shell().m_frame, WM_COMMAND, 4242, 0);
    });
    Run();
    EXPECT_EQ(g_exitCode, 0);
    EXPECT_TRUE(g_swapAtExit.empty());
}

// ---- routing and the timer, on an application object of their own ----

class CRecordingHandler final : public CMenuHandler
{
public:
    CRecordingHandler(std::vector<std::string>* log, const char* name, int takes)
        : m_log(log), m_name(name), m_takes(takes)
    {
    }
    int HandleCommand(CApplication*, int commandId) override
    {
        m_log->push_back(m_name);
        return commandId == m_takes;
    }
    std::vector<std::string>* m_log;
    const char* m_name;
    int m_takes;
};

class ShellRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        CApplicationBase::ResetCommandStates();
        ASSERT_NE(CreateApplication(), nullptr);
    }
    void TearDown() override
    {
        DeleteApplication();
        CApplicationBase::ResetCommandStates();
        w32::HarnessReset();
    }
};

TEST_F(ShellRoutingTest, CommandsReachTheHandlersInTheirOrderAndStopAtTheOneThatTakesThem)
{
    std::vector<std::string> log;
    const std::pair<MenuHandlerSlot, const char*> slots[] = {
        {MenuHandlerSlot::File, "file"},     {MenuHandlerSlot::Edit, "edit"},
        {MenuHandlerSlot::View, "view"},     {MenuHandlerSlot::Select, "select"},
        {MenuHandlerSlot::Modify, "modify"}, {MenuHandlerSlot::Filters, "filters"},
        {MenuHandlerSlot::Window, "window"}, {MenuHandlerSlot::Batch, "batch"},
    };
    std::vector<CRecordingHandler> handlers;
    handlers.reserve(std::size(slots));
    for (const auto& [slot, name] : slots)
    {
        handlers.emplace_back(&log, name, slot == MenuHandlerSlot::Select ? 7777 : -1);
        g_app->SetMenuHandler(slot, &handlers.back());
    }
    EXPECT_EQ(g_app->RouteCommand(9999), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"file", "edit", "view", "select", "modify", "filters",
                                             "batch"}))
        << "the Window slot has menu steps only";
    log.clear();
    EXPECT_EQ(g_app->RouteCommand(7777), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"file", "edit", "view", "select"}));

    // The palette commands come after the handlers, Help last.
    log.clear();
    EXPECT_EQ(g_app->RouteCommand(ID_WINDOW_ARRANGE_PANELS), 1);
    EXPECT_EQ(log.size(), 7u);
}

TEST_F(ShellRoutingTest, AGreyedCommandIsRefusedWithABeepHoweverItArrives)
{
    std::vector<std::string> log;
    CRecordingHandler modify(&log, "modify", ID_MODIFY_CURVES);
    g_app->SetMenuHandler(MenuHandlerSlot::Modify, &modify);
    // Curves has an accelerator and no menu item; greying it by id refuses it all the same.
    CApplicationBase::SetMenuEnabled(ID_MODIFY_CURVES, 0);
    EXPECT_EQ(g_app->RouteCommand(ID_MODIFY_CURVES), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(w32::HarnessBeepLog().size(), 1u);
    CApplicationBase::SetMenuEnabled(ID_MODIFY_CURVES, 1);
    EXPECT_EQ(g_app->RouteCommand(ID_MODIFY_CURVES), 1);
    EXPECT_EQ(log, std::vector<std::string>{"modify"});
}

TEST_F(ShellRoutingTest, LockedMenusIgnoreRefreshesUntilTheirOwnerUnlocks)
{
    int owner = 0;
    int other = 0;
    g_app->UpdateMenus();
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_WINDOW_ARRANGE_PANELS));
    g_app->LockMenus(&owner);
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_WINDOW_ARRANGE_PANELS));
    g_app->RefreshMenus();
    g_app->UnlockMenus(&other);
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_WINDOW_ARRANGE_PANELS));
    g_app->UnlockMenus(&owner);
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_WINDOW_ARRANGE_PANELS));
}

TEST_F(ShellRoutingTest, ToolsSwitchTheObjectOutlineFlags)
{
    struct Case
    {
        ToolId m_tool;
        int m_handles, m_frame, m_resize, m_anchor;
    };
    const Case cases[] = {
        {TOOL_ROTATE, 1, 1, 0, 0}, {TOOL_RESIZE, 1, 1, 1, 0}, {TOOL_SKEW, 1, 1, 1, 0},
        {TOOL_STAMP, 0, 0, 0, 1},  {TOOL_BRUSH, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        g_app->SetCurrentTool(c.m_tool);
        EXPECT_EQ(g_app->GetCurrentTool(), c.m_tool);
        EXPECT_EQ(g_app->GetOutlineHandles(), c.m_handles) << c.m_tool;
        EXPECT_EQ(g_app->GetOutlineFrame(), c.m_frame) << c.m_tool;
        EXPECT_EQ(g_app->GetOutlineResizeHandles(), c.m_resize) << c.m_tool;
        EXPECT_EQ(g_app->GetOutlineAnchor(), c.m_anchor) << c.m_tool;
    }
}

TEST_F(ShellRoutingTest, TheHelpFileStandsBesideTheProgram)
{
    char path[256] = "";
    CApplication::GetHelpFilePath(path, sizeof(path));
    char program[256] = "";
    GetModuleFileNameA(nullptr, program, sizeof(program));
    std::string expected = program;
    expected = expected.substr(0, expected.find_last_of('/') + 1) + "kiln.hlp";
    EXPECT_EQ(std::string(path), expected);
}

TEST_F(ShellRoutingTest, HelpCommandsOpenTheHelpFileAndAboutLetsRoutingGoOn)
{
    char path[256] = "";
    CApplication::GetHelpFilePath(path, sizeof(path));
    const std::pair<int, UINT> opened[] = {{ID_HELP_CONTENTS, HELP_CONTENTS},
                                           {ID_HELP_KEYWORD_SEARCH, HELP_KEY},
                                           {ID_HELP_KEYBOARD, HELP_CONTEXT},
                                           {ID_HELP_USING_HELP, HELP_HELPONHELP}};
    w32::HarnessResetHelpLog();
    for (const auto& [id, command] : opened)
    {
        EXPECT_EQ(g_app->RouteCommand(id), 1) << id;
        ASSERT_FALSE(w32::HarnessHelpLog().empty()) << id;
        EXPECT_EQ(w32::HarnessHelpLog().back().m_command, command) << id;
        EXPECT_EQ(w32::HarnessHelpLog().back().m_file, path) << id;
    }
    ASSERT_EQ(w32::HarnessHelpLog().size(), std::size(opened));
    EXPECT_EQ(w32::HarnessHelpLog()[2].m_data, 1023u) << "the keyboard topic";
    // About shows the front screen and answers as not taken.
    std::size_t count = 0;
    const CHelpCommandRow* rows = GetHelpMenuRows(&count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(rows[i].m_routingGoesOn, rows[i].m_id == ID_HELP_ABOUT) << rows[i].m_id;
}

// An application whose refresh queues stay busy for a number of steps; a message arrives at
// a chosen step.
class CBusyApplication final : public CApplication
{
public:
    int AreRefreshQueuesIdle() override { return m_steps >= m_work; }
    void StepRefreshQueues() override
    {
        ++m_steps;
        if (m_steps == m_postAt)
            PostMessageA(nullptr, WM_USER, 0, 0);
    }
    int m_work = 0;
    int m_steps = 0;
    int m_postAt = -1;
};

TEST(ShellTimer, TheTickWorksUntilInputWaitsAndDoesAtLeastOneStep)
{
    w32::HarnessReset();
    auto* app = new CBusyApplication;
    g_app = app;
    app->m_work = 50;
    TimerProc(nullptr, WM_TIMER, 0, 0);
    EXPECT_EQ(app->m_steps, 50) << "with nothing queued the queues drain in one tick";
    EXPECT_EQ(DidLastTickYield(), 0);

    app->m_steps = 0;
    app->m_postAt = 3;
    TimerProc(nullptr, WM_TIMER, 0, 0);
    EXPECT_EQ(app->m_steps, 3) << "a queued message ends the tick";
    EXPECT_EQ(DidLastTickYield(), 1);

    // With the message still waiting, the next tick still does one step.
    app->m_postAt = -1;
    TimerProc(nullptr, WM_TIMER, 0, 0);
    EXPECT_EQ(app->m_steps, 4);
    DeleteApplication();
    w32::HarnessReset();
}

} // namespace

namespace
{

TEST(ShellFrontScreen, TheStartUpWindowPaintsThePictureAndTheCreditsAtOnce)
{
    w32::HarnessReset();
    w32::HarnessUseVirtualClock(true);
    const std::string pictures = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/bitmaps/";
    SetResourceImageFolder(pictures.c_str());
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrontWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FrontTest";
    RegisterClassA(&wc);
    HWND front = CreateWindowExA(0, "FrontTest", "kiln", WS_POPUP | WS_VISIBLE, 10, 10, 504, 312,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(front, nullptr);
    // No busy wait on this clock: the start-up window's credits do not scroll.
    w32::HarnessPumpUntilIdle();
    const COLORREF fire = w32::HarnessScreenPixel(10 + 416, 10 + 180);
    EXPECT_GT(GetRValue(fire), 200) << std::hex << fire;
    EXPECT_LT(GetBValue(fire), 160) << std::hex << fire;
    EXPECT_EQ(w32::HarnessScreenPixel(10 + 408, 10 + 300), RGB(255, 255, 255))
        << "the credits' white band";
    EXPECT_EQ(GetResourceImageUseCount(4200), 0) << "the picture is given back after the paint";
    DestroyWindow(front);
    UnregisterClassA("FrontTest", GetModuleHandleA(nullptr));

    // Without the picture the window stays empty.
    FreeResourceImages();
    SetResourceImageFolder("/nonexistent/");
    front = CreateWindowExA(0, "FrontTest", "kiln", WS_POPUP | WS_VISIBLE, 10, 10, 504, 312,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    w32::HarnessPumpUntilIdle();
    EXPECT_NE(w32::HarnessScreenPixel(10 + 408, 10 + 300), RGB(255, 255, 255));
    DestroyWindow(front);
    FreeResourceImages();
    w32::HarnessReset();
    w32::HarnessUseVirtualClock(false);
}

} // namespace
