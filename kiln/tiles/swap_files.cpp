#include "kiln/tiles/swap_files.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/resources/string_ids.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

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

// Why a swap file could not be made: a text of the string table with the folder's name, and
// the system's reason where there is one.
struct CSwapFileProblem
{
    unsigned m_textId = 0;
    int m_error = 0;
};

// The text that follows the path in the open message.
void FormatProblem(const CSwapFileProblem& problem, const char* folderName, char* text, int size)
{
    const char* system = problem.m_error ? std::strerror(problem.m_error) : "";
    if (!problem.m_textId)
    {
        std::snprintf(text, static_cast<std::size_t>(size), "%s", system);
        return;
    }
    char format[256];
    LoadResString(problem.m_textId, format, sizeof(format));
    std::snprintf(text, static_cast<std::size_t>(size), format, folderName, system);
}

// Removes a swap file of the folder that no running kiln holds: its lock is free. The lock is
// kept while the name goes, so that no one can take the file in between.
bool RemoveIfAbandoned(int folderHandle, const char* name)
{
    int handle = openat(folderHandle, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat info;
    bool removed = false;
    if (fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        flock(handle, LOCK_EX | LOCK_NB) == 0)
        removed = unlinkat(folderHandle, name, 0) == 0;
    close(handle);
    return removed;
}

bool IsSwapFileName(const char* name)
{
    std::size_t length = std::strlen(name);
    return length > 4 && strcasecmp(name + length - 4, ".swp") == 0;
}

// The swap files of earlier runs that ended without removing them.
void RemoveAbandonedSwapFiles(int folderHandle)
{
    int listHandle = dup(folderHandle);
    if (listHandle < 0)
        return;
    DIR* folder = fdopendir(listHandle);
    if (!folder)
    {
        close(listHandle);
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(folder))
        if (IsSwapFileName(entry->d_name))
            names.emplace_back(entry->d_name);
    closedir(folder);
    for (const std::string& name : names)
        RemoveIfAbandoned(folderHandle, name.c_str());
}

// The name of this process's file: the process id before the extension of the given name
// ("Kiln.swp" -> "Kiln-4711.swp"), and a counter after it when that name is taken.
void ProcessFileName(const char* name, int attempt, char* out, std::size_t size)
{
    const char* dot = std::strrchr(name, '.');
    int stem = static_cast<int>(dot && dot != name ? dot - name : std::strlen(name));
    const char* extension = name + stem;
    const unsigned pid = static_cast<unsigned>(getpid());
    if (attempt == 0)
        std::snprintf(out, size, "%.*s-%u%s", stem, name, pid, extension);
    else
        std::snprintf(out, size, "%.*s-%u-%d%s", stem, name, pid, attempt, extension);
}

// Creates this process's file in the folder and takes its lock, which it keeps while it runs.
// Another run may take a file it found unlocked for abandoned and remove it: a file that lost
// its name before its lock was taken is given up and made again.
int CreateLockedFile(int folderHandle, const char* name, char* made, std::size_t size,
                     CSwapFileProblem* problem)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        ProcessFileName(name, attempt, made, size);
        int handle =
            openat(folderHandle, made, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle < 0)
        {
            // A name left by a run of the same number that ended, or one another kiln holds
            // (a process of another namespace).
            if (errno == EEXIST)
            {
                RemoveIfAbandoned(folderHandle, made);
                continue;
            }
            problem->m_error = errno;
            return NO_FILE;
        }
        struct stat info;
        if (flock(handle, LOCK_EX | LOCK_NB) == 0 && fstat(handle, &info) == 0 && info.st_nlink > 0)
            return handle;
        close(handle);
    }
    problem->m_error = EEXIST;
    return NO_FILE;
}

