// Named file mappings over POSIX shared memory.
//
// Each object is a shared-memory file named "/w32-<uid>-<name>" with mode 0600, so another
// user can neither read it nor pass one of theirs off as ours. Every process that holds a
// handle or a view keeps a shared flock on its own descriptor of the object; when the last
// holder lets go it finds it can take the lock exclusively and unlinks the object, so the name
// lives exactly as long as some handle or view does. A holder that crashed releases its lock
// with its death; an object left behind that way has no holder and counts as gone. Creating,
// opening and closing run under one per-user lock object ("/w32-<uid>-lock", never removed),
// which keeps those steps from interleaving between processes.
#include "platform/win32/kernel/kernel_internal.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace
{

constexpr ULONGLONG MAX_MAPPING_SIZE = 1ull << 32;
constexpr ULONGLONG ALLOCATION_GRANULARITY = 65536;

struct MappingObject
{
    int fd = -1;
    ULONGLONG size = 0;
    bool writable = false;
    bool named = false;
    std::string shmName;
    int references = 0; // the handle and each view
};

struct MappingView
{
    MappingObject* object;
    size_t length;
};

std::unordered_map<HANDLE, MappingObject*>& Handles()
{
    static std::unordered_map<HANDLE, MappingObject*> handles;
    return handles;
}

std::unordered_map<const void*, MappingView>& Views()
{
    static std::unordered_map<const void*, MappingView> views;
    return views;
}

std::string UserPrefix()
{
    return "/w32-" + std::to_string(static_cast<unsigned long>(geteuid())) + "-";
}

// Windows object names may hold any character but '\'; the name space prefixes name no
// folder here. Characters a shared-memory name cannot hold are written as %XX.
bool SharedMemoryName(const char* name, std::string* out)
{
    std::string given = name;
    for (const char* prefix : {"Global\\", "Local\\"})
    {
        if (given.rfind(prefix, 0) == 0)
            given.erase(0, std::char_traits<char>::length(prefix));
    }
    if (given.empty())
        return false;
    std::string encoded = UserPrefix();
    for (unsigned char c : given)
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        if (plain)
            encoded += static_cast<char>(c);
        else
        {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            encoded += hex;
        }
    }
    if (encoded.size() > 250)
        return false;
    *out = encoded;
    return true;
}

