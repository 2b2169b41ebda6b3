// CRecentFileList: the most recent files, kept in the profile and shown in the File menu.
#include <mfc.h>

#include "docview_internal.h"

#include <cstdio>

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                 int nSize, int nMaxDispLen)
    : m_nSize(nSize), m_arrNames(NULL), m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat), m_nStart(nStart), m_nMaxDisplayLength(nMaxDispLen)
{
    ASSERT(nSize >= 0 && nSize <= 16);
    m_arrNames = new CString[nSize > 0 ? nSize : 1];
}

CRecentFileList::~CRecentFileList()
{
    delete[] m_arrNames;
}

CString& CRecentFileList::operator[](int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_arrNames[nIndex];
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (lpszPathName == NULL || *lpszPathName == 0 || m_nSize == 0)
        return;
    CString path = mfc::FullPath(lpszPathName);
    // An entry already listed moves to the front; otherwise the last one falls off.
    int iMRU;
    for (iMRU = 0; iMRU < m_nSize - 1; iMRU++)
    {
        if (m_arrNames[iMRU] == path)
            break;
    }
    for (; iMRU > 0; iMRU--)
        m_arrNames[iMRU] = m_arrNames[iMRU - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    for (int iMRU = nIndex; iMRU < m_nSize - 1; iMRU++)
        m_arrNames[iMRU] = m_arrNames[iMRU + 1];
    m_arrNames[m_nSize - 1].Empty();
}

namespace
{
CString EntryName(const CString& format, int n)
{
    CString entry;
    entry.Format(format, n);
    return entry;
}
} // namespace

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    ASSERT(pApp != NULL);
    for (int iMRU = 0; iMRU < m_nSize; iMRU++)
        m_arrNames[iMRU] =
            pApp->GetProfileString(m_strSectionName, EntryName(m_strEntryFormat, iMRU + 1), "");
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    ASSERT(pApp != NULL);
    for (int iMRU = 0; iMRU < m_nSize; iMRU++)
    {
        CString entry = EntryName(m_strEntryFormat, iMRU + 1);
        if (!m_arrNames[iMRU].IsEmpty())
        {
            pApp->WriteProfileString(m_strSectionName, entry, m_arrNames[iMRU]);
        }
        else
        {
            // The first empty entry ends the list: the keys after it go too.
            for (int iRest = iMRU; iRest < m_nSize; iRest++)
                pApp->WriteProfileString(m_strSectionName, EntryName(m_strEntryFormat, iRest + 1),
                                         NULL);
            break;
        }
    }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir,
                                     int nCurDir, BOOL bAtLeastName) const
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    const CString& path = m_arrNames[nIndex];
    if (path.IsEmpty())
        return FALSE;
    // A file of the current folder shows by its name alone.
    if (lpszCurDir != NULL && nCurDir > 0 && path.GetLength() > nCurDir &&
        path.Left(nCurDir) == CString(lpszCurDir, nCurDir) &&
        CString(path.Mid(nCurDir)).Find('/') < 0)
    {
        strName = path.Mid(nCurDir);
        return TRUE;
    }
    if (m_nMaxDisplayLength <= 0 || path.GetLength() <= m_nMaxDisplayLength)
    {
        strName = path;
        return TRUE;
    }
    // Too long: the first folder, "...", and as many of the last parts as fit.
    CString name = mfc::PathFileName(path);
    int firstSep = path.Find('/', 1);
    CString head = firstSep > 0 ? path.Left(firstSep + 1) : CString();
    CString tail = name;
    CString rest = path.Left(path.GetLength() - name.GetLength());
    while (rest.GetLength() > 1)
    {
        rest = rest.Left(rest.GetLength() - 1); // drop the separator
        int cut = rest.ReverseFind('/');
        CString part = rest.Mid(cut + 1);
        if (head.GetLength() + 3 + part.GetLength() + 1 + tail.GetLength() > m_nMaxDisplayLength)
            break;
        tail = part + "/" + tail;
        rest = rest.Left(cut + 1);
    }
    if (head.GetLength() + 4 + tail.GetLength() <= m_nMaxDisplayLength)
        strName = head + ".../" + tail;
    else if (bAtLeastName)
        strName = name;
    else
        strName = name.Left(m_nMaxDisplayLength);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (m_strOriginal.IsEmpty() && pMenu != NULL)
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);

    if (m_nSize == 0 || m_arrNames[0].IsEmpty())
    {
        // No recent files: the placeholder item stays, greyed, with its own text.
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pMenu == NULL)
        return;

    for (int iMRU = 0; iMRU < m_nSize; iMRU++)
        pMenu->DeleteMenu(pCmdUI->m_nID + iMRU, MF_BYCOMMAND);

    char curDir[_MAX_PATH * 4];
    DWORD nCurDir = GetCurrentDirectoryA(sizeof(curDir) - 1, curDir);
    if (nCurDir == 0 || nCurDir >= sizeof(curDir) - 1)
        nCurDir = 0;
    else if (curDir[nCurDir - 1] != '/')
        curDir[nCurDir++] = '/';
    curDir[nCurDir] = 0;

    CString strName;
    for (int iMRU = 0; iMRU < m_nSize; iMRU++)
    {
        if (!GetDisplayName(strName, iMRU, curDir, (int)nCurDir))
            break;
        // '&' in a name must show, not underline.
        strName.Replace("&", "&&");
        char number[16];
        std::snprintf(number, sizeof(number), "&%d ", (int)((iMRU + 1 + m_nStart) % 10));
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++,
                          CString(number) + strName);
    }
    // The caller's loop goes on after the last item put in.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE; // the new items are enabled
}
