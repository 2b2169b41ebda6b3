// The framework's own texts and the path helpers of the document/view sources.
#include <mfc.h>

#include "docview_internal.h"

#include <cstdlib>
#include <cstring>

namespace
{
struct FrameworkText
{
    UINT id;
    const char* text;
};

// The framework's English texts, for a program whose string table does not give its own.
const FrameworkText kFrameworkTexts[] = {
    {AFX_IDS_APP_TITLE, ""},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_SAVEFILECOPY, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_NOT_FOUND, "File not found."},
};
} // namespace

namespace mfc
{

CString FrameworkString(UINT nID)
{
    CString text;
    if (text.LoadString(nID))
        return text;
    for (const FrameworkText& row : kFrameworkTexts)
    {
        if (row.id == nID)
            return CString(row.text);
    }
    return CString();
}

CString FormatFrameworkString(UINT nID, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    CString format = FrameworkString(nID);
    CString result;
    for (int i = 0; i < format.GetLength(); i++)
    {
        char ch = format[i];
        if (ch == '%' && i + 1 < format.GetLength() && (format[i + 1] == '1' || format[i + 1] == '2'))
        {
            LPCTSTR insert = format[i + 1] == '1' ? lpsz1 : lpsz2;
            if (insert != NULL)
                result += insert;
            i++;
            continue;
        }
        result += ch;
    }
    return result;
}

CString PathFileName(LPCTSTR lpszPath)
{
    if (lpszPath == NULL)
        return CString();
    const char* name = lpszPath;
    for (const char* p = lpszPath; *p != 0; p++)
    {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return CString(name);
}

CString FullPath(LPCTSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == 0)
        return CString();
    char buffer[_MAX_PATH * 4];
    DWORD n = GetFullPathNameA(lpszPath, sizeof(buffer), buffer, NULL);
    if (n == 0 || n >= sizeof(buffer))
        return CString(lpszPath);
    return CString(buffer);
}

} // namespace mfc
