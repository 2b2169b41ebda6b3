// CFile over POSIX files, CFileStatus, a minimal CTime. Paths may use '\' and are resolved the
// way the layer's file functions resolve them (an exact name first, else the one entry of the
// folder that matches without case). Sharing modes are accepted and not enforced.
#pragma once

#include "mfc_core.h"
#include "mfc_exceptions.h"
#include "mfc_string.h"

#include <ctime>
#include <vector>

class CTime
{
public:
    CTime() : m_time(0) {}
    CTime(time_t time) : m_time(time) {}
    static CTime PASCAL GetCurrentTime();

    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    BOOL operator==(CTime time) const { return m_time == time.m_time; }
    BOOL operator!=(CTime time) const { return m_time != time.m_time; }
    BOOL operator<(CTime time) const { return m_time < time.m_time; }
    BOOL operator>(CTime time) const { return m_time > time.m_time; }
    BOOL operator<=(CTime time) const { return m_time <= time.m_time; }
    BOOL operator>=(CTime time) const { return m_time >= time.m_time; }

private:
    time_t m_time;
};

struct CFileStatus
{
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    LONG m_size;      // saturates at 0x7FFFFFFF
    BYTE m_attribute; // CFile::Attribute bits
    BYTE m_padding;
    TCHAR m_szFullName[_MAX_PATH];
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = (int)0x8000
    };

    enum Attribute
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };

    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    enum
    {
        hFileNull = -1
    };

    CFile();
    explicit CFile(int hFile); // takes ownership of the descriptor
    // Throws CFileException when the file cannot be opened.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override; // closes without throwing

    // FALSE (and *pError filled when given) when the file cannot be opened.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);

    virtual DWORD GetPosition() const;
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return (DWORD)Seek(0, end); }
    virtual void SetLength(DWORD dwNewLen);
    virtual DWORD GetLength() const;

    // Bytes read; fewer than asked at the end of the file. Errors throw CFileException.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes everything or throws CFileException (diskFull, accessDenied, ...).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    // Closes; a failure to close throws after the file is closed.
    virtual void Close();
    // Closes, ignoring errors.
    virtual void Abort();

    BOOL GetStatus(CFileStatus& rStatus) const;
    // FALSE when the path does not exist.
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName); // throws
    static void PASCAL Remove(LPCTSTR lpszFileName);                     // throws

    CString GetFileName() const;
    CString GetFilePath() const { return m_strFileName; }

    operator int() const { return m_hFile; }

    int m_hFile; // the descriptor, hFileNull when closed
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

protected:
    // Throws CFileException invalidFile when the file is not open.
    void CheckOpen() const;
};

// A file in memory. It grows as it is written; closing it empties it.
class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Starts with a copy of the bytes, positioned at the start.
    CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    void SetLength(DWORD dwNewLen) override;
    DWORD GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // The layer's own: the file's bytes.
    const BYTE* GetBytes() const { return m_data.data(); }

private:
    std::vector<BYTE> m_data;
    size_t m_position;
};

namespace mfc
{

// The layer's own: a save that never destroys the previous file, through the kernel's
// OpenReplacement and CommitReplacement. Open makes the temporary file beside the file the
// target names (a link is followed and stays a link) and refuses a read-only target; Commit (or
// Close) flushes it to disk and renames it over that file. A file destroyed (or aborted) without
// Commit, or whose Commit failed, removes its temporary file and leaves the target as it was.
class SafeSaveFile : public CFile
{
public:
    SafeSaveFile();
    ~SafeSaveFile() override;

    // nOpenFlags is accepted for symmetry with CFile::Open; the file is always opened for
    // reading and writing, empty.
    BOOL Open(LPCTSTR lpszTargetName, UINT nOpenFlags = modeCreate | modeReadWrite,
              CFileException* pError = NULL) override;
    // Throws CFileException when flushing or renaming fails (the target then stays as it was).
    void Commit();
    void Close() override; // Commit
    void Abort() override;

    const CString& GetTargetPath() const { return m_strTarget; }

private:
    CString m_strTarget;
    CString m_strTemp;
};

// The path with '\' turned into '/' and each missing name matched without case where one entry
// matches (what CFile does to every path it takes).
CString ResolveFilePath(LPCTSTR lpszPath);

} // namespace mfc