// Makes this process's swap file for path inside a private folder "kiln-<uid>" beside it: the
// folder is ours alone (mode 0700, owned by us, not a link) and the file is created exclusively
// with mode 0600, never following a link, and locked for as long as it is open. Swap files of
// earlier runs that no one holds are removed unread first. Returns the descriptor and the path
// of the file made, or NO_FILE with the path it was to have and the reason.
int CreatePrivateSwapFile(const char* path, char** madePath, char* shownPath, int shownSize,
                          char* reason, int reasonSize)
{
    *madePath = nullptr;
    std::snprintf(shownPath, static_cast<std::size_t>(shownSize), "%s", path);
    reason[0] = 0;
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

    char folderName[32];
    std::snprintf(folderName, sizeof(folderName), "kiln-%u", static_cast<unsigned>(geteuid()));
    char privateFolder[PATH_MAX];
    int written = std::snprintf(privateFolder, sizeof(privateFolder), "%s/%s", folder, folderName);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof(privateFolder))
        return NO_FILE;
    char fileName[NAME_MAX + 1];
    ProcessFileName(name, 0, fileName, sizeof(fileName));
    std::snprintf(shownPath, static_cast<std::size_t>(shownSize), "%s/%s", privateFolder, fileName);

    CSwapFileProblem problem;
    int folderHandle = -1;
    if (mkdir(privateFolder, 0700) != 0 && errno != EEXIST)
    {
        problem = {IDS_SWAP_FOLDER_NOT_MADE, errno};
    }
    else
    {
        // What is in the way is named before anything is opened through it.
        struct stat seen;
        if (lstat(privateFolder, &seen) != 0)
            problem = {IDS_SWAP_FOLDER_NOT_MADE, errno};
        else if (S_ISLNK(seen.st_mode))
            problem = {IDS_SWAP_FOLDER_IS_LINK, 0};
        else if (!S_ISDIR(seen.st_mode))
            problem = {IDS_SWAP_FOLDER_NOT_FOLDER, 0};
        else if (seen.st_uid != geteuid())
            problem = {IDS_SWAP_FOLDER_NOT_OURS, 0};
        else
        {
            folderHandle = open(privateFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat info;
            if (folderHandle < 0)
                problem = {IDS_SWAP_FOLDER_NOT_MADE, errno};
            else if (fstat(folderHandle, &info) != 0 || !S_ISDIR(info.st_mode) ||
                     info.st_uid != geteuid())
                problem = {IDS_SWAP_FOLDER_NOT_OURS, 0};
            else if ((info.st_mode & 077) != 0 && fchmod(folderHandle, 0700) != 0)
                problem = {IDS_SWAP_FOLDER_NOT_PRIVATE, errno};
        }
    }
    if (problem.m_textId)
    {
        if (folderHandle >= 0)
            close(folderHandle);
        FormatProblem(problem, folderName, reason, reasonSize);
        return NO_FILE;
    }

    RemoveAbandonedSwapFiles(folderHandle);
    int handle = CreateLockedFile(folderHandle, name, fileName, sizeof(fileName), &problem);
    if (handle < 0)
    {
        close(folderHandle);
        FormatProblem(problem, folderName, reason, reasonSize);
        return NO_FILE;
    }

    char full[PATH_MAX];
    written = std::snprintf(full, sizeof(full), "%s/%s", privateFolder, fileName);
    char* copy = nullptr;
    if (written >= 0 && static_cast<std::size_t>(written) < sizeof(full))
        copy = CopyText(full);
    if (!copy)
    {
        unlinkat(folderHandle, fileName, 0);
        close(folderHandle);
        close(handle);
        return NO_FILE;
    }
    close(folderHandle);
    std::snprintf(shownPath, static_cast<std::size_t>(shownSize), "%s", full);
    *madePath = copy;
    return handle;
}

} // namespace

bool CSwapSlotBook::NextSlotOffset(int file, std::int64_t* offset) const
{
    const std::int64_t end = m_ends[file];
    const std::int64_t last = std::numeric_limits<std::int64_t>::max() - TILE_BLOCK_BYTES;
    if (end > last || GetHeldBytes() > last)
        return false;
    if (m_sizeLimit >= 0 && GetHeldBytes() + TILE_BLOCK_BYTES > m_sizeLimit)
        return false;
    *offset = end;
    return true;
}

void CSwapSlotBook::AddSlot(int file)
{
    m_ends[file] += TILE_BLOCK_BYTES;
    ++m_appendedSlots;
}

