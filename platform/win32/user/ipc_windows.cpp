// Windows of other processes of the same program, for the same user on the same display.
//
// Each process with windows listens on a local socket, mode 0600, in a folder of its own user
// (mode 0700): $XDG_RUNTIME_DIR/w32/<scope>/<pid>.sock, or $TMPDIR (or /tmp)/w32-<uid>/<scope>/
// when there is no runtime folder. <scope> is a hash of the program file's name and the display,
// so that only instances of one program on one screen meet; a headless screen belongs to its
// process alone unless WIN32_HEADLESS_SCREEN gives it a name to share. A request is one
// connection: a fixed header (magic, version, kind, payload length) and a small payload, checked
// field by field; a reply is a header with a status and a 64-bit value.
//
// FindWindowA asks every other process of the scope for a top-level window by class and title
// and gets a handle that stands for that window here. SendMessageA to such a handle waits for the
// other process to handle the message and gives its result; PostMessageA hands the message over
// and returns at once. A process answers whenever it looks for messages (GetMessageA,
// PeekMessageA), and also while it waits for an answer of its own, so two processes that send to
// each other do not lock up.
//
// Only plain messages cross: those from WM_USER up, whose parameters are taken as numbers, and a
// few system messages whose parameters are numbers (WM_CLOSE, WM_COMMAND from a menu,
// WM_SYSCOMMAND, keys and mouse). Registered message ids travel with their names: the receiver
// delivers the id it has for the same name, so both sides agree on the message even when their ids
// differ.
#include "platform/win32/user/ipc_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/win32/host/host.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

constexpr uint32_t IPC_MAGIC = 0x49323357; // "W32I"
constexpr uint16_t IPC_VERSION = 1;
constexpr uint16_t KIND_FIND = 1;
constexpr uint16_t KIND_SEND = 2;
constexpr uint16_t KIND_POST = 3;
constexpr uint16_t STATUS_OK = 0;
constexpr uint16_t STATUS_NO_WINDOW = 1;
constexpr uint16_t STATUS_REFUSED = 2;
constexpr uint32_t MAX_PAYLOAD = 4096;
constexpr size_t MAX_TEXT = 1024;
constexpr size_t HEADER_SIZE = 12;
constexpr size_t REPLY_SIZE = 16;
constexpr int FIND_TIMEOUT_MS = 10000;
constexpr int SERVE_TIMEOUT_MS = 2000; // a peer that connects and then says nothing
constexpr int MAX_SERVE_DEPTH = 4;
constexpr uintptr_t FIRST_PROXY = 0x7F0000000000;

struct CRemoteWindow
{
    pid_t m_pid = 0;
    uint64_t m_hwnd = 0;
};

struct CIpcState
{
    bool m_folderChecked = false;
    std::string m_folder;
    bool m_tried = false;
    int m_listener = -1;
    std::string m_path;
    bool m_stopAtExit = false;
    std::map<HWND, CRemoteWindow> m_remotes;
    uintptr_t m_nextProxy = FIRST_PROXY;
    int m_serveDepth = 0;
};

CIpcState& State()
{
    static auto* state = new CIpcState();
    return *state;
}

// -- bytes -------------------------------------------------------------------------------------

