// Whole-file saves that never lose the previous file, and the removal of what killed saves
// left. A temporary's name says which process on which machine, in which boot, made it, so a
// later save can tell for certain that its maker is gone; a name of any other form is never
// touched, whatever it looks like.
#include "platform/win32/kernel/kernel_internal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr char TEMPORARY_PREFIX[] = ".partial-";
constexpr int MAX_LINK_HOPS = 40;

std::uint32_t Hash(const std::string& text)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

bool ReadSmallFile(const char* path, std::string* text)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text->clear();
    char chunk[1024];
    for (;;)
    {
        ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text->append(chunk, static_cast<size_t>(n));
        if (text->size() > 64 * 1024)
            break;
    }
    close(fd);
    return !text->empty();
}

// The start of a process in clock ticks after boot (field 22 of its stat line); false when
// there is no such process.
bool ReadStartTicks(long pid, unsigned long long* ticks)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%ld/stat", pid);
    std::string text;
    if (!ReadSmallFile(path, &text))
        return false;
    // The name in parentheses may hold blanks and parentheses of its own.
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    const char* p = text.c_str() + close + 1;
    // Fields after the name start at field 3.
    for (int field = 3; field < 22; ++field)
    {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
        if (!*p)
            return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(p, &end, 10);
    if (end == p || errno != 0)
        return false;
    *ticks = value;
    return true;
}

struct Identity
{
    bool known = false;     // false without /proc: nothing can then be proved stale
    std::uint32_t host = 0; // the machine, by its name
    std::uint32_t boot = 0; // this boot of it
    long pid = 0;
    unsigned long long start = 0;
};

std::uint32_t HostHash()
{
    char name[256] = "";
    if (gethostname(name, sizeof(name) - 1) != 0)
        name[0] = 0;
    name[sizeof(name) - 1] = 0;
    return Hash(name);
}

std::uint32_t BootHash(bool* known)
{
    std::string text;
    if (ReadSmallFile("/proc/sys/kernel/random/boot_id", &text))
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        *known = !text.empty();
        return Hash(text);
    }
    *known = false;
    return 0;
}

// Taken again after a fork: the child is another process.
const Identity& Self()
{
    static Identity identity;
    long pid = static_cast<long>(getpid());
    if (identity.pid != pid)
    {
        Identity fresh;
        bool boot = false;
        fresh.host = HostHash();
        fresh.boot = BootHash(&boot);
        fresh.pid = pid;
        fresh.known = ReadStartTicks(pid, &fresh.start) && boot;
        identity = fresh;
    }
    return identity;
}

// What a temporary's name says of its maker.
struct Maker
{
    std::uint32_t host = 0;
    std::uint32_t boot = 0;
    long pid = 0;
    unsigned long long start = 0;
};

bool ParseHex8(const char* p, std::uint32_t* value)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 8; ++i)
    {
        char c = p[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        v = (v << 4) | static_cast<std::uint32_t>(digit);
    }
    *value = v;
    return true;
}

// Decimal without a leading zero (the number 0 itself aside), at most `digits` long.
const char* ParseDecimal(const char* p, int digits, unsigned long long* value)
{
    const char* start = p;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9' && p - start < digits)
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == start || (*start == '0' && p - start > 1))
        return nullptr;
    *value = v;
    return p;
}

bool ParseTemporaryName(const char* name, Maker* maker)
{
    size_t prefix = sizeof(TEMPORARY_PREFIX) - 1;
    if (std::strncmp(name, TEMPORARY_PREFIX, prefix) != 0)
        return false;
    const char* p = name + prefix;
    if (!ParseHex8(p, &maker->host) || p[8] != '-' || !ParseHex8(p + 9, &maker->boot) ||
        p[17] != '-')
        return false;
    p += 18;
    unsigned long long pid = 0;
    p = ParseDecimal(p, 10, &pid);
    if (!p || *p++ != '-' || pid == 0)
        return false;
    p = ParseDecimal(p, 20, &maker->start);
    if (!p || *p++ != '-')
        return false;
    maker->pid = static_cast<long>(pid);
    for (int i = 0; i < 6; ++i, ++p)
    {
        char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return *p == 0;
}

// True only when the maker certainly runs no more: an earlier boot of this machine, or no
// process of that number started at that moment in this boot.
bool MakerIsGone(const Maker& maker, const Identity& self)
{
    if (!self.known || maker.host != self.host)
        return false;
    if (maker.boot != self.boot)
        return true;
    unsigned long long start = 0;
    if (!ReadStartTicks(maker.pid, &start))
    {
        // Only a missing entry is proof; anything else may be a process we cannot see.
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/%ld", maker.pid);
        struct stat st;
        return stat(path, &st) != 0 && errno == ENOENT;
    }
    return start != maker.start;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void Fail(int error)
{
    errno = error;
    w32::kernel::SetLastErrorFromErrno(error);
}

// The folder entry and the file it names are on disk. Folders that cannot be flushed at all
// (EINVAL) have nothing more to give.
bool FlushFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    int error = errno;
    close(fd);
    errno = error;
    return ok;
}

std::string Target(const char* path, unsigned flags)
{
    std::string native;
    w32::ResolvePath(path, &native);
    if (flags & w32::REPLACE_LINK_ITSELF)
        return native;
    return w32::ResolveReplaceTarget(native.c_str());
}

} // namespace

