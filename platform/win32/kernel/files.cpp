// Folders, file attributes, searches, disk space and the Windows and temporary folders.
#include "platform/win32/kernel/kernel_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{

std::string g_programName;
bool g_diskOverride = false;
ULONGLONG g_diskFree = 0;
ULONGLONG g_diskTotal = 0;

// Windows' FILETIME counts 100 ns steps from 1601-01-01.
constexpr ULONGLONG EPOCH_DIFFERENCE_SECONDS = 11644473600ull;

FILETIME ToFileTime(const timespec& ts)
{
    ULONGLONG ticks = (static_cast<ULONGLONG>(ts.tv_sec) + EPOCH_DIFFERENCE_SECONDS) * 10000000ull +
                      static_cast<ULONGLONG>(ts.tv_nsec) / 100ull;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// The error for a path that could not be found: the file, or a folder on the way to it.
DWORD MissingError(const std::string& resolved)
{
    size_t slash = resolved.find_last_of('/');
    if (slash == std::string::npos)
        return ERROR_FILE_NOT_FOUND;
    std::string parent = slash == 0 ? std::string("/") : resolved.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

void SetPathError(const std::string& resolved, int error)
{
    if (error == ENOENT)
        SetLastError(MissingError(resolved));
    else
        w32::kernel::SetLastErrorFromErrno(error);
}

DWORD AttributesOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    DWORD attributes = 0;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD AttributesOfPath(const std::string& path, const struct stat& st)
{
    DWORD attributes = AttributesOf(st);
    if (!S_ISDIR(st.st_mode) && !(attributes & FILE_ATTRIBUTE_READONLY) &&
        access(path.c_str(), W_OK) != 0 && errno == EACCES)
        attributes = (attributes & ~DWORD(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_READONLY;
    return attributes;
}

// Returns the length without the NUL, or the size needed with the NUL when the buffer is too
// small (the convention of the folder queries).
DWORD CopyPathResult(const std::string& text, DWORD size, LPSTR buffer)
{
    if (!buffer || size < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

bool MakeFolders(const std::string& path)
{
    std::string partial;
    size_t pos = 0;
    while (pos <= path.size())
    {
        size_t slash = path.find('/', pos);
        size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        if (!partial.empty())
        {
            struct stat st;
            if (stat(partial.c_str(), &st) != 0)
            {
                if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                    return false;
            }
            else if (!S_ISDIR(st.st_mode))
                return false;
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    return true;
}

std::string DefaultProgramName()
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return "program";
    exe[n] = '\0';
    std::string path = exe;
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.empty() ? std::string("program") : base;
}

struct FindSearch
{
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

std::unordered_map<HANDLE, std::unique_ptr<FindSearch>>& Searches()
{
    static std::unordered_map<HANDLE, std::unique_ptr<FindSearch>> searches;
    return searches;
}

bool FoldLess(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace

namespace w32
{

void SetProgramName(const char* name)
{
    g_programName = name ? name : "";
    for (char& c : g_programName)
    {
        if (c == '/' || c == '\\')
            c = '_';
    }
}

std::string GetProgramName()
{
    if (g_programName.empty() || g_programName == "." || g_programName == "..")
        g_programName = DefaultProgramName();
    return g_programName;
}

void SetTestDiskSpace(bool on, ULONGLONG freeBytes, ULONGLONG totalBytes)
{
    g_diskOverride = on;
    g_diskFree = freeBytes;
    g_diskTotal = totalBytes;
}

DiskFigures ComputeDiskFigures(ULONGLONG blockSize, ULONGLONG freeBlocks, ULONGLONG totalBlocks)
{
    constexpr ULONGLONG LIMIT = 0xFFFFFFFFull;
    constexpr ULONGLONG MAX_CLUSTER = 1ull << 31;
    DiskFigures figures{1, 512, 0, 0};
    if (blockSize == 0)
        return figures;
    if (blockSize > MAX_CLUSTER)
    {
        // Absurd block sizes: count in the largest cluster the fields can describe.
        unsigned __int128 bytesFree = static_cast<unsigned __int128>(blockSize) * freeBlocks;
        unsigned __int128 bytesTotal = static_cast<unsigned __int128>(blockSize) * totalBlocks;
        freeBlocks =
            static_cast<ULONGLONG>(std::min<unsigned __int128>(bytesFree / MAX_CLUSTER, ~0ull));
        totalBlocks =
            static_cast<ULONGLONG>(std::min<unsigned __int128>(bytesTotal / MAX_CLUSTER, ~0ull));
        blockSize = MAX_CLUSTER;
    }
    ULONGLONG bytesPerSector = 512;
    ULONGLONG sectorsPerCluster = 1;
    if (blockSize % 512 == 0)
        sectorsPerCluster = blockSize / 512;
    else
        bytesPerSector = blockSize;
    // Grow the cluster while the counts do not fit, so that the products stay right.
    ULONGLONG clusterBlocks = 1;
    ULONGLONG most = std::max(freeBlocks, totalBlocks);
    while (most / clusterBlocks > LIMIT && bytesPerSector * sectorsPerCluster * 2 <= MAX_CLUSTER)
    {
        sectorsPerCluster *= 2;
        clusterBlocks *= 2;
    }
    figures.bytesPerSector = static_cast<DWORD>(bytesPerSector);
    figures.sectorsPerCluster = static_cast<DWORD>(sectorsPerCluster);
    figures.freeClusters = static_cast<DWORD>(std::min(freeBlocks / clusterBlocks, LIMIT));
    figures.totalClusters = static_cast<DWORD>(std::min(totalBlocks / clusterBlocks, LIMIT));
    return figures;
}

} // namespace w32

namespace w32::kernel
{

std::string WindowsFolder()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        base = config;
    else
    {
        const char* home = std::getenv("HOME");
        std::string homeDir;
        if (home && home[0] == '/')
            homeDir = home;
        else if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            homeDir = pw->pw_dir;
        else
            homeDir = "/tmp";
        base = homeDir + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string folder = base + "/" + GetProgramName();
    if (!MakeFolders(folder))
        return {};
    return folder;
}

} // namespace w32::kernel

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size()))
    {
        if (errno != ERANGE || buffer.size() > (1u << 20))
        {
            w32::kernel::SetLastErrorFromErrno(errno);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
    return CopyPathResult(buffer.data(), nBufferLength, lpBuffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    if (!lpPathName || !*lpPathName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path;
    w32::ResolvePath(lpPathName, &path);
    if (chdir(path.c_str()) != 0)
    {
        SetPathError(path, errno);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                              LPSTR* lpFilePart)
{
    if (!lpFileName || !*lpFileName)
    {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string given = w32::kernel::ToSlashes(lpFileName);
    if (given[0] != '/')
    {
        char cwd[4096];
        if (!getcwd(cwd, sizeof(cwd)))
        {
            w32::kernel::SetLastErrorFromErrno(errno);
            return 0;
        }
        given = std::string(cwd) + "/" + given;
    }
    bool trailingSlash = given.back() == '/';
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= given.size())
    {
        size_t slash = given.find('/', pos);
        size_t end = slash == std::string::npos ? given.size() : slash;
        std::string part = given.substr(pos, end - pos);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += "/" + part;
    if (full.empty())
        full = "/";
    else if (trailingSlash)
        full += "/";
    DWORD result = CopyPathResult(full, nBufferLength, lpBuffer);
    if (result == full.size() && lpFilePart)
    {
        size_t slash = full.find_last_of('/');
        *lpFilePart = slash + 1 < full.size() ? lpBuffer + slash + 1 : nullptr;
    }
    return result;
}

BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                              LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                              LPDWORD lpTotalNumberOfClusters)
{
    w32::DiskFigures figures;
    if (g_diskOverride)
        figures = w32::ComputeDiskFigures(512, g_diskFree / 512, g_diskTotal / 512);
    else
    {
        std::string path = ".";
        if (lpRootPathName && *lpRootPathName)
            w32::ResolvePath(lpRootPathName, &path);
        struct statvfs vfs;
        if (statvfs(path.c_str(), &vfs) != 0)
        {
            SetPathError(path, errno);
            return FALSE;
        }
        ULONGLONG blockSize = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
        // Free space as an ordinary user sees it (what is reserved for root is not free).
        figures = w32::ComputeDiskFigures(blockSize, vfs.f_bavail, vfs.f_blocks);
    }
    if (lpSectorsPerCluster)
        *lpSectorsPerCluster = figures.sectorsPerCluster;
    if (lpBytesPerSector)
        *lpBytesPerSector = figures.bytesPerSector;
    if (lpNumberOfFreeClusters)
        *lpNumberOfFreeClusters = figures.freeClusters;
    if (lpTotalNumberOfClusters)
        *lpTotalNumberOfClusters = figures.totalClusters;
    return TRUE;
}

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName)
{
    std::string path = ".";
    if (lpRootPathName && *lpRootPathName)
        w32::ResolvePath(lpRootPathName, &path);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return DRIVE_NO_ROOT_DIR;
    return DRIVE_FIXED;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
    {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string path;
    w32::ResolvePath(lpFileName, &path);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
    {
        SetPathError(path, errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOfPath(path, st);
}

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFileName || !*lpFileName || !lpFindFileData)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string spec = w32::kernel::ToSlashes(lpFileName);
    size_t slash = spec.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".")
                         : slash == 0               ? std::string("/")
                                                    : spec.substr(0, slash);
    std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
    if (pattern.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string resolved;
    w32::ResolvePath(folder.c_str(), &resolved);
    DIR* dir = opendir(resolved.c_str());
    if (!dir)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
    {
        if (w32::MatchFileName(entry->d_name, pattern.c_str()))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), FoldLess);

    auto search = std::make_unique<FindSearch>();
    for (const std::string& name : names)
    {
        if (name.size() >= MAX_PATH)
            continue; // cannot be reported whole
        std::string full = resolved + (resolved.back() == '/' ? "" : "/") + name;
        struct stat st;
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0)
            continue;
        WIN32_FIND_DATAA data;
        std::memset(&data, 0, sizeof(data));
        data.dwFileAttributes = AttributesOfPath(full, st);
        data.ftCreationTime = ToFileTime(st.st_mtim);
        data.ftLastAccessTime = ToFileTime(st.st_atim);
        data.ftLastWriteTime = ToFileTime(st.st_mtim);
        ULONGLONG size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
        search->entries.push_back(data);
    }
    if (search->entries.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = search->entries[0];
    search->next = 1;
    HANDLE handle = w32::kernel::NewHandleValue();
    Searches()[handle] = std::move(search);
    return handle;
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    auto it = Searches().find(hFindFile);
    if (it == Searches().end() || !lpFindFileData)
    {
        SetLastError(it == Searches().end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FindSearch& search = *it->second;
    if (search.next >= search.entries.size())
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search.entries[search.next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile)
{
    if (Searches().erase(hFindFile) == 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    std::string folder = w32::kernel::WindowsFolder();
    if (folder.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return CopyPathResult(folder, uSize, lpBuffer);
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && *tmp) ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return CopyPathResult(folder, nBufferLength, lpBuffer);
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    if (!lpPathName || !*lpPathName)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string path;
    if (w32::ResolvePath(lpPathName, &path))
    {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (mkdir(path.c_str(), 0777) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            w32::kernel::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::string path;
    w32::ResolvePath(lpFileName, &path);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0)
    {
        SetPathError(path, errno);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    if (!lpExistingFileName || !lpNewFileName || !*lpExistingFileName || !*lpNewFileName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string from, to;
    if (!w32::ResolvePath(lpExistingFileName, &from))
    {
        SetLastError(MissingError(from));
        return FALSE;
    }
    if (w32::ResolvePath(lpNewFileName, &to))
    {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // Never replace a file that appeared in the meantime.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    int error = errno;
    if (error == EINVAL || error == ENOSYS)
    {
        struct stat st;
        if (lstat(to.c_str(), &st) == 0)
        {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (rename(from.c_str(), to.c_str()) == 0)
            return TRUE;
        error = errno;
    }
    if (error == EXDEV)
        SetLastError(ERROR_NOT_SAME_DEVICE);
    else if (error == EEXIST)
        SetLastError(ERROR_ALREADY_EXISTS);
    else
        SetPathError(to, error);
    return FALSE;
}

HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle)
{
    if (lpReOpenBuff)
    {
        std::memset(lpReOpenBuff, 0, sizeof(OFSTRUCT));
        lpReOpenBuff->cBytes = sizeof(OFSTRUCT);
        lpReOpenBuff->fFixedDisk = 1;
    }
    if (!lpFileName || !*lpFileName)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        if (lpReOpenBuff)
            lpReOpenBuff->nErrCode = ERROR_FILE_NOT_FOUND;
        return HFILE_ERROR;
    }
    if (!(uStyle & OF_EXIST))
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        if (lpReOpenBuff)
            lpReOpenBuff->nErrCode = ERROR_NOT_SUPPORTED;
        return HFILE_ERROR;
    }
    std::string path;
    w32::ResolvePath(lpFileName, &path);
    int mode = (uStyle & OF_READWRITE) ? O_RDWR : (uStyle & OF_WRITE) ? O_WRONLY : O_RDONLY;
    int fd = open(path.c_str(), mode | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)))
    {
        close(fd);
        fd = -1;
        errno = EACCES;
    }
    if (fd < 0)
    {
        SetPathError(path, errno);
        if (lpReOpenBuff)
            lpReOpenBuff->nErrCode = static_cast<WORD>(GetLastError());
        return HFILE_ERROR;
    }
    close(fd);
    if (lpReOpenBuff)
    {
        char full[4096];
        LPSTR filePart = nullptr;
        DWORD n = GetFullPathNameA(path.c_str(), sizeof(full), full, &filePart);
        if (n > 0 && n < sizeof(full))
            w32::kernel::CopyTruncated(full, lpReOpenBuff->szPathName, OFS_MAXPATHNAME);
    }
    // The existence test closes the file again; any non-error value will do.
    return 1;
}
