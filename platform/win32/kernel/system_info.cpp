// Memory status, version, the clock (with the tests' virtual clock), command line and process
// settings.
#include "platform/win32/kernel/kernel_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

constexpr ULONGLONG DWORD_LIMIT = 0xFFFFFFFFull;
// The user part of the x86-64 address space.
constexpr ULONGLONG USER_ADDRESS_SPACE = 1ull << 47;

bool g_testClockOn = false;
DWORD g_testClockNow = 0;
w32::ClockAdvanceHook g_clockHook = nullptr;
bool g_memoryOverride = false;
MEMORYSTATUS g_memoryStatus{};
UINT g_errorMode = 0;
std::string g_commandLine;
bool g_commandLineSet = false;

SIZE_T Saturate(ULONGLONG value)
{
    return static_cast<SIZE_T>(value > DWORD_LIMIT ? DWORD_LIMIT : value);
}

// Reads "Name:   123 kB" lines of a /proc file into bytes.
bool ReadProcField(const char* path, const char* name, ULONGLONG* bytes)
{
    std::ifstream in(path);
    std::string line;
    size_t nameLength = std::strlen(name);
    while (std::getline(in, line))
    {
        if (line.compare(0, nameLength, name) == 0 && line.size() > nameLength &&
            line[nameLength] == ':')
        {
            unsigned long long kb = 0;
            if (std::sscanf(line.c_str() + nameLength + 1, "%llu", &kb) != 1)
                return false;
            *bytes = kb * 1024ull;
            return true;
        }
    }
    return false;
}

std::string QuoteArgument(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    for (char c : arg)
    {
        if (c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer)
{
    if (!lpBuffer)
        return;
    if (g_memoryOverride)
    {
        *lpBuffer = g_memoryStatus;
        lpBuffer->dwLength = sizeof(MEMORYSTATUS);
        return;
    }
    ULONGLONG total = 0, avail = 0, swapTotal = 0, swapFree = 0;
    ReadProcField("/proc/meminfo", "MemTotal", &total);
    if (!ReadProcField("/proc/meminfo", "MemAvailable", &avail))
    {
        ULONGLONG free = 0, buffers = 0, cached = 0;
        ReadProcField("/proc/meminfo", "MemFree", &free);
        ReadProcField("/proc/meminfo", "Buffers", &buffers);
        ReadProcField("/proc/meminfo", "Cached", &cached);
        avail = free + buffers + cached;
    }
    if (avail > total)
        avail = total;
    ReadProcField("/proc/meminfo", "SwapTotal", &swapTotal);
    ReadProcField("/proc/meminfo", "SwapFree", &swapFree);

    ULONGLONG virtualTotal = USER_ADDRESS_SPACE;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < virtualTotal)
        virtualTotal = limit.rlim_cur;
    ULONGLONG used = 0;
    ReadProcField("/proc/self/status", "VmSize", &used);
    ULONGLONG virtualAvail = used < virtualTotal ? virtualTotal - used : 0;

    MEMORYSTATUS status{};
    status.dwLength = sizeof(MEMORYSTATUS);
    status.dwMemoryLoad = total ? static_cast<DWORD>((total - avail) * 100 / total) : 0;
    // A 32-bit system reports figures above 4 GB as the largest 32-bit value.
    status.dwTotalPhys = Saturate(total);
    status.dwAvailPhys = Saturate(avail);
    status.dwTotalPageFile = Saturate(total + swapTotal);
    status.dwAvailPageFile = Saturate(avail + swapFree);
    status.dwTotalVirtual = Saturate(virtualTotal);
    status.dwAvailVirtual = Saturate(virtualAvail);
    *lpBuffer = status;
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    if (!lpVersionInformation || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA))
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    lpVersionInformation->dwMajorVersion = 4;
    lpVersionInformation->dwMinorVersion = 0;
    lpVersionInformation->dwBuildNumber = 1381;
    lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(lpVersionInformation->szCSDVersion, 0, sizeof(lpVersionInformation->szCSDVersion));
    std::strcpy(lpVersionInformation->szCSDVersion, "Service Pack 6");
    return TRUE;
}

DWORD WINAPI GetVersion()
{
    // Major in the low byte, minor in the next, build in the high word; the high bit clear
    // marks Windows NT.
    return 4u | (0u << 8) | (1381u << 16);
}

DWORD WINAPI GetTickCount()
{
    if (g_testClockOn)
        return g_testClockNow;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    ULONGLONG ms = static_cast<ULONGLONG>(now.tv_sec) * 1000ull +
                   static_cast<ULONGLONG>(now.tv_nsec) / 1000000ull;
    return static_cast<DWORD>(ms);
}

void WINAPI Sleep(DWORD dwMilliseconds)
{
    if (g_testClockOn)
    {
        if (dwMilliseconds != 0xFFFFFFFFu)
            w32::AdvanceTestClock(dwMilliseconds);
        return;
    }
    timespec wait{};
    if (dwMilliseconds == 0xFFFFFFFFu)
    {
        for (;;)
            pause();
    }
    wait.tv_sec = dwMilliseconds / 1000;
    wait.tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000L;
    while (nanosleep(&wait, &wait) != 0)
    {
    }
}

LPSTR WINAPI GetCommandLineA()
{
    if (!g_commandLineSet)
    {
        g_commandLineSet = true;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string raw = text.str();
        std::string line;
        size_t start = 0;
        while (start < raw.size())
        {
            size_t end = raw.find('\0', start);
            if (end == std::string::npos)
                end = raw.size();
            if (!line.empty())
                line += ' ';
            line += QuoteArgument(raw.substr(start, end - start));
            start = end + 1;
        }
        g_commandLine = line;
    }
    return g_commandLine.data();
}

void WINAPI ExitProcess(UINT uExitCode)
{
    std::exit(static_cast<int>(uExitCode));
}

UINT WINAPI SetErrorMode(UINT uMode)
{
    UINT previous = g_errorMode;
    g_errorMode = uMode;
    return previous;
}

namespace w32
{

void SetTestClock(bool on)
{
    if (on && !g_testClockOn)
        g_testClockNow = 0;
    g_testClockOn = on;
}

bool IsTestClockOn()
{
    return g_testClockOn;
}

void AdvanceTestClock(DWORD ms)
{
    if (!g_testClockOn)
        return;
    g_testClockNow += ms;
    if (g_clockHook)
        g_clockHook(g_testClockNow);
}

void SetClockAdvanceHook(ClockAdvanceHook hook)
{
    g_clockHook = hook;
}

void SetTestMemoryStatus(const MEMORYSTATUS* status)
{
    g_memoryOverride = status != nullptr;
    if (status)
        g_memoryStatus = *status;
}

void SetCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        if (!argv[i])
            continue;
        if (i > 0)
            line += ' ';
        line += QuoteArgument(argv[i]);
    }
    g_commandLine = line;
    g_commandLineSet = true;
}

} // namespace w32
