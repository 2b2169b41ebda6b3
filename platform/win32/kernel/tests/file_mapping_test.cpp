#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Names are unique to the test process, since tests may run side by side.
std::string UniqueName(const char* base)
{
    return std::string(base) + "-" + std::to_string(getpid());
}

std::string SharedMemoryPath(const std::string& name)
{
    return "/dev/shm/w32-" + std::to_string(geteuid()) + "-" + name;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Waits for one byte on a pipe; false when the other side went away.
bool WaitFor(int fd)
{
    char c;
    return read(fd, &c, 1) == 1;
}

void Signal(int fd)
{
    char c = 1;
    (void)!write(fd, &c, 1);
}

TEST(FileMapping, CreateMapWriteReadInOneProcess)
{
    std::string name = UniqueName("CmdLine");
    const char path[] = "/home/user/picture.tga";
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(path), name.c_str());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    std::memcpy(view, path, sizeof(path));

    // A second handle to the same name sees the same bytes.
    HANDLE again = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    ASSERT_NE(again, nullptr);
    void* other = MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(static_cast<const char*>(other), path);
    // The view's length, from any address inside it; nothing outside.
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_EQ(VirtualQuery(static_cast<char*>(other) + 3, &info, sizeof(info)), sizeof(info));
    EXPECT_EQ(info.BaseAddress, other);
    EXPECT_EQ(info.RegionSize, sizeof(path));
    EXPECT_EQ(VirtualQuery(static_cast<char*>(other) + sizeof(path), &info, sizeof(info)), 0u);
    EXPECT_EQ(VirtualQuery(&info, &info, sizeof(info)), 0u);
    // A read-only handle gives no writable view.
    EXPECT_EQ(MapViewOfFile(again, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // Creating it again hands out the existing object.
    HANDLE third =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    EXPECT_TRUE(UnmapViewOfFile(other));
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_TRUE(CloseHandle(third));
    EXPECT_TRUE(CloseHandle(mapping));
    // The view still holds the object.
    EXPECT_TRUE(Exists(SharedMemoryPath(name)));
    EXPECT_STREQ(static_cast<const char*>(view), path);
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The last holder is gone, and so is the object.
    EXPECT_FALSE(Exists(SharedMemoryPath(name)));
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileMapping, ObjectIsPrivateToTheUser)
{
    std::string name = UniqueName("Private");
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, name.c_str());
    ASSERT_NE(mapping, nullptr);
    struct stat st;
    ASSERT_EQ(stat(SharedMemoryPath(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_TRUE(CloseHandle(mapping));
}

TEST(FileMapping, ObjectOpenToOthersIsRefused)
{
    std::string name = UniqueName("Planted");
    std::string shm = "/w32-" + std::to_string(geteuid()) + "-" + name;
    int fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    ASSERT_EQ(ftruncate(fd, 64), 0);
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str()),
        nullptr);
    close(fd);
    shm_unlink(shm.c_str());
}

// The second instance hands its command line to the first: the child creates and writes,
// the parent opens and reads while the child still holds it.
TEST(FileMapping, SecondProcessHandsOverText)
{
    std::string name = UniqueName("CmdLine");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const char text[] = "C:\\Images\\Sunset.tga";
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(text), name.c_str());
        if (!mapping || GetLastError() != ERROR_SUCCESS)
            _exit(2);
        void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
        if (!view)
            _exit(3);
        std::memcpy(view, text, sizeof(text));
        Signal(ready[1]);
        WaitFor(done[0]); // the "message" has been handled
        UnmapViewOfFile(view);
        CloseHandle(mapping);
        _exit(0);
    }
    ASSERT_TRUE(WaitFor(ready[0]));
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(mapping, nullptr);
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(static_cast<const char*>(view), "C:\\Images\\Sunset.tga");
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
    Signal(done[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Both sides closed: the name is free again.
    EXPECT_FALSE(Exists(SharedMemoryPath(name)));
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

// The other direction: the parent writes, a child process reads through its own handle.
TEST(FileMapping, ChildReadsWhatParentWrote)
{
    std::string name = UniqueName("Shared");
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 200000, name.c_str());
    ASSERT_NE(mapping, nullptr);
    auto* bytes = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 200000; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        HANDLE own = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
        if (!own)
            _exit(2);
        // A view at the second 64 KB boundary.
        auto* part = static_cast<unsigned char*>(MapViewOfFile(own, FILE_MAP_READ, 0, 65536, 0));
        if (!part)
            _exit(3);
        for (int i = 65536; i < 200000; ++i)
        {
            if (part[i - 65536] != static_cast<unsigned char>(i * 7))
                _exit(4);
        }
        UnmapViewOfFile(part);
        CloseHandle(own);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child's close did not take the object away from its creator.
    EXPECT_TRUE(Exists(SharedMemoryPath(name)));
    EXPECT_TRUE(UnmapViewOfFile(bytes));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_FALSE(Exists(SharedMemoryPath(name)));
}

// A holder that dies without closing leaves a file behind, but no object: nobody holds it.
TEST(FileMapping, ObjectOfACrashedHolderIsGone)
{
    std::string name = UniqueName("Crashed");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        HANDLE mapping =
            CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr;
        if (view)
            std::memcpy(view, "stale", 6);
        _exit(view ? 0 : 1); // no unmap, no close
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Exists(SharedMemoryPath(name)));

    HANDLE fresh =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, name.c_str());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* view = static_cast<const char*>(MapViewOfFile(fresh, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], '\0'); // nothing of the dead holder's text
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(fresh));

    // And opening a leftover by name finds nothing.
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        HANDLE mapping =
            CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
        _exit(mapping ? 0 : 1);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Exists(SharedMemoryPath(name)));
}

