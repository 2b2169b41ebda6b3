#include "kiln/tiles/swap_files.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tile_strings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CServiceSlot<ISwapEstimates> g_swapEstimatesService("swap estimates");

namespace
{

// One swap file: the path it was made under, its descriptor and the end of its slots. The end
// is kept here rather than asked of the file, so that a write that failed half-way never shifts
// later slots off the 16,384-byte grid.
struct CSwapFile
{
    char* m_path;
    int m_handle;
    long m_end;
};

CSwapFile g_primary = {nullptr, NO_FILE, 0};
CSwapFile g_secondary = {nullptr, NO_FILE, 0};
CSwapSlot* g_freeSlots = nullptr;
int g_freeSlotCount = 0;
long g_appendedSlots = 0;
// Bytes both files may hold together; negative: as much as the disk takes.
long long g_sizeLimit = -1;
// Tile images the files could not take since the last report.
long g_unstoredTiles = 0;

char* CopyText(const char* text)
{
    std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Makes the file named by path afresh inside a private folder "kiln-<uid>" beside it: the
// folder is ours alone (mode 0700, not a link) and the file is created exclusively with mode
// 0600, never following a link. An old file of that name is removed unread. Returns the
// descriptor and the path of the file made, or NO_FILE.
int CreatePrivateSwapFile(const char* path, char** madePath)
{
    *madePath = nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (IsSeparator(*p))
            name = p + 1;
    if (*name == 0)
        return NO_FILE;
    char folder[PATH_MAX];
    std::size_t folderLength = static_cast<std::size_t>(name - path);
    if (folderLength == 0)
        std::snprintf(folder, sizeof(folder), ".");
    else if (folderLength >= sizeof(folder))
        return NO_FILE;
    else
    {
        std::memcpy(folder, path, folderLength);
        folder[folderLength] = 0;
        for (std::size_t i = 0; i < folderLength; ++i)
            if (folder[i] == '\\')
                folder[i] = '/';
        while (folderLength > 1 && folder[folderLength - 1] == '/')
            folder[--folderLength] = 0;
    }

    char privateFolder[PATH_MAX];
    int written = std::snprintf(privateFolder, sizeof(privateFolder), "%s/kiln-%u", folder,
                                static_cast<unsigned>(geteuid()));
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof(privateFolder))
        return NO_FILE;
    if (mkdir(privateFolder, 0700) != 0 && errno != EEXIST)
        return NO_FILE;
    int folderHandle = open(privateFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderHandle < 0)
        return NO_FILE;
    struct stat info;
    if (fstat(folderHandle, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        ((info.st_mode & 077) != 0 && fchmod(folderHandle, 0700) != 0))
    {
        close(folderHandle);
        return NO_FILE;
    }

    // Never trust what a crashed run left: its slots are not ours any more.
    if (unlinkat(folderHandle, name, 0) != 0 && errno != ENOENT)
    {
        close(folderHandle);
        return NO_FILE;
    }
    int handle =
        openat(folderHandle, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    close(folderHandle);
    if (handle < 0)
        return NO_FILE;

    char full[PATH_MAX];
    written = std::snprintf(full, sizeof(full), "%s/%s", privateFolder, name);
    char* copy = nullptr;
    if (written >= 0 && static_cast<std::size_t>(written) < sizeof(full))
        copy = CopyText(full);
    if (!copy)
    {
        close(handle);
        unlink(full);
        return NO_FILE;
    }
    *madePath = copy;
    return handle;
}

void CloseSwapFile(CSwapFile* file)
{
    if (file->m_handle != NO_FILE)
    {
        FileClose(file->m_handle);
        if (file->m_path)
            FileDelete(file->m_path);
    }
    MemFree(file->m_path);
    file->m_path = nullptr;
    file->m_handle = NO_FILE;
    file->m_end = 0;
}

bool AppendSlot(CSwapFile* file, const std::uint8_t* pixels, long* offset)
{
    if (file->m_handle == NO_FILE || file->m_end > LONG_MAX - TILE_BLOCK_BYTES)
        return false;
    const long long held = static_cast<long long>(g_primary.m_end) + g_secondary.m_end;
    if (g_sizeLimit >= 0 && held + TILE_BLOCK_BYTES > g_sizeLimit)
    {
        errno = ENOSPC;
        return false;
    }
    if (!FileWriteAt(file->m_handle, pixels, TILE_BLOCK_BYTES, file->m_end))
        return false;
    *offset = file->m_end;
    file->m_end += TILE_BLOCK_BYTES;
    return true;
}

long SaturatingSum(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<long>(value);
}

} // namespace

int OpenSwapFiles(const char* primaryPath, const char* secondaryPath)
{
    CloseSwapFiles();
    g_appendedSlots = 0;
    if (!primaryPath)
        return 0;

    int result = 0;
    g_primary.m_handle = CreatePrivateSwapFile(primaryPath, &g_primary.m_path);
    if (g_primary.m_handle != NO_FILE)
        result = 1;
    else
        ShowErrorBox(IDS_NO_PRIMARY_SWAP_FILE, primaryPath);

    if (secondaryPath && secondaryPath[0] && std::strcmp(secondaryPath, primaryPath) != 0)
    {
        g_secondary.m_handle = CreatePrivateSwapFile(secondaryPath, &g_secondary.m_path);
        if (g_secondary.m_handle == NO_FILE)
            ShowErrorBox(IDS_NO_SECONDARY_SWAP_FILE, secondaryPath);
    }
    return result;
}

void CloseSwapFiles()
{
    g_unstoredTiles = 0;
    CloseSwapFile(&g_primary);
    CloseSwapFile(&g_secondary);
    while (g_freeSlots)
    {
        CSwapSlot* next = g_freeSlots->m_next;
        FreeTileRecord(g_freeSlots, sizeof(CSwapSlot));
        g_freeSlots = next;
    }
    g_freeSlotCount = 0;
}

CSwapSlot* WriteNewSwapSlot(const std::uint8_t* pixels)
{
    if (g_freeSlots)
    {
        CSwapSlot* slot = g_freeSlots;
        if (!WriteSwapSlot(slot, pixels))
            return nullptr;
        g_freeSlots = slot->m_next;
        slot->m_next = nullptr;
        --g_freeSlotCount;
        return slot;
    }

    long offset = 0;
    int file = NO_FILE;
    if (AppendSlot(&g_primary, pixels, &offset))
        file = g_primary.m_handle;
    else if (AppendSlot(&g_secondary, pixels, &offset))
        file = g_secondary.m_handle;
    else
    {
        ++g_unstoredTiles;
        return nullptr;
    }

    auto* slot = static_cast<CSwapSlot*>(AllocTileRecord(sizeof(CSwapSlot)));
    if (!slot)
        return nullptr;
    slot->m_offset = offset;
    slot->m_file = file;
    slot->m_next = nullptr;
    ++g_appendedSlots;
    if (ITileMemoryClient* client = g_tileMemoryClientService.Require())
        client->UpdateSwapSpaceDisplay();
    return slot;
}

int WriteSwapSlot(CSwapSlot* slot, const std::uint8_t* pixels)
{
    if (!slot)
        return 0;
    if (FileWriteAt(slot->m_file, pixels, TILE_BLOCK_BYTES, slot->m_offset))
        return 1;
    ++g_unstoredTiles;
    return 0;
}

int ReadSwapSlot(CSwapSlot* slot, std::uint8_t* pixels)
{
    if (!slot)
        return 0;
    return FileReadAt(slot->m_file, pixels, TILE_BLOCK_BYTES, slot->m_offset) ? 1 : 0;
}

void ReleaseSwapSlot(CSwapSlot* slot)
{
    if (!slot)
        return;
    if (g_primary.m_handle == NO_FILE && g_secondary.m_handle == NO_FILE)
    {
        // The files are gone: nothing can reuse the slot.
        FreeTileRecord(slot, sizeof(CSwapSlot));
        return;
    }
    slot->m_next = g_freeSlots;
    g_freeSlots = slot;
    ++g_freeSlotCount;
}

long GetSwapGrowthBytes()
{
    return SaturatingSum(static_cast<long long>(g_appendedSlots) * TILE_BLOCK_BYTES);
}

long GetSwapCapacityTiles()
{
    long long tiles = static_cast<long long>(GetFreeSwapKB()) / 16;
    tiles += g_freeSlotCount;
    return SaturatingSum(tiles);
}

long GetAvailableSwapTiles()
{
    long long available = GetSwapCapacityTiles();
    ITileMemoryClient* client = g_tileMemoryClientService.Require();
    if (!client)
        return 0;
    available -= client->GetOpenDocumentTiles();
    return SaturatingSum(available);
}

namespace
{

void ShowSwapShort(long long missingTiles)
{
    if (missingTiles > 64)
        ShowErrorBox(IDS_SWAP_SHORT_MB, static_cast<long>(SaturatingSum(missingTiles / 64)));
    else
        ShowErrorBox(IDS_SWAP_SHORT_KB, static_cast<long>(missingTiles * 16));
}

} // namespace

int CheckSwapSpace(long neededTiles, long availableTiles)
{
    ITileMemoryClient* client = g_tileMemoryClientService.Require();
    if (!client)
        return 0;
    if (!client->IsSwapCheckOn())
        return 1;
    if (availableTiles >= neededTiles)
        return 1;
    ShowSwapShort(static_cast<long long>(neededTiles) - availableTiles);
    return 0;
}

long GetUnstoredSwapTiles()
{
    return g_unstoredTiles;
}

int ReportSwapShortfall()
{
    if (g_unstoredTiles <= 0)
        return 0;
    // The tiles that found no room, and on a disk that is full as well the room the open
    // documents are short of, as the guards count it.
    long long missing = g_unstoredTiles;
    g_unstoredTiles = 0;
    const long long available = GetAvailableSwapTiles();
    if (available < 0)
        missing -= available;
    ShowSwapShort(missing);
    return 1;
}

void SetSwapSizeLimit(long long bytes)
{
    g_sizeLimit = bytes;
}

int GetFreeSwapSlotCount()
{
    return g_freeSlotCount;
}

int GetPrimarySwapFile()
{
    return g_primary.m_handle;
}

int GetSecondarySwapFile()
{
    return g_secondary.m_handle;
}

const char* GetPrimarySwapPath()
{
    return g_primary.m_path;
}

const char* GetSecondarySwapPath()
{
    return g_secondary.m_path;
}
