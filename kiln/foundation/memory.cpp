#include "kiln/foundation/global_memory.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

std::int32_t g_liveBlocks = 0;
std::int32_t g_liveGlobalHandles = 0;
char g_primarySwapDrive[3] = {0, 0, 0};
char g_secondarySwapDrive[3] = {0, 0, 0};

namespace
{

HeapAllocFn g_heapAlloc = nullptr;
HeapFreeFn g_heapFree = nullptr;

// The whole swap folders: on Linux a drive is a mounted volume, which two characters of a path
// cannot name.
std::string g_primarySwapFolder;
std::string g_secondarySwapFolder;

void* HeapAllocate(std::size_t size)
{
    if (g_heapAlloc)
        return g_heapAlloc(size);
    return std::malloc(size ? size : 1);
}

void HeapRelease(void* block)
{
    if (g_heapFree)
        g_heapFree(block);
    else
        std::free(block);
}

bool HasDriveLetter(const char* path)
{
    return path && path[0] && path[1] == ':';
}

std::string FullPath(const char* path)
{
    char buffer[4096];
    DWORD length = GetFullPathNameA(path, sizeof(buffer), buffer, nullptr);
    if (length == 0 || length >= sizeof(buffer))
        return std::string(path);
    return std::string(buffer, length);
}

// The nearest folder at or above the path that exists, so that a swap folder not made yet is
// measured on the volume it will be made on.
std::string ExistingAncestor(const std::string& path)
{
    std::string at = path;
    for (char& c : at)
        if (c == '\\')
            c = '/';
    while (!at.empty())
    {
        struct stat info;
        if (::stat(at.c_str(), &info) == 0)
            return S_ISDIR(info.st_mode) ? at : at.substr(0, at.find_last_of('/') + 1);
        while (!at.empty() && at.back() == '/')
            at.pop_back();
        std::size_t cut = at.find_last_of('/');
        if (cut == std::string::npos)
            return std::string();
        at.resize(cut + 1);
    }
    return std::string();
}

bool VolumeOf(const std::string& path, dev_t* volume)
{
    std::string folder = ExistingAncestor(path);
    struct stat info;
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0)
        return false;
    *volume = info.st_dev;
    return true;
}

std::int32_t MeasureFreeKB(const char* root)
{
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters))
        return 0;
    return FreeClustersToKB(freeClusters, bytesPerSector, sectorsPerCluster);
}

// Free KB of the volume that holds a swap folder; a Windows drive text is measured at its root.
std::int32_t SwapFolderFreeKB(const std::string& folder, const char* drive)
{
    if (HasDriveLetter(drive))
    {
        std::string root = std::string(drive, 2) + "\\";
        return MeasureFreeKB(root.c_str());
    }
    std::string existing = ExistingAncestor(FullPath(folder.c_str()));
    if (existing.empty())
        return 0;
    return MeasureFreeKB(existing.c_str());
}

MEMORYSTATUS QueryMemoryStatus()
{
    MEMORYSTATUS status;
    std::memset(&status, 0, sizeof(status));
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    return status;
}

std::int32_t SaturateKB(long long kb)
{
    if (kb > INT32_MAX)
        return INT32_MAX;
    if (kb < 0)
        return 0;
    return static_cast<std::int32_t>(kb);
}

} // namespace

CServiceSlot<IMemoryReclaimer> g_memoryReclaimerService("memory reclaimer");

void SetMemoryHeap(HeapAllocFn allocate, HeapFreeFn release)
{
    g_heapAlloc = allocate;
    g_heapFree = release;
}

void* MemAlloc(std::size_t size)
{
    void* block = HeapAllocate(size);
    if (!block)
    {
        IMemoryReclaimer* reclaimer = g_memoryReclaimerService.Require();
        if (reclaimer && reclaimer->ReleaseForAllocation() != 0)
            block = HeapAllocate(size);
    }
    if (!block)
        return nullptr;
    std::memset(block, 0, size);
    ++g_liveBlocks;
    return block;
}

void MemFree(void* block)
{
    if (!block)
        return;
    --g_liveBlocks;
    HeapRelease(block);
}

int CMovableBlock::Allocate(std::size_t bytes)
{
    Free();
    m_handle = AllocGlobal(bytes);
    return m_handle ? 1 : 0;
}

void CMovableBlock::Free()
{
    if (m_handle)
    {
        HGLOBAL handle = m_handle;
        FreeGlobal(&handle);
        m_handle = nullptr;
    }
}

void* CMovableBlock::Lock()
{
    return m_handle ? LockGlobal(m_handle) : nullptr;
}

void CMovableBlock::Unlock()
{
    if (m_handle)
        UnlockGlobal(m_handle);
}

HGLOBAL AllocGlobal(std::size_t bytes)
{
    ++g_liveGlobalHandles;
    return GlobalAlloc(GMEM_MOVEABLE, bytes);
}

void FreeGlobal(HGLOBAL* handle)
{
    if (!handle || !*handle)
        return;
    --g_liveGlobalHandles;
    GlobalFree(*handle);
    *handle = nullptr;
}

void* LockGlobal(HGLOBAL handle)
{
    return GlobalLock(handle);
}

BOOL UnlockGlobal(HGLOBAL handle)
{
    return GlobalUnlock(handle);
}

void MoveMemoryBlock(void* destination, const void* source, long count)
{
    if (count > 0)
        std::memmove(destination, source, static_cast<std::size_t>(count));
}

void CopyMemoryChunked(void* destination, const void* source, long count)
{
    char* to = static_cast<char*>(destination);
    const char* from = static_cast<const char*>(source);
    while (count > 0)
    {
        long piece = count < MEMORY_CHUNK ? count : MEMORY_CHUNK;
        std::memmove(to, from, static_cast<std::size_t>(piece));
        to += piece;
        from += piece;
        count -= piece;
    }
}

