// The framework's exceptions, thrown as C++ exceptions of pointer type (`throw new
// CFileException(...)`). TRY/CATCH/END_CATCH delete the caught exception when the handler
// ends, unless it is thrown on; e->Delete() inside such a handler is also safe. A plain
// `catch (CException* e)` must call e->Delete().
#pragma once

#include "mfc_core.h"
#include "mfc_string.h"

#include <exception>

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    ~CException() override;

    // Deletes the exception (deferred to the end of a TRY/CATCH handler that holds it).
    void Delete();
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL);
    virtual int ReportError(UINT nType = MB_ICONEXCLAMATION, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
    int m_nHandlerDepth; // TRY/CATCH handlers holding this exception
    BOOL m_bDeletePending;
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
};

class CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
};

class CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;

    // The cause for a POSIX errno value.
    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);

    int m_cause;
    LONG m_lOsError; // the errno value, -1 when none
    CString m_strFileName;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        generic,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    explicit CArchiveException(int cause = CArchiveException::none);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = NULL);
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1,
                                               LPCTSTR lpszFileName = NULL);

// Holds a caught exception for the length of a TRY/CATCH handler and deletes it at the end,
// unless the handler ends by throwing (THROW_LAST or THROW(e) hand it on).
class AfxCatchGuard
{
public:
    explicit AfxCatchGuard(CException* e);
    ~AfxCatchGuard();
    AfxCatchGuard(const AfxCatchGuard&) = delete;
    AfxCatchGuard& operator=(const AfxCatchGuard&) = delete;

private:
    CException* m_pException;
    int m_nUncaught;
};

#define TRY try
#define CATCH(class_name, e)                                                                       \
    catch (class_name * e)                                                                         \
    {                                                                                              \
        AfxCatchGuard afxCatchGuard_(e);                                                           \
        (void)afxCatchGuard_;
#define AND_CATCH(class_name, e)                                                                   \
    }                                                                                              \
    catch (class_name * e)                                                                         \
    {                                                                                              \
        AfxCatchGuard afxCatchGuard_(e);                                                           \
        (void)afxCatchGuard_;
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST() throw
