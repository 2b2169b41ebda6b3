// Windows of another running process of the same program: found by FindWindowA, reached by
// SendMessageA and PostMessageA through the per-user socket.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/host/host.h"
#include "platform/win32/user/ipc_internal.h"

extern char** environ;

namespace
{

// The sockets of this test program live in a private runtime folder of its own, removed at exit
// (after the layer has closed its socket: handlers registered first run last). A second instance
// started by a test uses its parent's folder.
struct CRuntimeFolder
{
    CRuntimeFolder()
    {
        if (const char* inherited = std::getenv("W32TEST_RUNTIME"))
        {
            Path() = inherited;
            setenv("XDG_RUNTIME_DIR", inherited, 1);
            return;
        }
        char path[] = "/tmp/w32test.XXXXXX";
        if (mkdtemp(path))
        {
            Path() = path;
            setenv("XDG_RUNTIME_DIR", path, 1);
            setenv("W32TEST_RUNTIME", path, 1);
            // The second instance shares this process's headless screen.
            setenv("WIN32_HEADLESS_SCREEN", path, 1);
            std::atexit(Remove);
        }
    }
    static std::string& Path()
    {
        static std::string path;
        return path;
    }
    static void Remove()
    {
        nftw(
            Path().c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); },
            8, FTW_DEPTH | FTW_PHYS);
    }
} g_runtime;

constexpr const char* RECEIVER_CLASS = "IpcTestReceiver";
constexpr const char* RECEIVER_TITLE = "First Instance";
constexpr const char* SHARED_MESSAGE = "IpcTestMessage";

std::string HandOverName(pid_t receiver)
{
    return "IpcTestHandOver" + std::to_string(receiver);
}