// Only objects of our own user, closed to everyone else, are used.
bool IsOurs(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

class CNameSpaceLock
{
public:
    CNameSpaceLock()
    {
        std::string name = UserPrefix() + "lock";
        m_fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
        if (m_fd >= 0 && !IsOurs(m_fd))
        {
            close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
        {
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
            {
            }
        }
    }
    ~CNameSpaceLock()
    {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    CNameSpaceLock(const CNameSpaceLock&) = delete;
    CNameSpaceLock& operator=(const CNameSpaceLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// True when nobody holds the object: its last holder is gone (crashed) and it is no more.
bool HasNoHolder(int fd)
{
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool TakeSharedHold(int fd)
{
    while (flock(fd, LOCK_SH) != 0)
    {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Holds the shared object open for as long as the mapping lives and takes its size; on failure
// the descriptor is closed and the error set.
bool HoldObject(int fd, MappingObject* object)
{
    if (!TakeSharedHold(fd))
    {
        w32::kernel::SetLastErrorFromErrno(errno);
        close(fd);
        return false;
    }
    struct stat st;
    fstat(fd, &st);
    object->fd = fd;
    object->size = static_cast<ULONGLONG>(st.st_size);
    return true;
}

HANDLE AddHandle(std::unique_ptr<MappingObject> object)
{
    HANDLE handle = w32::kernel::NewHandleValue();
    object->references = 1;
    Handles()[handle] = object.release();
    return handle;
}

void Release(MappingObject* object)
{
    if (--object->references > 0)
        return;
    if (object->named)
    {
        CNameSpaceLock lock;
        if (HasNoHolder(object->fd))
            shm_unlink(object->shmName.c_str());
        close(object->fd);
    }
    else
        close(object->fd);
    delete object;
}

} // namespace

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                                 DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    if (hFile != INVALID_HANDLE_VALUE)
    {
        // Only page-file mappings exist here; the file layer has no Win32 file handles.
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DWORD protection = flProtect & 0xFF;
    if (protection != PAGE_READWRITE && protection != PAGE_READONLY && protection != PAGE_WRITECOPY)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ULONGLONG size = (static_cast<ULONGLONG>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
    if (size == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (size > MAX_MAPPING_SIZE)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto object = std::make_unique<MappingObject>();
    object->writable = true;

    if (!lpName)
    {
        object->fd = memfd_create("w32-mapping", MFD_CLOEXEC);
        if (object->fd < 0 || ftruncate(object->fd, static_cast<off_t>(size)) != 0)
        {
            w32::kernel::SetLastErrorFromErrno(errno);
            if (object->fd >= 0)
                close(object->fd);
            return nullptr;
        }
        object->size = size;
        SetLastError(ERROR_SUCCESS);
        return AddHandle(std::move(object));
    }

    if (!SharedMemoryName(lpName, &object->shmName))
    {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    object->named = true;
    CNameSpaceLock lock;
    if (!lock.Held())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    bool existed = false;
    int fd = shm_open(object->shmName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST)
    {
        fd = shm_open(object->shmName.c_str(), O_RDWR, 0600);
        existed = fd >= 0;
    }
    if (fd < 0)
    {
        w32::kernel::SetLastErrorFromErrno(errno);
        return nullptr;
    }
    if (!IsOurs(fd))
    {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (existed && HasNoHolder(fd))
        existed = false; // left behind by a holder that died: start it afresh
    if (!existed)
    {
        if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        {
            int error = errno;
            shm_unlink(object->shmName.c_str());
            close(fd);
            w32::kernel::SetLastErrorFromErrno(error);
            return nullptr;
        }
    }
    if (!HoldObject(fd, object.get()))
        return nullptr;
    HANDLE handle = AddHandle(std::move(object));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE WINAPI OpenFileMappingA(DWORD dwDesiredAccess, BOOL, LPCSTR lpName)
{
    if (!lpName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<MappingObject>();
    if (!SharedMemoryName(lpName, &object->shmName))
    {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    object->named = true;
    object->writable = (dwDesiredAccess & (FILE_MAP_WRITE | FILE_MAP_COPY)) != 0;
    CNameSpaceLock lock;
    if (!lock.Held())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int fd = shm_open(object->shmName.c_str(),
                      (dwDesiredAccess & FILE_MAP_WRITE) ? O_RDWR : O_RDONLY, 0600);
    if (fd < 0)
    {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : w32::kernel::ErrorFromErrno(errno));
        return nullptr;
    }
    if (!IsOurs(fd))
    {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (HasNoHolder(fd))
    {
        // Left behind by a holder that died: it no longer exists.
        shm_unlink(object->shmName.c_str());
        close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!HoldObject(fd, object.get()))
        return nullptr;
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::move(object));
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                            DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                            SIZE_T dwNumberOfBytesToMap)
{
    auto it = Handles().find(hFileMappingObject);
    if (it == Handles().end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    MappingObject* object = it->second;
    ULONGLONG offset = (static_cast<ULONGLONG>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
    if (offset % ALLOCATION_GRANULARITY != 0)
    {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    if (offset >= object->size)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ULONGLONG length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : object->size - offset;
    if (length > object->size - offset)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    bool wantWrite = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    bool copy = (dwDesiredAccess & FILE_MAP_COPY) != 0 && !wantWrite;
    if ((wantWrite && !object->writable) || (dwDesiredAccess & 0x7) == 0)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int protection = PROT_READ | ((wantWrite || copy) ? PROT_WRITE : 0);
    void* base = mmap(nullptr, static_cast<size_t>(length), protection,
                      copy ? MAP_PRIVATE : MAP_SHARED, object->fd, static_cast<off_t>(offset));
    if (base == MAP_FAILED)
    {
        w32::kernel::SetLastErrorFromErrno(errno);
        return nullptr;
    }
    ++object->references;
    Views()[base] = MappingView{object, static_cast<size_t>(length)};
    return base;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress)
{
    auto it = Views().find(lpBaseAddress);
    if (it == Views().end())
    {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    MappingView view = it->second;
    Views().erase(it);
    munmap(const_cast<void*>(lpBaseAddress), view.length);
    Release(view.object);
    return TRUE;
}

SIZE_T WINAPI VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer, SIZE_T dwLength)
{
    if (!lpBuffer || dwLength < sizeof(MEMORY_BASIC_INFORMATION))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* address = static_cast<const char*>(lpAddress);
    for (const auto& [base, view] : Views())
    {
        const char* start = static_cast<const char*>(base);
        if (address < start || address >= start + view.length)
            continue;
        *lpBuffer = MEMORY_BASIC_INFORMATION{};
        lpBuffer->BaseAddress = const_cast<char*>(start);
        lpBuffer->AllocationBase = const_cast<char*>(start);
        lpBuffer->RegionSize = view.length;
        lpBuffer->State = MEM_COMMIT;
        lpBuffer->Type = MEM_MAPPED;
        lpBuffer->AllocationProtect = lpBuffer->Protect = view.object->writable ? PAGE_READWRITE : PAGE_READONLY;
        return sizeof(MEMORY_BASIC_INFORMATION);
    }
    SetLastError(ERROR_INVALID_ADDRESS);
    return 0;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    auto it = Handles().find(hObject);
    if (it == Handles().end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    MappingObject* object = it->second;
    Handles().erase(it);
    Release(object);
    return TRUE;
}