TEST(FileMapping, UnnamedMappingWorksInProcess)
{
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10, nullptr);
    ASSERT_NE(mapping, nullptr);
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 10));
    ASSERT_NE(view, nullptr);
    std::memcpy(view, "123456789", 10);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
}

TEST(FileMapping, BadArgumentsFail)
{
    std::string name = UniqueName("Args");
    struct CreateCase
    {
        HANDLE file;
        DWORD protect;
        DWORD high, low;
        const char* name;
        DWORD error;
    } creates[] = {
        {nullptr, PAGE_READWRITE, 0, 10, name.c_str(), ERROR_INVALID_HANDLE},
        {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 0, name.c_str(), ERROR_INVALID_PARAMETER},
        {INVALID_HANDLE_VALUE, 0x40, 0, 10, name.c_str(), ERROR_INVALID_PARAMETER},
        {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0xFFFFFFFF, 0, name.c_str(),
         ERROR_NOT_ENOUGH_MEMORY},
        {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 10, "", ERROR_INVALID_NAME},
        {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 10, "Local\\", ERROR_INVALID_NAME},
    };
    for (const CreateCase& c : creates)
    {
        EXPECT_EQ(CreateFileMappingA(c.file, nullptr, c.protect, c.high, c.low, c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, nullptr), nullptr);
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, std::string(300, 'n').c_str()), nullptr);

    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100000, name.c_str());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 100, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 100001), nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 131072, 0), nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 1, 0, 0), nullptr);
    EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    int local = 0;
    EXPECT_FALSE(UnmapViewOfFile(&local));
    EXPECT_FALSE(UnmapViewOfFile(nullptr));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_FALSE(CloseHandle(mapping));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(FileMapping, NamesWithBackslashesAndPrefixes)
{
    std::string base = UniqueName("Odd");
    std::string name = "Local\\" + base + "\\part/x";
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, name.c_str());
    ASSERT_NE(mapping, nullptr);
    // The prefix names the same object; the rest of the name is kept apart.
    HANDLE same = OpenFileMappingA(FILE_MAP_READ, FALSE, (base + "\\part/x").c_str());
    EXPECT_NE(same, nullptr);
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, (base + "\\part_x").c_str()), nullptr);
    if (same)
        CloseHandle(same);
    CloseHandle(mapping);
}

} // namespace