void Put16(std::vector<unsigned char>& b, uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put64(std::vector<unsigned char>& b, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

class CReader
{
public:
    CReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    bool U16(uint16_t* v) { return Take(v, 2); }
    bool U32(uint32_t* v) { return Take(v, 4); }
    bool U64(uint64_t* v) { return Take(v, 8); }
    bool Text(size_t n, std::string* out)
    {
        if (n > MAX_TEXT || n > m_size - m_at)
            return false;
        out->assign(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return out->find('\0') == std::string::npos;
    }
    bool AtEnd() const { return m_at == m_size; }

private:
    template <typename T>
    bool Take(T* v, size_t n)
    {
        if (n > m_size - m_at)
            return false;
        uint64_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value |= static_cast<uint64_t>(m_data[m_at + i]) << (8 * i);
        *v = static_cast<T>(value);
        m_at += n;
        return true;
    }
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

long NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads exactly `size` bytes within `timeoutMs` (negative: no limit).
bool ReadAll(int fd, unsigned char* out, size_t size, int timeoutMs)
{
    long deadline = NowMs() + timeoutMs;
    size_t done = 0;
    while (done < size)
    {
        int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::max(0L, deadline - NowMs()));
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ssize_t n = read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// -- folders -----------------------------------------------------------------------------------

// A folder only this user can use: made when missing, refused when it is a link, someone else's,
// or open to others.
bool PrivateFolder(const std::string& path, bool create)
{
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string ProgramName()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return "program";
    buffer[n] = '\0';
    const char* slash = std::strrchr(buffer, '/');
    return slash ? slash + 1 : buffer;
}

// Empty when this process shares its screen with no other: a headless screen is the process's
// own unless WIN32_HEADLESS_SCREEN names one that several processes (a test and the second
// instance it starts) agree on.
std::string ScopeName()
{
    std::string screen;
    if (HostIsHeadless())
    {
        const char* shared = std::getenv("WIN32_HEADLESS_SCREEN");
        if (!shared || !*shared)
            return std::string();
        screen = std::string("headless:") + shared;
    }
    else
    {
        const char* display = std::getenv("DISPLAY");
        screen = display ? display : "";
    }
    std::string key = ProgramName() + "\n" + screen;
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : key)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof(out), "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

std::string BaseFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && PrivateFolder(runtime, false))
    {
        std::string base = std::string(runtime) + "/w32";
        if (PrivateFolder(base, true))
            return base;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp && tmp[0] == '/' ? tmp : "/tmp";
    std::string base = root + "/w32-" + std::to_string(geteuid());
    return PrivateFolder(base, true) ? base : std::string();
}

const std::string& Folder()
{
    CIpcState& s = State();
    if (!s.m_folderChecked)
    {
        s.m_folderChecked = true;
        std::string name = ScopeName();
        std::string base = name.empty() ? std::string() : BaseFolder();
        if (!base.empty())
        {
            std::string scope = base + "/" + name;
            if (PrivateFolder(scope, true))
                s.m_folder = scope;
        }
    }
    return s.m_folder;
}

std::string SocketPathOf(pid_t pid)
{
    return Folder() + "/" + std::to_string(pid) + ".sock";
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::vector<pid_t> Peers()
{
    std::vector<pid_t> peers;
    const std::string& folder = Folder();
    if (folder.empty())
        return peers;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return peers;
    while (dirent* e = readdir(dir))
    {
        const char* name = e->d_name;
        size_t len = std::strlen(name);
        if (len < 6 || len > 15 || std::strcmp(name + len - 5, ".sock") != 0)
            continue;
        bool digits = true;
        for (size_t i = 0; i + 5 < len; ++i)
            digits = digits && name[i] >= '0' && name[i] <= '9';
        if (!digits)
            continue;
        long pid = std::strtol(name, nullptr, 10);
        if (pid > 0 && pid != getpid())
            peers.push_back(static_cast<pid_t>(pid));
    }
    closedir(dir);
    return peers;
}

// -- the server side ---------------------------------------------------------------------------

bool AllowedAcross(UINT message, LPARAM lParam)
{
    if (message >= WM_USER && message <= 0xFFFF)
        return true;
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return true;
    switch (message)
    {
    case WM_NULL:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
    case WM_SHOWWINDOW:
    case WM_ACTIVATEAPP:
    case WM_SYSCOMMAND:
        return true;
    case WM_COMMAND:
        return lParam == 0; // from a menu or an accelerator; no control handle crosses
    default:
        return false;
    }
}

std::vector<unsigned char> Reply(uint16_t status, uint64_t value)
{
    std::vector<unsigned char> b;
    Put32(b, IPC_MAGIC);
    Put16(b, IPC_VERSION);
    Put16(b, status);
    Put64(b, value);
    return b;
}

bool IsOwnTopLevel(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    return w && IsTopLevel(w);
}

void ServeConnection(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid())
        return;
    unsigned char header[HEADER_SIZE];
    if (!ReadAll(fd, header, sizeof(header), SERVE_TIMEOUT_MS))
        return;
    CReader h(header, sizeof(header));
    uint32_t magic = 0, length = 0;
    uint16_t version = 0, kind = 0;
    h.U32(&magic);
    h.U16(&version);
    h.U16(&kind);
    h.U32(&length);
    if (magic != IPC_MAGIC || version != IPC_VERSION || length > MAX_PAYLOAD)
        return;
    std::vector<unsigned char> payload(length);
    if (length && !ReadAll(fd, payload.data(), length, SERVE_TIMEOUT_MS))
        return;
    CReader r(payload.data(), payload.size());
    if (kind == KIND_FIND)
    {
        uint16_t flags = 0, classLength = 0, titleLength = 0;
        std::string className, title;
        if (!r.U16(&flags) || !r.U16(&classLength) || !r.U16(&titleLength) ||
            !r.Text(classLength, &className) || !r.Text(titleLength, &title) || !r.AtEnd())
            return;
        HWND found = FindWindowExA(nullptr, nullptr, (flags & 1) ? className.c_str() : nullptr,
                                   (flags & 2) ? title.c_str() : nullptr);
        WriteAll(fd,
                 Reply(found ? STATUS_OK : STATUS_NO_WINDOW, reinterpret_cast<uint64_t>(found)));
        return;
    }
    if (kind != KIND_SEND && kind != KIND_POST)
        return;
    uint64_t target = 0, wParam = 0, lParam = 0;
    uint32_t message = 0, nameLength = 0;
    std::string name;
    if (!r.U64(&target) || !r.U32(&message) || !r.U32(&nameLength) || !r.U64(&wParam) ||
        !r.U64(&lParam) || !r.Text(nameLength, &name) || !r.AtEnd())
        return;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(target));
    if (!IsOwnTopLevel(hwnd))
    {
        WriteAll(fd, Reply(STATUS_NO_WINDOW, 0));
        return;
    }
    UINT id = message;
    if (!name.empty())
        id = RegisterWindowMessageA(name.c_str());
    LPARAM l = static_cast<LPARAM>(lParam);
    if (!id || !AllowedAcross(id, l))
    {
        WriteAll(fd, Reply(STATUS_REFUSED, 0));
        return;
    }
    if (kind == KIND_POST)
    {
        BOOL ok = PostMessageA(hwnd, id, static_cast<WPARAM>(wParam), l);
        WriteAll(fd, Reply(ok ? STATUS_OK : STATUS_NO_WINDOW, static_cast<uint64_t>(ok)));
        return;
    }
    LRESULT result = SendMessageA(hwnd, id, static_cast<WPARAM>(wParam), l);
    WriteAll(fd, Reply(STATUS_OK, static_cast<uint64_t>(result)));
}

bool HasTopLevelWindows()
{
    CWindowState* desktop = FindWindowState(Wm().m_desktop);
    return desktop && !desktop->m_children.empty();
}

void PollHook()
{
    CIpcState& s = State();
    if (s.m_listener < 0)
    {
        if (s.m_tried || !HasTopLevelWindows())
            return;
        IpcListen();
    }
    IpcServe();
}

// -- the client side ---------------------------------------------------------------------------

int Connect(pid_t pid)
{
    sockaddr_un address;
    std::string path = SocketPathOf(pid);
    if (!FillAddress(path, &address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    int error = errno;
    close(fd);
    // A socket left by a process that is gone.
    if ((error == ECONNREFUSED || error == ENOENT) && kill(pid, 0) != 0 && errno == ESRCH)
        unlink(path.c_str());
    return -1;
}

std::vector<unsigned char> Request(uint16_t kind, const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> b;
    Put32(b, IPC_MAGIC);
    Put16(b, IPC_VERSION);
    Put16(b, kind);
    Put32(b, static_cast<uint32_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Waits for the reply on `fd`, answering this process's own callers meanwhile. False when the
// other side goes away, answers nonsense or (timeoutMs >= 0) takes too long.
bool AwaitReply(int fd, int timeoutMs, uint16_t* status, uint64_t* value)
{
    long deadline = NowMs() + timeoutMs;
    for (;;)
    {
        CIpcState& s = State();
        pollfd p[2] = {{fd, POLLIN, 0}, {s.m_listener, POLLIN, 0}};
        int n = s.m_listener >= 0 && s.m_serveDepth < MAX_SERVE_DEPTH ? 2 : 1;
        int wait = timeoutMs < 0
                       ? 1000
                       : static_cast<int>(std::max(0L, std::min(1000L, deadline - NowMs())));
        int r = poll(p, static_cast<nfds_t>(n), wait);
        if (r < 0 && errno != EINTR)
            return false;
        if (r > 0 && n == 2 && (p[1].revents & POLLIN))
            IpcServe();
        if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR)))
        {
            unsigned char reply[REPLY_SIZE];
            if (!ReadAll(fd, reply, sizeof(reply), SERVE_TIMEOUT_MS))
                return false;
            CReader rd(reply, sizeof(reply));
            uint32_t magic = 0;
            uint16_t version = 0;
            rd.U32(&magic);
            rd.U16(&version);
            rd.U16(status);
            rd.U64(value);
            return magic == IPC_MAGIC && version == IPC_VERSION;
        }
        if (timeoutMs >= 0 && NowMs() >= deadline)
            return false;
    }
}

HWND ProxyFor(pid_t pid, uint64_t remote)
{
    CIpcState& s = State();
    for (auto& entry : s.m_remotes)
        if (entry.second.m_pid == pid && entry.second.m_hwnd == remote)
            return entry.first;
    HWND proxy = reinterpret_cast<HWND>(s.m_nextProxy);
    s.m_nextProxy += 4;
    s.m_remotes[proxy] = CRemoteWindow{pid, remote};
    return proxy;
}

HWND FindHook(LPCSTR className, LPCSTR windowName)
{
    if (className && IS_INTRESOURCE(className))
        return nullptr; // atoms mean nothing in another process
    std::string cls = className ? className : "";
    std::string title = windowName ? windowName : "";
    if (cls.size() > MAX_TEXT || title.size() > MAX_TEXT)
        return nullptr;
    std::vector<unsigned char> payload;
    Put16(payload, static_cast<uint16_t>((className ? 1 : 0) | (windowName ? 2 : 0)));
    Put16(payload, static_cast<uint16_t>(cls.size()));
    Put16(payload, static_cast<uint16_t>(title.size()));
    payload.insert(payload.end(), cls.begin(), cls.end());
    payload.insert(payload.end(), title.begin(), title.end());
    std::vector<unsigned char> request = Request(KIND_FIND, payload);
    for (pid_t pid : Peers())
    {
        int fd = Connect(pid);
        if (fd < 0)
            continue;
        uint16_t status = 0;
        uint64_t value = 0;
        bool answered = WriteAll(fd, request) && AwaitReply(fd, FIND_TIMEOUT_MS, &status, &value);
        close(fd);
        if (answered && status == STATUS_OK && value)
            return ProxyFor(pid, value);
    }
    return nullptr;
}

std::string RegisteredName(UINT message)
{
    if (message < 0xC000)
        return std::string();
    for (const auto& entry : Wm().m_registeredMessages)
        if (entry.second == message)
            return entry.first;
    return std::string();
}

bool MessageHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool post, LRESULT* result)
{
    CIpcState& s = State();
    auto it = s.m_remotes.find(hwnd);
    if (it == s.m_remotes.end())
        return false;
    *result = 0;
    if (!AllowedAcross(message, lParam))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return true;
    }
    CRemoteWindow remote = it->second;
    std::string name = RegisteredName(message);
    std::vector<unsigned char> payload;
    Put64(payload, remote.m_hwnd);
    Put32(payload, message);
    Put32(payload, static_cast<uint32_t>(name.size()));
    Put64(payload, static_cast<uint64_t>(wParam));
    Put64(payload, static_cast<uint64_t>(lParam));
    payload.insert(payload.end(), name.begin(), name.end());
    int fd = Connect(remote.m_pid);
    if (fd < 0)
    {
        s.m_remotes.erase(hwnd);
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return true;
    }
    bool written = WriteAll(fd, Request(post ? KIND_POST : KIND_SEND, payload));
    if (post)
    {
        // Posting never waits for the other process: the request waits in its socket.
        close(fd);
        *result = written ? TRUE : FALSE;
        return true;
    }
    uint16_t status = 0;
    uint64_t value = 0;
    bool answered = written && AwaitReply(fd, -1, &status, &value);
    close(fd);
    if (!answered || status == STATUS_NO_WINDOW)
    {
        State().m_remotes.erase(hwnd);
        SetLastError(1400);
        return true;
    }
    if (status == STATUS_REFUSED)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return true;
    }
    *result = static_cast<LRESULT>(value);
    return true;
}

void StopAtExit()
{
    IpcStop();
}

} // namespace