std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    static UINT shared = RegisterWindowMessageA(SHARED_MESSAGE);
    if (message == shared)
    {
        std::string entry = "shared " + std::to_string(wParam) + " " + std::to_string(lParam);
        // A sender may hand text over in a named mapping it keeps open until the send returns.
        HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, HandOverName(getpid()).c_str());
        if (mapping)
        {
            if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0))
            {
                entry += " " + std::string(static_cast<const char*>(view));
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
        Received().push_back(entry);
        return static_cast<LRESULT>(wParam * 10 + static_cast<WPARAM>(lParam));
    }
    if (message == WM_USER + 5)
    {
        Received().push_back("posted " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    if (message == WM_USER + 7)
        return std::count(Received().begin(), Received().end(), "posted 1 2");
    if (message == WM_USER + 6)
    {
        Received().push_back("goodbye");
        DestroyWindow(hwnd);
        return 1;
    }
    if (message == WM_SETTEXT && Received().size() < 100)
        Received().push_back("settext");
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class IpcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSA wc{};
            wc.lpfnWndProc = ReceiverProc;
            wc.lpszClassName = RECEIVER_CLASS;
            RegisterClassA(&wc);
            registered = true;
        }
        Received().clear();
    }
    void TearDown() override { w32::HarnessReset(); }

    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    // Runs one of the second-instance tests below in a new process of this program, pumping
    // messages until it ends. Returns its exit status.
    static int RunSecondInstance(const char* test)
    {
        std::string filter = std::string("--gtest_filter=IpcSecondInstance.DISABLED_") + test;
        char exe[] = "/proc/self/exe";
        char also[] = "--gtest_also_run_disabled_tests";
        std::vector<char> filterArg(filter.begin(), filter.end());
        filterArg.push_back('\0');
        char* argv[] = {exe, also, filterArg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0)
            return -1;
        int status = 0;
        for (int rounds = 0; rounds < 60000; ++rounds)
        {
            Pump();
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            usleep(1000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -3;
    }
};

TEST_F(IpcTest, ASecondProcessFindsTheWindowAndItsMessagesArrive)
{
    HWND receiver =
        CreateWindowExA(0, RECEIVER_CLASS, RECEIVER_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(w32::IpcListen());
    EXPECT_EQ(RunSecondInstance("TalksToTheFirstInstance"), 0);
    Pump();
    EXPECT_EQ(Received(),
              (std::vector<std::string>{"shared 6 7 /pictures/b.tif", "posted 1 2", "goodbye"}));
    EXPECT_FALSE(IsWindow(receiver));
}

TEST_F(IpcTest, TheSocketIsPrivateToTheUser)
{
    CreateWindowExA(0, RECEIVER_CLASS, RECEIVER_TITLE, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                    nullptr, nullptr, nullptr);
    Pump(); // the first window makes the process listen
    std::string path = w32::IpcSocketPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(CRuntimeFolder::Path(), 0), 0u);
    struct stat st
    {
    };
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(w32::IpcScopeFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_GE(w32::GetHostWakeDescriptor(), 0) << "a desktop host wakes for requests";
    // Stopping removes the socket.
    w32::IpcStop();
    EXPECT_NE(stat(path.c_str(), &st), 0);
    EXPECT_EQ(w32::GetHostWakeDescriptor(), -1);
}

TEST_F(IpcTest, WindowsOfTheSameProcessAreNotAskedForAndMissesStayNull)
{
    HWND own = CreateWindowExA(0, RECEIVER_CLASS, "Own", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w32::IpcListen());
    EXPECT_EQ(FindWindowA(RECEIVER_CLASS, "Own"), own);
    EXPECT_EQ(FindWindowA(RECEIVER_CLASS, "Absent"), nullptr);
    EXPECT_EQ(FindWindowA(MAKEINTATOM(0xC123), nullptr), nullptr);
    HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7F0000009990));
    EXPECT_EQ(SendMessageA(bogus, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(bogus, WM_USER, 0, 0));
}

TEST_F(IpcTest, ASocketLeftByAProcessThatIsGoneIsRemoved)
{
    CreateWindowExA(0, RECEIVER_CLASS, "Own", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                    nullptr, nullptr);
    ASSERT_TRUE(w32::IpcListen());
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    std::string path = w32::IpcScopeFolder() + "/" + std::to_string(gone) + ".sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd); // a socket file with nobody listening
    EXPECT_EQ(FindWindowA(RECEIVER_CLASS, "Somewhere else"), nullptr);
    struct stat st
    {
    };
    EXPECT_NE(stat(path.c_str(), &st), 0);
}

// Raw requests against this process's own socket, as a broken or hostile peer would send them.
std::vector<unsigned char> Bytes(std::initializer_list<uint64_t> values,
                                 std::initializer_list<int> sizes)
{
    std::vector<unsigned char> out;
    auto v = values.begin();
    for (int size : sizes)
    {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<unsigned char>(*v >> (8 * i)));
        ++v;
    }
    return out;
}

std::vector<unsigned char> Exchange(const std::vector<unsigned char>& request)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, w32::IpcSocketPath().c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return {};
    }
    if (!request.empty())
    {
        EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
    }
    shutdown(fd, SHUT_WR);
    w32::IpcServe();
    std::vector<unsigned char> reply(64);
    ssize_t n = recv(fd, reply.data(), reply.size(), MSG_DONTWAIT);
    close(fd);
    reply.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return reply;
}

