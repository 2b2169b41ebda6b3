// The one way kiln reads and writes files: descriptor-based I/O with a byte-order flag on every
// multi-byte value. Every operation returns 1 for success and 0 for failure and shows nothing.
#pragma once

#include "kiln/foundation/service_slot.h"

#include <cstdint>
#include <functional>
#include <string>

// Open modes of FileOpen.
constexpr int OPEN_READ = 1;   // existing file, read only
constexpr int OPEN_CREATE = 2; // create or truncate, write only
constexpr int OPEN_UPDATE = 3; // open or create, read and write, no truncation

// Byte-order flag: ORDER_LITTLE_ENDIAN stores the low byte first; any other value means
// big-endian.
constexpr int ORDER_LITTLE_ENDIAN = 1;
constexpr int ORDER_BIG_ENDIAN = 0;

// Seek origins of FileSeek.
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;
constexpr int SEEK_FROM_END = 2;

// Piece size of FileReadBlock and FileWriteBlock.
constexpr long FILE_BLOCK_PIECE = 16384;

// A descriptor; -1 means no file.
constexpr int NO_FILE = -1;

// Told after every FileClose, FileExists (when the file opened) and FileDelete, so that the
// application can refresh its free-space figure.
class IFileChangeListener
{
public:
    virtual void OnFileChanged() = 0;

protected:
    ~IFileChangeListener() = default;
};
extern CServiceSlot<IFileChangeListener> g_fileChangeService;

// The native name of a path as the user gave it: '\' taken as a separator, and a name that
// does not exist exactly taken from the one entry of its folder that matches without case.
// For code that must open a file some other way (text files through stdio).
std::string FileNativePath(const char* path);

// The system's reason (an errno value) of the last file operation of this thread that failed;
// 0 when it failed at the end of the file, or when none failed since ClearFileError. Deleting a
// file and asking whether one exists never change it: they run while failures are cleaned up.
int GetFileError();
void ClearFileError();
// Keeps a reason the caller had from the system itself (errno after a call outside this layer
// failed), for the message that follows.
void NoteFileError(int error);

// Opening, closing and naming. Paths may use '\' or '/' and need not match the case on disk.
int FileOpen(int* handle, const char* path, int mode);
int FileClose(int handle);
int FileExists(const char* path);
int FileDelete(const char* path);
int FileRename(const char* oldPath, const char* newPath);
// A second name for an existing file (newPath must not exist), so that the file outlives a
// rename over its first name.
int FileLink(const char* existingPath, const char* newPath);
// Puts a finished and closed temporary of MakeTempPathBeside in the place of `path`: it takes
// the replaced file's permissions (a new file's usual ones when there is none), reaches the
// disk, is renamed over the file `path` names (a link stays a link) and the folder reaches the
// disk. 1 on success. On failure *replaced (when given) tells whether the file already is the
// new one; the temporary is the caller's to delete when it is not.
int FileReplaceWithTemporary(const char* temporary, const char* path, int* replaced = nullptr);
// Writes a whole file through a temporary beside it: `write` fills the open temporary, which
// replaces `path` only when it answered 1 (FileReplaceWithTemporary). 1 on success; on failure
// `path` is untouched and no temporary is left.
int ReplaceFileThrough(const char* path, const std::function<int(int file)>& write);

// Position. Offsets, positions and lengths are 64-bit everywhere, so that no file is cut at
// 2 or 4 GB.
int FileSeek(int handle, std::int64_t offset, int origin);
int FileTell(int handle, std::int64_t* position);
// The file's length in bytes, leaving the position where it was; for readers that check a
// stored length against what the file can still hold.
int FileGetLength(int handle, std::int64_t* length);

// Byte runs. Counts of any size move in full; a short transfer is a failure.
int FileRead(int handle, void* buffer, long count);
int FileWrite(int handle, const void* buffer, long count);
int FileReadAt(int handle, void* buffer, long count, std::int64_t position);
int FileWriteAt(int handle, const void* buffer, long count, std::int64_t position);
int FileReadBlock(int handle, void* buffer, long count);
int FileWriteBlock(int handle, const void* buffer, long count);

// Typed values; the byte-order flag comes last.
int FileReadInt16(int handle, std::int16_t* value, int order);
int FileReadUInt16(int handle, std::uint16_t* value, int order);
int FileReadInt32(int handle, std::int32_t* value, int order);
int FileReadUInt32(int handle, std::uint32_t* value, int order);
int FileReadLong(int handle, long* value, int order);
int FileReadBool(int handle, bool* value, int order);
int FileReadFixed(int handle, double* value, int order);
int FileReadInt32Array(int handle, std::int32_t* values, long count, int order);
int FileReadInt32Native(int handle, std::int32_t* value);

int FileWriteInt16(int handle, std::int16_t value, int order);
int FileWriteUInt16(int handle, std::uint16_t value, int order);
int FileWriteInt32(int handle, std::int32_t value, int order);
int FileWriteUInt32(int handle, std::uint32_t value, int order);
int FileWriteLong(int handle, long value, int order);
int FileWriteBool(int handle, int flag, int order);
int FileWriteFixed(int handle, double value, int order);
int FileWriteInt32Array(int handle, std::int32_t* values, long count, int order);
int FileWriteInt32Native(int handle, std::int32_t value);

// 24.8 fixed point as the program's own files store real numbers.
std::int32_t RealToFixed(double value);
double FixedToReal(std::int32_t fixed);