void CSwapFiles::CloseFile(CFile* file)
{
    if (file->m_handle != NO_FILE)
    {
        // The name goes while the lock is still held: no other run can take the file between.
        if (file->m_path)
            FileDelete(file->m_path);
        FileClose(file->m_handle);
    }
    MemFree(file->m_path);
    file->m_path = nullptr;
    file->m_handle = NO_FILE;
    m_book.ClearFile(file->m_index);
}

bool CSwapFiles::AppendSlot(CFile* file, const std::uint8_t* pixels, std::int64_t* offset)
{
    if (file->m_handle == NO_FILE)
        return false;
    std::int64_t end = 0;
    if (!m_book.NextSlotOffset(file->m_index, &end))
    {
        errno = ENOSPC;
        return false;
    }
    if (!FileWriteAt(file->m_handle, pixels, TILE_BLOCK_BYTES, end))
        return false;
    *offset = end;
    m_book.AddSlot(file->m_index);
    return true;
}

int CSwapFiles::Open(const char* primaryPath, const char* secondaryPath)
{
    Close();
    m_book.ClearGrowth();
    if (!primaryPath)
        return 0;

    int result = 0;
    char shown[PATH_MAX];
    char reason[256];
    m_primary.m_handle = CreatePrivateSwapFile(primaryPath, &m_primary.m_path, shown, sizeof(shown),
                                               reason, sizeof(reason));
    if (m_primary.m_handle != NO_FILE)
        result = 1;
    else
        ShowErrorBox(IDS_PRIMARY_SWAP_FILE_FAILED, shown, reason);

    if (secondaryPath && secondaryPath[0] && std::strcmp(secondaryPath, primaryPath) != 0)
    {
        m_secondary.m_handle = CreatePrivateSwapFile(secondaryPath, &m_secondary.m_path, shown,
                                                     sizeof(shown), reason, sizeof(reason));
        if (m_secondary.m_handle == NO_FILE)
            ShowErrorBox(IDS_SECONDARY_SWAP_FILE_FAILED, shown, reason);
    }
    return result;
}

void CSwapFiles::Close()
{
    m_unstoredTiles = 0;
    CloseFile(&m_primary);
    CloseFile(&m_secondary);
    while (m_freeSlots)
    {
        CSwapSlot* next = m_freeSlots->m_next;
        FreeTileRecord(m_freeSlots, sizeof(CSwapSlot));
        m_freeSlots = next;
    }
    m_freeSlotCount = 0;
}

CSwapSlot* CSwapFiles::WriteNewSlot(const std::uint8_t* pixels)
{
    if (m_freeSlots)
    {
        CSwapSlot* slot = m_freeSlots;
        if (!WriteSlot(slot, pixels))
            return nullptr;
        m_freeSlots = slot->m_next;
        slot->m_next = nullptr;
        --m_freeSlotCount;
        return slot;
    }

    std::int64_t offset = 0;
    int file = NO_FILE;
    if (AppendSlot(&m_primary, pixels, &offset))
        file = m_primary.m_handle;
    else if (AppendSlot(&m_secondary, pixels, &offset))
        file = m_secondary.m_handle;
    else
    {
        ++m_unstoredTiles;
        return nullptr;
    }

    auto* slot = static_cast<CSwapSlot*>(AllocTileRecord(sizeof(CSwapSlot)));
    if (!slot)
        return nullptr;
    slot->m_offset = offset;
    slot->m_file = file;
    slot->m_next = nullptr;
    if (ITileMemoryClient* client = g_tileMemoryClientService.Require())
        client->UpdateSwapSpaceDisplay();
    return slot;
}

int CSwapFiles::WriteSlot(CSwapSlot* slot, const std::uint8_t* pixels)
{
    if (!slot)
        return 0;
    if (FileWriteAt(slot->m_file, pixels, TILE_BLOCK_BYTES, slot->m_offset))
        return 1;
    ++m_unstoredTiles;
    return 0;
}

void CSwapFiles::ReleaseSlot(CSwapSlot* slot)
{
    if (!slot)
        return;
    if (m_primary.m_handle == NO_FILE && m_secondary.m_handle == NO_FILE)
    {
        // The files are gone: nothing can reuse the slot.
        FreeTileRecord(slot, sizeof(CSwapSlot));
        return;
    }
    slot->m_next = m_freeSlots;
    m_freeSlots = slot;
    ++m_freeSlotCount;
}

