#include "kiln/foundation/file_layer.h"

#include "kiln/foundation/paths.h"

#include <win32.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Files past 2 GB need a 64-bit off_t for lseek and fstat.
static_assert(sizeof(off_t) >= 8, "off_t must be 64 bits");

namespace
{

// Moves `count` bytes in pieces of FILE_BLOCK_PIECE; stops at the first incomplete piece.
template <class Byte, class Transfer>
int TransferInPieces(int handle, Byte* buffer, long count, Transfer transfer)
{
    int result = 1;
    long done = 0;
    long piece = count;
    while (piece > 0 && result == 1)
    {
        if (piece > FILE_BLOCK_PIECE)
            piece = FILE_BLOCK_PIECE;
        result = transfer(handle, buffer + done, piece);
        done += piece;
        piece = count - done;
    }
    return result;
}

// The system's reason of the last failure; per thread, as errno is.
thread_local int t_fileError = 0;

int Failed(int error)
{
    t_fileError = error;
    return 0;
}

void NotifyFileChange()
{
    if (IFileChangeListener* listener = g_fileChangeService.Require())
        listener->OnFileChanged();
}

void ReverseBytes(void* value, int width)
{
    unsigned char* bytes = static_cast<unsigned char*>(value);
    for (int i = 0; i < width / 2; ++i)
    {
        unsigned char t = bytes[i];
        bytes[i] = bytes[width - 1 - i];
        bytes[width - 1 - i] = t;
    }
}

// The processor's own order is little-endian; any other flag means the bytes are reversed.
bool NeedsSwap(int order)
{
    return order != ORDER_LITTLE_ENDIAN;
}

int ReadValue(int handle, void* value, int width, int order)
{
    if (!FileRead(handle, value, width))
        return 0;
    if (NeedsSwap(order))
        ReverseBytes(value, width);
    return 1;
}

int WriteValue(int handle, const void* value, int width, int order)
{
    unsigned char copy[4];
    std::memcpy(copy, value, width);
    if (NeedsSwap(order))
        ReverseBytes(copy, width);
    return FileWrite(handle, copy, width);
}

void SwapArray(std::int32_t* values, long count)
{
    for (long i = 0; i < count; ++i)
        ReverseBytes(&values[i], 4);
}

// Byte size of an int32 array, or -1 when the count cannot be a transfer.
long ArrayBytes(long count)
{
    if (count < 0 || count > LONG_MAX / 4)
        return -1;
    return count * 4;
}

} // namespace

std::string FileNativePath(const char* path)
{
    std::string resolved;
    if (!path)
        return resolved;
    w32::ResolvePath(path, &resolved);
    if (resolved.empty() && *path)
    {
        resolved = path;
        for (char& c : resolved)
            if (c == '\\')
                c = '/';
    }
    return resolved;
}

CServiceSlot<IFileChangeListener> g_fileChangeService("file change listener");

int FileOpen(int* handle, const char* path, int mode)
{
    int descriptor = NO_FILE;
    int error = path ? EINVAL : ENOENT;
    if (path)
    {
        std::string native = FileNativePath(path);
        int flags = O_CLOEXEC;
        switch (mode)
        {
        case OPEN_READ:
            flags |= O_RDONLY;
            break;
        case OPEN_CREATE:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case OPEN_UPDATE:
            flags |= O_RDWR | O_CREAT;
            break;
        default:
            flags = -1;
            break;
        }
        if (flags != -1)
        {
            do
            {
                descriptor = ::open(native.c_str(), flags, 0666);
            } while (descriptor == -1 && errno == EINTR);
            error = errno;
            // A folder opens read-only on Linux but is no file to read.
            struct stat info;
            if (descriptor != -1 && (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)))
            {
                ::close(descriptor);
                descriptor = NO_FILE;
                error = EISDIR;
            }
        }
    }
    if (handle)
        *handle = descriptor;
    return descriptor != NO_FILE ? 1 : Failed(error);
}

int FileClose(int handle)
{
    int result = handle >= 0 && ::close(handle) == 0;
    if (!result)
        Failed(handle >= 0 ? errno : EBADF);
    NotifyFileChange();
    return result;
}