namespace w32
{

std::string ResolveReplaceTarget(const char* path)
{
    std::string current = path ? path : "";
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop)
    {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return current;
        std::string next(link.data(), static_cast<size_t>(n));
        if (next[0] != '/')
        {
            size_t slash = current.find_last_of('/');
            if (slash != std::string::npos)
                next = current.substr(0, slash + 1) + next;
        }
        current = next;
    }
    return current;
}

bool IsReplacementTemporaryName(const char* name)
{
    Maker maker;
    return name && ParseTemporaryName(name, &maker);
}

int RemoveStaleTemporaries(const char* folder)
{
    const Identity& self = Self();
    if (!self.known)
        return 0;
    std::string base = folder && *folder ? folder : ".";
    if (base.back() != '/')
        base += '/';
    DIR* dir = opendir(base.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir))
    {
        Maker maker;
        if (!ParseTemporaryName(entry->d_name, &maker) || !MakerIsGone(maker, self))
            continue;
        std::string path = base + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

int OpenReplacement(const char* target, std::string* temporary, unsigned flags)
{
    if (!target || !*target || !temporary)
    {
        Fail(EINVAL);
        return -1;
    }
    temporary->clear();
    std::string real = Target(target, flags);
    struct stat st;
    if (lstat(real.c_str(), &st) == 0)
    {
        // A file the user may not change is not replaced behind the user's back either.
        DWORD attributes = S_ISLNK(st.st_mode) ? 0 : GetFileAttributesA(real.c_str());
        if (S_ISDIR(st.st_mode) ||
            (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        {
            Fail(EACCES);
            return -1;
        }
    }
    size_t slash = real.find_last_of('/');
    if (slash != std::string::npos && slash + 1 == real.size())
    {
        Fail(EISDIR);
        return -1;
    }
    return OpenTemporaryIn(FolderOf(real).c_str(), temporary);
}

int OpenTemporaryIn(const char* folder, std::string* temporary)
{
    if (!temporary)
    {
        Fail(EINVAL);
        return -1;
    }
    temporary->clear();
    std::string base;
    w32::ResolvePath(folder && *folder ? folder : ".", &base);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    RemoveStaleTemporaries(base.c_str());
    const Identity& self = Self();
    char name[96];
    std::snprintf(name, sizeof(name), "%s%08x-%08x-%ld-%llu-XXXXXX", TEMPORARY_PREFIX,
                  static_cast<unsigned>(self.host), static_cast<unsigned>(self.boot), self.pid,
                  self.start);
    std::string pattern = (base == "/" ? std::string() : base) + "/" + name;
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
    {
        Fail(errno);
        return -1;
    }
    *temporary = pattern;
    return fd;
}

bool CommitReplacement(const char* temporary, const char* target, unsigned flags, bool* renamed)
{
    if (renamed)
        *renamed = false;
    if (!temporary || !*temporary || !target || !*target)
    {
        Fail(EINVAL);
        return false;
    }
    std::string real = Target(target, flags);
    struct stat st;
    mode_t mode;
    if (lstat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    else
    {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int fd = open(temporary, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        Fail(errno);
        return false;
    }
    struct stat made;
    if (fstat(fd, &made) != 0 || !S_ISREG(made.st_mode))
    {
        close(fd);
        Fail(EINVAL);
        return false;
    }
    // The temporary was private while it was written.
    bool ok = fchmod(fd, mode) == 0;
    ok = ok && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        Fail(error ? error : EIO);
        return false;
    }
    if (rename(temporary, real.c_str()) != 0)
    {
        Fail(errno);
        return false;
    }
    if (renamed)
        *renamed = true;
    if (!FlushFolder(FolderOf(real)))
    {
        Fail(errno ? errno : EIO);
        return false;
    }
    return true;
}

} // namespace w32