std::int64_t CSwapFiles::GetCapacityTiles() const
{
    return static_cast<std::int64_t>(GetFreeSwapKB()) / 16 + m_freeSlotCount;
}

long CSwapFiles::TakeUnstoredTiles()
{
    const long tiles = m_unstoredTiles;
    m_unstoredTiles = 0;
    return tiles;
}

// --- the current tile memory's swap files ----------------------------------------------------

namespace
{

CSwapFiles* CurrentSwapFiles()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? &memory->GetSwapFiles() : nullptr;
}

} // namespace

int OpenSwapFiles(const char* primaryPath, const char* secondaryPath)
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->Open(primaryPath, secondaryPath) : 0;
}

void CloseSwapFiles()
{
    if (CSwapFiles* files = CurrentSwapFiles())
        files->Close();
}

CSwapSlot* WriteNewSwapSlot(const std::uint8_t* pixels)
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->WriteNewSlot(pixels) : nullptr;
}

int WriteSwapSlot(CSwapSlot* slot, const std::uint8_t* pixels)
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->WriteSlot(slot, pixels) : 0;
}

int ReadSwapSlot(CSwapSlot* slot, std::uint8_t* pixels)
{
    if (!slot)
        return 0;
    return FileReadAt(slot->m_file, pixels, TILE_BLOCK_BYTES, slot->m_offset) ? 1 : 0;
}

void ReleaseSwapSlot(CSwapSlot* slot)
{
    if (CSwapFiles* files = CurrentSwapFiles())
        files->ReleaseSlot(slot);
    else if (slot)
        FreeTileRecord(slot, sizeof(CSwapSlot));
}

std::int64_t GetSwapGrowthBytes()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetGrowthBytes() : 0;
}

std::int64_t GetSwapCapacityTiles()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetCapacityTiles() : static_cast<std::int64_t>(GetFreeSwapKB()) / 16;
}

std::int64_t GetAvailableSwapTiles()
{
    std::int64_t available = GetSwapCapacityTiles();
    ITileMemoryClient* client = g_tileMemoryClientService.Require();
    if (!client)
        return 0;
    return available - client->GetOpenDocumentTiles();
}

namespace
{

void ShowSwapShort(std::int64_t missingTiles)
{
    if (missingTiles > 64)
        ShowErrorBox(IDS_SWAP_SHORT_MB, static_cast<long>(missingTiles / 64));
    else
        ShowErrorBox(IDS_SWAP_SHORT_KB, static_cast<long>(missingTiles * 16));
}

} // namespace

int CheckSwapSpace(std::int64_t neededTiles, std::int64_t availableTiles)
{
    ITileMemoryClient* client = g_tileMemoryClientService.Require();
    if (!client)
        return 0;
    if (!client->IsSwapCheckOn())
        return 1;
    if (availableTiles >= neededTiles)
        return 1;
    ShowSwapShort(neededTiles - availableTiles);
    return 0;
}

long GetUnstoredSwapTiles()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetUnstoredTiles() : 0;
}

int ReportSwapShortfall()
{
    CSwapFiles* files = CurrentSwapFiles();
    if (!files || files->GetUnstoredTiles() <= 0)
        return 0;
    // The tiles that found no room, and on a disk that is full as well the room the open
    // documents are short of, as the guards count it.
    std::int64_t missing = files->TakeUnstoredTiles();
    const std::int64_t available = GetAvailableSwapTiles();
    if (available < 0)
        missing -= available;
    ShowSwapShort(missing);
    return 1;
}

void SetSwapSizeLimit(std::int64_t bytes)
{
    if (CSwapFiles* files = CurrentSwapFiles())
        files->SetSizeLimit(bytes);
}

int GetFreeSwapSlotCount()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetFreeSlotCount() : 0;
}

int GetPrimarySwapFile()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetPrimaryFile() : NO_FILE;
}

int GetSecondarySwapFile()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetSecondaryFile() : NO_FILE;
}

const char* GetPrimarySwapPath()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetPrimaryPath() : nullptr;
}

const char* GetSecondarySwapPath()
{
    CSwapFiles* files = CurrentSwapFiles();
    return files ? files->GetSecondaryPath() : nullptr;
}