int FileExists(const char* path)
{
    // A question, not a failure: the reason of an earlier one stays.
    const int kept = t_fileError;
    int handle;
    const int exists = FileOpen(&handle, path, OPEN_READ);
    if (exists)
        FileClose(handle);
    t_fileError = kept;
    return exists;
}

int GetFileError()
{
    return t_fileError;
}

void ClearFileError()
{
    t_fileError = 0;
}

void NoteFileError(int error)
{
    t_fileError = error;
}

int FileDelete(const char* path)
{
    int result = path && ::unlink(FileNativePath(path).c_str()) == 0;
    NotifyFileChange();
    return result;
}

int FileRename(const char* oldPath, const char* newPath)
{
    if (!oldPath || !newPath)
        return Failed(EINVAL);
    if (std::rename(FileNativePath(oldPath).c_str(), FileNativePath(newPath).c_str()) != 0)
        return Failed(errno);
    return 1;
}

int FileLink(const char* existingPath, const char* newPath)
{
    if (!existingPath || !newPath)
        return Failed(EINVAL);
    if (::link(FileNativePath(existingPath).c_str(), FileNativePath(newPath).c_str()) != 0)
        return Failed(errno);
    return 1;
}

int FileSeek(int handle, std::int64_t offset, int origin)
{
    int whence;
    switch (origin)
    {
    case SEEK_FROM_START:
        whence = SEEK_SET;
        break;
    case SEEK_FROM_CURRENT:
        whence = SEEK_CUR;
        break;
    case SEEK_FROM_END:
        whence = SEEK_END;
        break;
    default:
        return Failed(EINVAL);
    }
    if (::lseek(handle, static_cast<off_t>(offset), whence) == -1)
        return Failed(errno);
    return 1;
}

int FileTell(int handle, std::int64_t* position)
{
    off_t at = ::lseek(handle, 0, SEEK_CUR);
    if (position)
        *position = at;
    return at != -1 ? 1 : Failed(errno);
}

int FileGetLength(int handle, std::int64_t* length)
{
    struct stat info;
    if (::fstat(handle, &info) != 0)
    {
        if (length)
            *length = -1;
        return Failed(errno);
    }
    if (length)
        *length = info.st_size;
    return 1;
}