TEST_F(IpcTest, MalformedRequestsAreDroppedAndTheServerCarriesOn)
{
    HWND own = CreateWindowExA(0, RECEIVER_CLASS, "Own", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w32::IpcListen());
    const uint64_t magic = 0x49323357;
    // A good FIND: flags 3, class and title lengths, the texts.
    std::string cls = RECEIVER_CLASS, title = "Own";
    std::vector<unsigned char> find = Bytes({3, cls.size(), title.size()}, {2, 2, 2});
    find.insert(find.end(), cls.begin(), cls.end());
    find.insert(find.end(), title.begin(), title.end());
    auto withHeader = [&](uint64_t m, uint64_t version, uint64_t kind,
                          const std::vector<unsigned char>& payload, uint64_t length)
    {
        std::vector<unsigned char> r = Bytes({m, version, kind, length}, {4, 2, 2, 4});
        r.insert(r.end(), payload.begin(), payload.end());
        return r;
    };
    std::vector<unsigned char> good = withHeader(magic, 1, 1, find, find.size());
    std::vector<unsigned char> reply = Exchange(good);
    ASSERT_EQ(reply.size(), 16u);
    uint64_t value = 0;
    std::memcpy(&value, reply.data() + 8, 8);
    EXPECT_EQ(value, reinterpret_cast<uint64_t>(own));

    std::vector<unsigned char> send =
        Bytes({reinterpret_cast<uint64_t>(own), WM_SETTEXT, 0, 0, 0}, {8, 4, 4, 8, 8});
    struct
    {
        const char* name;
        std::vector<unsigned char> request;
        size_t replySize;
    } cases[] = {
        {"nothing at all", {}, 0},
        {"half a header", {0x57, 0x33, 0x32}, 0},
        {"wrong magic", withHeader(0x12345678, 1, 1, find, find.size()), 0},
        {"wrong version", withHeader(magic, 9, 1, find, find.size()), 0},
        {"unknown kind", withHeader(magic, 1, 77, find, find.size()), 0},
        {"payload too long", withHeader(magic, 1, 1, find, 1u << 20), 0},
        {"payload shorter than said", withHeader(magic, 1, 1, find, find.size() + 10), 0},
        {"texts longer than the payload",
         withHeader(magic, 1, 1, Bytes({3, 900, 900}, {2, 2, 2}), 6), 0},
        {"a message with a pointer is refused", withHeader(magic, 1, 2, send, send.size()), 16},
        {"a window that is not there",
         withHeader(magic, 1, 2, Bytes({0x123456, WM_USER, 0, 0, 0}, {8, 4, 4, 8, 8}), 32), 16},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Exchange(c.request).size(), c.replySize) << c.name;
        EXPECT_EQ(Exchange(good).size(), 16u) << "after " << c.name;
    }
    EXPECT_EQ(std::count(Received().begin(), Received().end(), "settext"), 0);
}

// -- the second instance ------------------------------------------------------------------------

TEST(IpcSecondInstance, DISABLED_TalksToTheFirstInstance)
{
    w32::HarnessReset();
    // Ids of registered messages are this process's own; the name is what both sides share.
    RegisterWindowMessageA("IpcTestOnlyHere");
    UINT shared = RegisterWindowMessageA(SHARED_MESSAGE);
    HWND first = FindWindowA(RECEIVER_CLASS, RECEIVER_TITLE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FindWindowA(RECEIVER_CLASS, RECEIVER_TITLE), first); // the same handle each time
    EXPECT_EQ(FindWindowA(RECEIVER_CLASS, "Nobody"), nullptr);
    const char path[] = "/pictures/b.tif";
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(path), HandOverName(getppid()).c_str());
    ASSERT_NE(mapping, nullptr);
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    std::memcpy(view, path, sizeof(path));
    EXPECT_EQ(SendMessageA(first, shared, 6, 7), 67);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    EXPECT_TRUE(PostMessageA(first, WM_USER + 5, 1, 2));
    // A posted message waits in the first instance's queue until its loop takes it.
    LRESULT seen = 0;
    for (int i = 0; i < 5000 && seen == 0; ++i)
    {
        seen = SendMessageA(first, WM_USER + 7, 0, 0);
        if (!seen)
            usleep(1000);
    }
    EXPECT_EQ(seen, 1);
    // Messages whose parameters are pointers do not cross.
    EXPECT_EQ(SendMessageA(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);
    EXPECT_EQ(SendMessageA(first, WM_USER + 6, 0, 0), 1);
    // The window is gone now.
    EXPECT_EQ(SendMessageA(first, shared, 1, 1), 0);
    EXPECT_EQ(FindWindowA(RECEIVER_CLASS, RECEIVER_TITLE), nullptr);
}

} // namespace
