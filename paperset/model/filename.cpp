#include "filename.h"

IMPLEMENT_SERIAL(CFilename, CObject, VERSIONABLE_SCHEMA | 1001)

CString g_programDir;

namespace
{

CString ExpandPath(const char* text)
{
    if (!text || !*text)
        return CString();
    char buffer[_MAX_PATH + 1] = "";
    DWORD length = GetFullPathNameA(text, sizeof(buffer), buffer, nullptr);
    if (length == 0 || length >= sizeof(buffer))
        return CString(text);
    return CString(buffer);
}

int LastSeparator(const CString& path)
{
    int slash = path.ReverseFind('/');
    int backslash = path.ReverseFind('\\');
    return slash > backslash ? slash : backslash;
}

} // namespace

CFilename::CFilename(const char* text) : m_path(ExpandPath(text)) {}

CFilename::~CFilename() = default;

void CFilename::Set(const char* text)
{
    m_path = ExpandPath(text);
}

void CFilename::Assign(const CFilename& other)
{
    m_path = ExpandPath(other.m_path);
}

CString CFilename::GetFileTitle() const
{
    CString title = m_path.Mid(LastSeparator(m_path) + 1);
    if (title.GetLength() > _MAX_PATH)
        title = title.Left(_MAX_PATH);
    return title;
}

CString CFilename::GetTitle() const
{
    CString title = GetFileTitle();
    int dot = title.ReverseFind('.');
    return dot < 0 ? title : title.Left(dot);
}

CString CFilename::GetExtension() const
{
    CString title = GetFileTitle();
    int dot = title.ReverseFind('.');
    return dot < 0 ? CString() : title.Mid(dot + 1);
}

CString CFilename::GetFolder() const
{
    return m_path.Left(LastSeparator(m_path) + 1);
}

CString CFilename::GetRelativePath(const char* base) const
{
    CString folder(base);
    if (folder.IsEmpty())
        return m_path;
    int at = m_path.Find(folder);
    if (at < 0)
        return m_path;
    TCHAR last = folder[folder.GetLength() - 1];
    CString result = m_path.Left(at);
    result += (last == '\\' || last == '/') ? ".\\" : ".";
    result += m_path.Mid(at + folder.GetLength());
    return result;
}

BOOL CFilename::IsDirectory() const
{
    if (m_path.IsEmpty())
        return FALSE;
    DWORD attributes = GetFileAttributesA(m_path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(m_path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    FindClose(find);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CFilename::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_path;
    else
        ar >> m_path;
}

CReadFile::CReadFile(const char* path)
{
    Open(path, CFile::modeRead | CFile::shareDenyNone);
}

CWriteFile::CWriteFile(const char* path)
{
    Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone);
}

CArchive* MakeLoadArchive(CFile* file)
{
    return new CArchive(file, CArchive::load, 512);
}

CArchive* MakeSaveArchive(CFile* file)
{
    return new CArchive(file, CArchive::store, 512);
}

void ReleaseLoadArchive(CArchive* archive)
{
    delete archive;
}

void ReleaseSaveArchive(CArchive* archive)
{
    delete archive;
}

CString NativePath(const char* path)
{
    CString native(path);
    native.Replace('\\', '/');
    return native;
}