int FileRead(int handle, void* buffer, long count)
{
    if (count < 0 || (count > 0 && !buffer))
        return 0;
    char* at = static_cast<char*>(buffer);
    long done = 0;
    while (done < count)
    {
        ssize_t got = ::read(handle, at + done, static_cast<size_t>(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        // The end of the file has no system reason.
        if (got <= 0)
            return Failed(got < 0 ? errno : 0);
        done += got;
    }
    return 1;
}

int FileWrite(int handle, const void* buffer, long count)
{
    if (count < 0 || (count > 0 && !buffer))
        return 0;
    const char* at = static_cast<const char*>(buffer);
    long done = 0;
    while (done < count)
    {
        ssize_t put = ::write(handle, at + done, static_cast<size_t>(count - done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write that takes nothing found the disk full.
        if (put <= 0)
            return Failed(put < 0 ? errno : ENOSPC);
        done += put;
    }
    return 1;
}

int FileReadAt(int handle, void* buffer, long count, std::int64_t position)
{
    if (!FileSeek(handle, position, SEEK_FROM_START))
        return 0;
    return FileRead(handle, buffer, count);
}

int FileWriteAt(int handle, const void* buffer, long count, std::int64_t position)
{
    if (!FileSeek(handle, position, SEEK_FROM_START))
        return 0;
    return FileWrite(handle, buffer, count);
}

int FileReadBlock(int handle, void* buffer, long count)
{
    return TransferInPieces(handle, static_cast<char*>(buffer), count, FileRead);
}

int FileWriteBlock(int handle, const void* buffer, long count)
{
    return TransferInPieces(handle, static_cast<const char*>(buffer), count, FileWrite);
}

int FileReadInt16(int handle, std::int16_t* value, int order)
{
    return ReadValue(handle, value, 2, order);
}

int FileReadUInt16(int handle, std::uint16_t* value, int order)
{
    return ReadValue(handle, value, 2, order);
}

int FileReadInt32(int handle, std::int32_t* value, int order)
{
    return ReadValue(handle, value, 4, order);
}

int FileReadUInt32(int handle, std::uint32_t* value, int order)
{
    return ReadValue(handle, value, 4, order);
}

int FileReadLong(int handle, long* value, int order)
{
    std::int32_t stored;
    if (!FileReadInt32(handle, &stored, order))
        return 0;
    *value = stored;
    return 1;
}

int FileReadBool(int handle, bool* value, int order)
{
    std::int32_t stored;
    if (!FileReadInt32(handle, &stored, order))
        return 0;
    *value = stored != 0;
    return 1;
}

int FileReadFixed(int handle, double* value, int order)
{
    std::int32_t stored;
    if (!FileReadInt32(handle, &stored, order))
    {
        *value = 0.0;
        return 0;
    }
    *value = FixedToReal(stored);
    return 1;
}

int FileReadInt32Array(int handle, std::int32_t* values, long count, int order)
{
    long bytes = ArrayBytes(count);
    if (bytes < 0 || !FileRead(handle, values, bytes))
        return 0;
    if (NeedsSwap(order))
        SwapArray(values, count);
    return 1;
}

int FileReadInt32Native(int handle, std::int32_t* value)
{
    std::int32_t stored;
    if (!FileReadInt32(handle, &stored, ORDER_LITTLE_ENDIAN))
        return 0;
    *value = stored;
    return 1;
}

int FileWriteInt16(int handle, std::int16_t value, int order)
{
    return WriteValue(handle, &value, 2, order);
}

int FileWriteUInt16(int handle, std::uint16_t value, int order)
{
    return WriteValue(handle, &value, 2, order);
}

int FileWriteInt32(int handle, std::int32_t value, int order)
{
    return WriteValue(handle, &value, 4, order);
}

int FileWriteUInt32(int handle, std::uint32_t value, int order)
{
    return WriteValue(handle, &value, 4, order);
}

int FileWriteLong(int handle, long value, int order)
{
    return FileWriteInt32(handle, static_cast<std::int32_t>(value), order);
}

int FileWriteBool(int handle, int flag, int order)
{
    return FileWriteInt32(handle, flag ? 1 : 0, order);
}

int FileWriteFixed(int handle, double value, int order)
{
    return FileWriteInt32(handle, RealToFixed(value), order);
}

int FileWriteInt32Array(int handle, std::int32_t* values, long count, int order)
{
    long bytes = ArrayBytes(count);
    if (bytes < 0)
        return 0;
    // Converted in place and put back, so the caller's array is unchanged on return.
    bool swap = NeedsSwap(order);
    if (swap)
        SwapArray(values, count);
    int result = FileWrite(handle, values, bytes);
    if (swap)
        SwapArray(values, count);
    return result;
}

int FileWriteInt32Native(int handle, std::int32_t value)
{
    return FileWriteInt32(handle, value, ORDER_LITTLE_ENDIAN);
}

std::int32_t RealToFixed(double value)
{
    // Out-of-range reals saturate rather than wrap; NaN stores 0.
    double scaled = std::trunc(value * 256.0);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(scaled);
}

double FixedToReal(std::int32_t fixed)
{
    return fixed / 256.0;
}

int FileReplaceWithTemporary(const char* temporary, const char* path, int* replaced)
{
    if (replaced)
        *replaced = 0;
    if (!temporary || !path)
        return 0;
    bool renamed = false;
    int result = w32::CommitReplacement(FileNativePath(temporary).c_str(),
                                        FileNativePath(path).c_str(), 0, &renamed)
                     ? 1
                     : 0;
    if (replaced)
        *replaced = renamed ? 1 : 0;
    return result;
}

int ReplaceFileThrough(const char* path, const std::function<int(int file)>& write)
{
    std::string temporary;
    if (!path || !MakeTempPathBeside(&temporary, path))
        return 0;
    int file = NO_FILE;
    if (!FileOpen(&file, temporary.c_str(), OPEN_CREATE))
    {
        FileDelete(temporary.c_str());
        return 0;
    }
    int result = write(file);
    if (!FileClose(file))
        result = 0;
    int replaced = 0;
    if (result)
        result = FileReplaceWithTemporary(temporary.c_str(), path, &replaced);
    if (!result && !replaced)
        FileDelete(temporary.c_str());
    return result;
}
