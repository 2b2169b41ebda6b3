// Last error, handle values and the text helpers the kernel files share.
#include "platform/win32/kernel/kernel_internal.h"

#include <cerrno>
#include <cstring>

namespace
{
thread_local DWORD g_lastError = ERROR_SUCCESS;
ULONG_PTR g_handleSerial = 0;
} // namespace

DWORD WINAPI GetLastError()
{
    return g_lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    g_lastError = dwErrCode;
}

namespace w32::kernel
{

HANDLE NewHandleValue()
{
    // Low bits 0b0100: never 16-byte aligned like a heap block, never -1.
    ++g_handleSerial;
    return reinterpret_cast<HANDLE>((g_handleSerial << 4) | 0x4);
}

std::string ToSlashes(const char* path)
{
    std::string out = path ? path : "";
    for (char& c : out)
    {
        if (c == '\\')
            c = '/';
    }
    return out;
}

size_t Utf8Prefix(const char* text, size_t length, size_t limit)
{
    if (length <= limit)
        return length;
    size_t cut = limit;
    // Find the lead byte of the character that holds position `cut`; a byte that is not part
    // of a well-formed sequence stands alone and may be cut after.
    size_t back = 0;
    while (back < 3 && cut - back > 0 &&
           (static_cast<unsigned char>(text[cut - back]) & 0xC0) == 0x80)
        ++back;
    if (back == 0)
        return cut;
    size_t start = cut - back;
    unsigned char lead = static_cast<unsigned char>(text[start]);
    size_t need = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        need = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        need = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        need = 4;
    if (need != 0 && start + need > cut)
        return start;
    return cut;
}

size_t CopyTruncated(const std::string& text, char* buffer, size_t size)
{
    size_t n = Utf8Prefix(text.data(), text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

DWORD ErrorFromErrno(int error)
{
    switch (error)
    {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EIO:
        return ERROR_WRITE_FAULT;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

void SetLastErrorFromErrno(int error)
{
    SetLastError(ErrorFromErrno(error));
}

} // namespace w32::kernel