void FillMemoryBlock(void* destination, int value, long count)
{
    if (count > 0)
        std::memset(destination, value, static_cast<std::size_t>(count));
}

void FillMemoryChunked(void* destination, int value, long count)
{
    char* to = static_cast<char*>(destination);
    while (count > 0)
    {
        long piece = count < MEMORY_CHUNK ? count : MEMORY_CHUNK;
        std::memset(to, value, static_cast<std::size_t>(piece));
        to += piece;
        count -= piece;
    }
}

std::uint32_t GetTotalPageFileKB()
{
    unsigned long long kb =
        static_cast<unsigned long long>(QueryMemoryStatus().dwTotalPageFile) >> 10;
    return kb > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(kb);
}

std::int32_t GetAvailVirtualKB()
{
    unsigned long long kb =
        static_cast<unsigned long long>(QueryMemoryStatus().dwAvailVirtual) >> 10;
    return kb > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(kb);
}

int SetSwapDrive(const char* path, int primary)
{
    char* drive = primary ? g_primarySwapDrive : g_secondarySwapDrive;
    std::string& folder = primary ? g_primarySwapFolder : g_secondarySwapFolder;
    drive[0] = drive[1] = drive[2] = 0;
    folder.clear();
    if (path)
    {
        std::strncpy(drive, path, 2);
        drive[2] = 0;
        folder = path;
    }
    return 1;
}

std::int32_t FreeClustersToKB(DWORD freeClusters, DWORD bytesPerSector, DWORD sectorsPerCluster)
{
    double kb = static_cast<double>(freeClusters) * static_cast<double>(bytesPerSector) *
                static_cast<double>(sectorsPerCluster) / 1024.0;
    if (kb >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(kb);
}

std::int32_t GetFreeSwapKB()
{
    long long kb = SwapFolderFreeKB(g_primarySwapFolder, g_primarySwapDrive);
    bool sameVolume;
    dev_t primaryVolume;
    dev_t secondaryVolume;
    if (!HasDriveLetter(g_primarySwapDrive) && !HasDriveLetter(g_secondarySwapDrive) &&
        VolumeOf(FullPath(g_primarySwapFolder.c_str()), &primaryVolume) &&
        VolumeOf(FullPath(g_secondarySwapFolder.c_str()), &secondaryVolume))
        sameVolume = primaryVolume == secondaryVolume;
    else
        sameVolume = std::strcmp(g_primarySwapDrive, g_secondarySwapDrive) == 0;
    if (!sameVolume)
        kb += SwapFolderFreeKB(g_secondarySwapFolder, g_secondarySwapDrive);
    kb += GetTotalPageFileKB();
    return SaturateKB(kb);
}

std::int32_t GetDriveFreeKB(const char* path)
{
    if (!path)
        return 0;
    bool network = !HasDriveLetter(path);

    char remembered[4096];
    DWORD rememberedLength = GetCurrentDirectoryA(sizeof(remembered), remembered);
    bool canRestore = rememberedLength > 0 && rememberedLength < sizeof(remembered);

    std::string folder = FullPath(path);
    std::size_t cut = folder.find_last_of("/\\");
    if (cut != std::string::npos)
        folder.resize(cut + 1);
    SetCurrentDirectoryA(folder.c_str());

    char* localName = nullptr;
    if (network)
    {
        char letter = 0;
        for (char candidate = 'D'; candidate <= 'Z'; ++candidate)
        {
            char drive[3] = {candidate, ':', 0};
            if (!SetCurrentDirectoryA(drive))
            {
                letter = candidate;
                break;
            }
        }
        if (letter)
        {
            localName = static_cast<char*>(MemAlloc(3));
            if (localName)
            {
                localName[0] = letter;
                localName[1] = ':';
                NETRESOURCEA resource;
                std::memset(&resource, 0, sizeof(resource));
                resource.dwType = RESOURCETYPE_DISK;
                resource.lpLocalName = localName;
                resource.lpRemoteName = const_cast<char*>(folder.c_str());
                resource.lpProvider = nullptr;
                if (WNetAddConnection2A(&resource, nullptr, nullptr, 0) != NO_ERROR)
                {
                    MemFree(localName);
                    localName = nullptr;
                }
            }
        }
    }

    std::int32_t kb = MeasureFreeKB(localName);

    if (canRestore)
        SetCurrentDirectoryA(remembered);
    if (localName)
    {
        WNetCancelConnection2A(localName, 0, TRUE);
        MemFree(localName);
    }
    return kb;
}

int IsOnPrimarySwapDrive(const char* path)
{
    if (!path)
        return 0;
    // A Windows drive path names its drive already; anything else is expanded first.
    std::string full = HasDriveLetter(path) ? std::string(path) : FullPath(path);
    if (!HasDriveLetter(full.c_str()) && !HasDriveLetter(g_primarySwapDrive) &&
        !g_primarySwapFolder.empty())
    {
        dev_t pathVolume;
        dev_t swapVolume;
        if (VolumeOf(full, &pathVolume) &&
            VolumeOf(FullPath(g_primarySwapFolder.c_str()), &swapVolume))
            return pathVolume == swapVolume;
    }
    if (full.empty())
        return 0;
    return std::toupper(static_cast<unsigned char>(full[0])) ==
           std::toupper(static_cast<unsigned char>(g_primarySwapDrive[0]));
}

int CheckLiveBlocksAtExit()
{
    return g_liveBlocks > 0 ? 0 : 1;
}
