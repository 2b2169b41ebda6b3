#include <mfc.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace
{
// Copies a path into a fixed buffer without cutting a UTF-8 character in half.
void CopyPath(const std::string& path, char* buffer, size_t size)
{
    size_t n = path.size();
    if (n >= size)
    {
        n = size - 1;
        while (n > 0 && (((unsigned char)path[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
}

void FillStatus(const struct stat& st, const std::string& path, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_size = st.st_size > (off_t)LONG_MAX ? (LONG)LONG_MAX : (LONG)st.st_size;
    BYTE attributes = CFile::normal;
    if (S_ISDIR(st.st_mode))
        attributes |= CFile::directory;
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= CFile::readOnly;
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 1 && base[0] == '.' && base != "..")
        attributes |= CFile::hidden;
    rStatus.m_attribute = attributes;
    char* full = realpath(path.c_str(), nullptr);
    CopyPath(full != nullptr ? std::string(full) : path, rStatus.m_szFullName,
             sizeof(rStatus.m_szFullName));
    std::free(full);
}

std::string Resolve(LPCTSTR path)
{
    std::string out;
    w32::ResolvePath(path == NULL ? "" : path, &out);
    return out;
}
} // namespace

CString mfc::ResolveFilePath(LPCTSTR lpszPath)
{
    return CString(Resolve(lpszPath).c_str());
}

// ---------------------------------------------------------------------------------------------
// CTime

CTime PASCAL CTime::GetCurrentTime()
{
    return CTime(std::time(nullptr));
}

namespace
{
struct tm LocalParts(time_t t)
{
    struct tm parts;
    std::memset(&parts, 0, sizeof(parts));
    localtime_r(&t, &parts);
    return parts;
}
} // namespace

int CTime::GetYear() const
{
    return LocalParts(m_time).tm_year + 1900;
}
int CTime::GetMonth() const
{
    return LocalParts(m_time).tm_mon + 1;
}
int CTime::GetDay() const
{
    return LocalParts(m_time).tm_mday;
}
int CTime::GetHour() const
{
    return LocalParts(m_time).tm_hour;
}
int CTime::GetMinute() const
{
    return LocalParts(m_time).tm_min;
}
int CTime::GetSecond() const
{
    return LocalParts(m_time).tm_sec;
}
int CTime::GetDayOfWeek() const
{
    return LocalParts(m_time).tm_wday + 1;
}

// ---------------------------------------------------------------------------------------------
// CFile

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(int hFile) : m_hFile(hFile), m_bCloseOnDelete(TRUE)
{
}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        CFile::Abort();
}

// A file that is not open answers every operation with invalidFile, as the system does for a
// handle that is not valid.
void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull)
    {
        if (pError != NULL)
        {
            pError->m_cause = CFileException::generic;
            pError->m_lOsError = EBUSY;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    std::string path = Resolve(lpszFileName);
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3)
    {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);

    int error = 0;
    int fd = -1;
    if (path.empty())
        error = ENOENT;
    else
    {
        do
            fd = ::open(path.c_str(), flags, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            error = errno;
    }
    if (fd >= 0)
    {
        // Folders open for reading on POSIX; as files they do not exist.
        struct stat st;
        if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        {
            ::close(fd);
            fd = -1;
            error = EACCES;
        }
    }
    if (fd < 0)
    {
        if (pError != NULL)
        {
            pError->m_cause = CFileException::OsErrorToException(error);
            pError->m_lOsError = error;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = path.c_str();
    return TRUE;
}

DWORD CFile::GetPosition() const
{
    CheckOpen();
    off_t position = lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return position > (off_t)0xFFFFFFFFu ? 0xFFFFFFFFu : (DWORD)position;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    CheckOpen();
    int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    off_t position = lseek(m_hFile, (off_t)lOff, whence);
    if (position < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    if (position > (off_t)LONG_MAX)
        AfxThrowFileException(CFileException::badSeek, EOVERFLOW, m_strFileName);
    return (LONG)position;
}

void CFile::SetLength(DWORD dwNewLen)
{
    CheckOpen();
    if (ftruncate(m_hFile, (off_t)dwNewLen) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

DWORD CFile::GetLength() const
{
    CheckOpen();
    struct stat st;
    if (fstat(m_hFile, &st) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return st.st_size > (off_t)0xFFFFFFFFu ? 0xFFFFFFFFu : (DWORD)st.st_size;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    UINT done = 0;
    while (done < nCount)
    {
        ssize_t n = ::read(m_hFile, (char*)lpBuf + done, nCount - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            break;
        done += (UINT)n;
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    UINT done = 0;
    while (done < nCount)
    {
        ssize_t n = ::write(m_hFile, (const char*)lpBuf + done, nCount - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += (UINT)n;
    }
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    int result = ::close(m_hFile);
    int error = errno;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (result != 0 && error != EINTR)
        CFileException::ThrowOsError(error, m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    if (m_hFile == hFileNull)
        return FALSE;
    struct stat st;
    if (fstat(m_hFile, &st) != 0)
        return FALSE;
    FillStatus(st, std::string(m_strFileName), rStatus);
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    if (lpszFileName == NULL || *lpszFileName == '\0')
        return FALSE;
    std::string path = Resolve(lpszFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return FALSE;
    FillStatus(st, path, rStatus);
    return TRUE;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    std::string from = Resolve(lpszOldName);
    std::string to = Resolve(lpszNewName);
    if (::rename(from.c_str(), to.c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName)
{
    std::string path = Resolve(lpszFileName);
    if (::unlink(path.c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszFileName);
}

CString CFile::GetFileName() const
{
    int cut = std::max(m_strFileName.ReverseFind('/'), m_strFileName.ReverseFind('\\'));
    return m_strFileName.Mid(cut + 1);
}

// ---------------------------------------------------------------------------------------------
// SafeSaveFile

mfc::SafeSaveFile::SafeSaveFile() = default;

mfc::SafeSaveFile::~SafeSaveFile()
{
    Abort();
}

BOOL mfc::SafeSaveFile::Open(LPCTSTR lpszTargetName, UINT, CFileException* pError)
{
    auto fail = [&](int error)
    {
        if (pError != NULL)
        {
            pError->m_cause = CFileException::OsErrorToException(error);
            pError->m_lOsError = error;
            pError->m_strFileName = lpszTargetName;
        }
        return FALSE;
    };
    if (m_hFile != hFileNull)
        return fail(EBUSY);
    std::string target = Resolve(lpszTargetName);
    if (target.empty())
        return fail(ENOENT);
    if (target.back() == '/')
        return fail(EISDIR);
    std::string temporary;
    int fd = w32::OpenReplacement(target.c_str(), &temporary);
    if (fd < 0)
        return fail(errno);
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = temporary.c_str();
    m_strTemp = temporary.c_str();
    m_strTarget = target.c_str();
    return TRUE;
}

void mfc::SafeSaveFile::Commit()
{
    if (m_hFile == hFileNull)
        return;
    try
    {
        CFile::Close();
    }
    catch (CException*)
    {
        Abort();
        throw;
    }
    bool renamed = false;
    if (!w32::CommitReplacement(m_strTemp, m_strTarget, 0, &renamed))
    {
        int error = errno;
        if (!renamed)
            ::unlink(m_strTemp);
        m_strTemp.Empty();
        CFileException::ThrowOsError(error, m_strTarget);
    }
    m_strTemp.Empty();
    m_strFileName = m_strTarget;
}

void mfc::SafeSaveFile::Close()
{
    Commit();
}

void mfc::SafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_strTemp.IsEmpty())
    {
        ::unlink(m_strTemp);
        m_strTemp.Empty();
    }
}

// ---------------------------------------------------------------------------------------------
// CMemFile

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT) : m_position(0)
{
}

CMemFile::CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT)
    : m_data(lpBuffer, lpBuffer + (lpBuffer != NULL ? nBufferSize : 0)), m_position(0)
{
}

CMemFile::~CMemFile() = default;

DWORD CMemFile::GetPosition() const
{
    return (DWORD)m_position;
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    long long base =
        nFrom == current ? (long long)m_position : (nFrom == end ? (long long)m_data.size() : 0);
    long long target = base + lOff;
    if (target < 0 || target > (long long)LONG_MAX)
        AfxThrowFileException(CFileException::badSeek, EINVAL);
    m_position = (size_t)target;
    return (LONG)target;
}

void CMemFile::SetLength(DWORD dwNewLen)
{
    m_data.resize(dwNewLen);
    m_position = std::min(m_position, m_data.size());
}

DWORD CMemFile::GetLength() const
{
    return (DWORD)m_data.size();
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0 || m_position >= m_data.size())
        return 0;
    size_t n = std::min<size_t>(nCount, m_data.size() - m_position);
    std::memcpy(lpBuf, m_data.data() + m_position, n);
    m_position += n;
    return (UINT)n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (m_position + nCount > 0xFFFFFFFFu)
        AfxThrowFileException(CFileException::diskFull, ENOSPC);
    if (m_position + nCount > m_data.size())
        m_data.resize(m_position + nCount);
    std::memcpy(m_data.data() + m_position, lpBuf, nCount);
    m_position += nCount;
}

void CMemFile::Flush()
{
}

void CMemFile::Close()
{
    m_data.clear();
    m_position = 0;
}

void CMemFile::Abort()
{
    Close();
}