void InstallRemoteHooks()
{
    RemoteHooks hooks;
    hooks.m_find = FindHook;
    hooks.m_message = MessageHook;
    hooks.m_poll = PollHook;
    SetRemoteHooks(hooks);
}

std::string IpcScopeFolder()
{
    return State().m_listener >= 0 ? Folder() : std::string();
}

std::string IpcSocketPath()
{
    return State().m_listener >= 0 ? State().m_path : std::string();
}

bool IpcListen()
{
    CIpcState& s = State();
    if (s.m_listener >= 0)
        return true;
    s.m_tried = true;
    std::string path = SocketPathOf(getpid());
    sockaddr_un address;
    if (Folder().empty() || !FillAddress(path, &address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    unlink(path.c_str()); // left by an earlier process that had this id
    mode_t old = umask(0177);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    umask(old);
    if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0)
    {
        close(fd);
        unlink(path.c_str());
        return false;
    }
    s.m_listener = fd;
    s.m_path = path;
    // A desktop host then wakes for another process's request as it does for input.
    SetHostWakeDescriptor(fd);
    if (!s.m_stopAtExit)
    {
        s.m_stopAtExit = true;
        std::atexit(StopAtExit);
    }
    return true;
}

void IpcServe()
{
    CIpcState& s = State();
    if (s.m_listener < 0 || s.m_serveDepth >= MAX_SERVE_DEPTH)
        return;
    // At the deepest level a waiting request cannot be taken, so it must not wake the host
    // either: the wait would return at once, again and again.
    if (++s.m_serveDepth == MAX_SERVE_DEPTH)
        SetHostWakeDescriptor(-1);
    for (int served = 0; served < 64; ++served)
    {
        int fd = accept4(s.m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ServeConnection(fd);
        close(fd);
    }
    CIpcState& after = State();
    if (after.m_serveDepth-- == MAX_SERVE_DEPTH && after.m_listener >= 0)
        SetHostWakeDescriptor(after.m_listener);
}

void IpcStop()
{
    CIpcState& s = State();
    if (s.m_listener < 0)
        return;
    if (GetHostWakeDescriptor() == s.m_listener)
        SetHostWakeDescriptor(-1);
    close(s.m_listener);
    s.m_listener = -1;
    unlink(s.m_path.c_str());
    s.m_path.clear();
    // The folders go when this was the last process in them.
    std::string folder = Folder();
    rmdir(folder.c_str());
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos)
        rmdir(folder.substr(0, slash).c_str());
    s.m_folderChecked = false;
    s.m_folder.clear();
    s.m_tried = false;
}

bool ScreenIsHeadless()
{
    return HostIsHeadless();
}

} // namespace w32
