#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(Version, ReportsWindowsNt4)
{
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 1381u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));

    info.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_FALSE(GetVersionExA(nullptr));

    DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(version)), 4);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 0);
    EXPECT_EQ(HIWORD(version), 1381); // the high bit clear: Windows NT
}

TEST(MemoryStatus, RealFiguresAreConsistentAndSaturated)
{
    MEMORYSTATUS status;
    std::memset(&status, 0xEE, sizeof(status));
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
    const SIZE_T limit = 0xFFFFFFFFu;
    for (SIZE_T value : {status.dwTotalPhys, status.dwAvailPhys, status.dwTotalPageFile,
                         status.dwAvailPageFile, status.dwTotalVirtual, status.dwAvailVirtual})
        EXPECT_LE(value, limit);
    EXPECT_GT(status.dwAvailVirtual, 0u);
    GlobalMemoryStatus(nullptr); // harmless
}

TEST(MemoryStatus, TestOverride)
{
    MEMORYSTATUS fixed{};
    fixed.dwTotalPageFile = 5460u * 1024u;
    fixed.dwAvailVirtual = 2048u * 1024u;
    w32::SetTestMemoryStatus(&fixed);
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPageFile >> 10, 5460u);
    EXPECT_EQ(status.dwAvailVirtual >> 10, 2048u);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    w32::SetTestMemoryStatus(nullptr);
    GlobalMemoryStatus(&status);
    EXPECT_NE(status.dwTotalPageFile >> 10, 5460u);
}

TEST(Clock, RealTicksMoveForward)
{
    DWORD start = GetTickCount();
    Sleep(20);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 20u);
    Sleep(0);
}

DWORD g_hookedNow = 0;
int g_hookCalls = 0;

void RecordAdvance(DWORD now)
{
    g_hookedNow = now;
    ++g_hookCalls;
}

TEST(Clock, TestClockIsDrivenByTheTest)
{
    w32::SetTestClock(true);
    EXPECT_TRUE(w32::IsTestClockOn());
    DWORD start = GetTickCount();
    EXPECT_EQ(GetTickCount(), start); // nothing moves by itself
    w32::SetClockAdvanceHook(&RecordAdvance);
    w32::AdvanceTestClock(16);
    EXPECT_EQ(GetTickCount(), start + 16);
    EXPECT_EQ(g_hookedNow, start + 16);
    // Sleep advances the virtual clock instead of waiting.
    Sleep(2500);
    EXPECT_EQ(GetTickCount(), start + 2516);
    EXPECT_EQ(g_hookCalls, 2);
    // Wrapping as the real counter does after 49.7 days.
    w32::AdvanceTestClock(0xFFFFFFFFu);
    EXPECT_EQ(GetTickCount(), start + 2515);
    w32::SetClockAdvanceHook(nullptr);
    w32::SetTestClock(false);
    EXPECT_FALSE(w32::IsTestClockOn());
    w32::AdvanceTestClock(5); // ignored while off
    EXPECT_EQ(g_hookCalls, 3);
}

TEST(CommandLine, QuotesArgumentsWithBlanks)
{
    const char* argv[] = {"/opt/kiln/kiln", "My Pictures/sky.tga", "plain", "say \"hi\""};
    w32::SetCommandLine(4, argv);
    EXPECT_STREQ(GetCommandLineA(),
                 "/opt/kiln/kiln \"My Pictures/sky.tga\" plain \"say \\\"hi\\\"\"");
    w32::SetCommandLine(0, nullptr);
    EXPECT_STREQ(GetCommandLineA(), "");
}

TEST(ErrorMode, ReturnsThePreviousMode)
{
    UINT first = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(SetErrorMode(first), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
}

TEST(LastError, KeepsWhatWasSet)
{
    SetLastError(ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetLastError(0);
    EXPECT_EQ(GetLastError(), 0u);
}

TEST(Network, ThereIsNone)
{
    char local[] = "D:";
    char remote[] = "\\\\server\\swap";
    NETRESOURCEA resource{};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpLocalName = local;
    resource.lpRemoteName = remote;
    EXPECT_EQ(WNetAddConnection2A(&resource, nullptr, nullptr, 0),
              static_cast<DWORD>(ERROR_NO_NETWORK));
    EXPECT_EQ(WNetCancelConnection2A(local, 0, TRUE), static_cast<DWORD>(ERROR_NO_NETWORK));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_NETWORK));
}

} // namespace
