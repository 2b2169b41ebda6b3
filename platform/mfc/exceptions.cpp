#include <mfc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace
{
BOOL CopyMessage(const char* text, LPTSTR buffer, UINT size)
{
    if (buffer == NULL || size == 0)
        return FALSE;
    std::snprintf(buffer, size, "%s", text);
    return TRUE;
}
} // namespace

CException::CException() : CException(TRUE)
{
}

CException::CException(BOOL bAutoDelete)
    : m_bAutoDelete(bAutoDelete), m_nHandlerDepth(0), m_bDeletePending(FALSE)
{
}

CException::~CException() = default;

void CException::Delete()
{
    if (!m_bAutoDelete)
        return;
    if (m_nHandlerDepth > 0)
    {
        m_bDeletePending = TRUE;
        return;
    }
    delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char text[512];
    if (GetErrorMessage(text, sizeof(text)))
        return AfxMessageBox(text, nType);
    if (nMessageID != 0)
        return AfxMessageBox(nMessageID, nType);
    return AfxMessageBox("An unknown error has occurred.", nType);
}

AfxCatchGuard::AfxCatchGuard(CException* e)
    : m_pException(e), m_nUncaught(std::uncaught_exceptions())
{
    if (m_pException != nullptr)
        ++m_pException->m_nHandlerDepth;
}

AfxCatchGuard::~AfxCatchGuard()
{
    if (m_pException == nullptr)
        return;
    --m_pException->m_nHandlerDepth;
    if (m_pException->m_nHandlerDepth > 0 || !m_pException->m_bAutoDelete)
        return;
    bool leavingByThrow = std::uncaught_exceptions() > m_nUncaught;
    // A handler that throws hands the exception on (THROW_LAST), unless it was deleted.
    if (!leavingByThrow || m_pException->m_bDeletePending)
        delete m_pException;
}

CMemoryException::CMemoryException() = default;
CNotSupportedException::CNotSupportedException() = default;
CResourceException::CResourceException() = default;

CFileException::CFileException(int cause, LONG lOsError) : m_cause(cause), m_lOsError(lOsError)
{
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    static const char* const kCauses[] = {
        "no error",
        "an unspecified error occurred",
        "the file could not be found",
        "all or part of the path is invalid",
        "too many files are open",
        "access to the file was denied",
        "the file handle is invalid",
        "the current working folder cannot be removed",
        "there are no more directory entries",
        "an error occurred while setting the file pointer",
        "a hardware error occurred",
        "a sharing violation occurred",
        "a locking violation occurred",
        "the disk is full",
        "the end of the file was reached",
    };
    const char* cause = (m_cause >= 0 && m_cause <= endOfFile) ? kCauses[m_cause] : kCauses[1];
    char text[600];
    if (m_strFileName.IsEmpty())
        std::snprintf(text, sizeof(text), "File error: %s.", cause);
    else
        std::snprintf(text, sizeof(text), "%s: %s.", (LPCTSTR)m_strFileName, cause);
    return CopyMessage(text, lpszError, nMaxError);
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EINVAL:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

CArchiveException::CArchiveException(int cause) : m_cause(cause)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    static const char* const kCauses[] = {
        "no error",
        "an unexpected error occurred",
        "the archive is open for reading only",
        "the end of the file was reached",
        "the archive is open for writing only",
        "the file holds a reference that is not valid",
        "the file holds an object of an unexpected class",
        "the file holds an object of an unexpected version",
    };
    const char* cause = (m_cause >= 0 && m_cause <= badSchema) ? kCauses[m_cause] : kCauses[1];
    char text[600];
    if (m_strFileName.IsEmpty())
        std::snprintf(text, sizeof(text), "Archive error: %s.", cause);
    else
        std::snprintf(text, sizeof(text), "%s: %s.", (LPCTSTR)m_strFileName, cause);
    return CopyMessage(text, lpszError, nMaxError);
}

void AFXAPI AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}

void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    CArchiveException* e = new CArchiveException(cause);
    e->m_strFileName = lpszArchiveName;
    throw e;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    CFileException* e = new CFileException(cause, lOsError);
    e->m_strFileName = lpszFileName;
    throw e;
}
