// Leftovers of interrupted saves. A save writes a temporary file beside its target and renames
// it into place; a process killed in between leaves the temporary, as large as the file, and
// nothing else would ever remove it.
#include <win32.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool IsTemporaryName(const char* name, const char* prefix)
{
    std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || std::strlen(name) != length + 6)
        return false;
    for (const char* p = name + length; *p; ++p)
    {
        char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// From the kernel's account: boot time plus the start in clock ticks after boot.
time_t ReadProcessStartTime()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    std::ifstream system("/proc/stat");
    std::string line;
    long long boot = -1;
    while (std::getline(system, line))
        if (line.compare(0, 6, "btime ") == 0)
            boot = std::atoll(line.c_str() + 6);
    long ticks = sysconf(_SC_CLK_TCK);
    if (close == std::string::npos || boot < 0 || ticks <= 0)
        return std::time(nullptr);
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // Field 22 of the line; the fields after the name start at field 3.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return static_cast<time_t>(boot + std::atoll(field.c_str()) / ticks);
    return std::time(nullptr);
}

} // namespace

namespace w32
{

time_t GetProcessStartTime()
{
    static const time_t start = ReadProcessStartTime();
    return start;
}

int RemoveStaleTemporaries(const char* folder, const char* prefix)
{
    if (!prefix || !*prefix)
        return 0;
    std::string base = folder && *folder ? folder : ".";
    if (base.back() != '/')
        base += '/';
    DIR* dir = opendir(base.c_str());
    if (!dir)
        return 0;
    time_t start = GetProcessStartTime();
    int removed = 0;
    while (dirent* entry = readdir(dir))
    {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        std::string path = base + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        // One made since this process started may belong to a save still under way.
        if (st.st_mtime >= start)
            continue;
        if (unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

} // namespace w32
