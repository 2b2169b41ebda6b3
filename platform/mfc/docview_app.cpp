// CWinApp's document side: templates, File New and Open, saving everything, the recent-file
// list and its commands.
#include <mfc.h>

#include "docview_internal.h"

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    ASSERT(pTemplate != NULL);
    m_templateList.Add(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetSize() > 0 ? (POSITION)(INT_PTR)1 : NULL;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const
{
    INT_PTR index = (INT_PTR)rPosition - 1;
    ASSERT(index >= 0 && index < m_templateList.GetSize());
    rPosition = index + 1 < m_templateList.GetSize() ? (POSITION)(index + 2) : NULL;
    return (CDocTemplate*)m_templateList[(int)index];
}

void CWinApp::DeleteDocTemplates()
{
    for (int i = 0; i < m_templateList.GetSize(); i++)
        delete (CDocTemplate*)m_templateList[i];
    m_templateList.RemoveAll();
    delete m_pRecentFileList;
    m_pRecentFileList = NULL;
}

void CWinApp::OnFileNew()
{
    // A program without a template has nothing to make: that is a programming error.
    if (m_templateList.GetSize() == 0)
        AfxAssertFailedLine(__FILE__, __LINE__, "File New without a document template");
    ((CDocTemplate*)m_templateList[0])->OpenDocumentFile(NULL);
}

void CWinApp::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                          NULL))
        return;
    OpenDocumentFile(newName);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (m_templateList.GetSize() == 0)
        AfxAssertFailedLine(__FILE__, __LINE__, "opening a file without a document template");
    CString path = mfc::FullPath(lpszFileName);
    // A file that is already open is brought forward rather than read again.
    for (int i = 0; i < m_templateList.GetSize(); i++)
    {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList[i];
        POSITION pos = pTemplate->GetFirstDocPosition();
        while (pos != NULL)
        {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName() == path)
            {
                POSITION viewPos = pDoc->GetFirstViewPosition();
                if (viewPos != NULL)
                {
                    CFrameWnd* pFrame = pDoc->GetNextView(viewPos)->GetParentFrame();
                    if (pFrame != NULL)
                        pFrame->ActivateFrame();
                }
                return pDoc;
            }
        }
    }
    return ((CDocTemplate*)m_templateList[0])->OpenDocumentFile(path);
}

BOOL CWinApp::SaveAllModified()
{
    for (int i = 0; i < m_templateList.GetSize(); i++)
    {
        if (!((CDocTemplate*)m_templateList[i])->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (int i = 0; i < m_templateList.GetSize(); i++)
        ((CDocTemplate*)m_templateList[i])->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // One filter row per template ("Name (*.ext)|*.ext|"), then all files.
    CString filter;
    CString defaultExt;
    for (int i = 0; i < m_templateList.GetSize(); i++)
    {
        CDocTemplate* pEach = (CDocTemplate*)m_templateList[i];
        if (pTemplate != NULL && pEach != pTemplate)
            continue;
        CString name, ext;
        if (pEach->GetDocString(name, CDocTemplate::filterName) &&
            pEach->GetDocString(ext, CDocTemplate::filterExt))
        {
            filter += name + "|*" + ext + "|";
            if (defaultExt.IsEmpty())
                defaultExt = ext.Left(1) == "." ? ext.Mid(1) : ext;
        }
    }
    filter += mfc::FrameworkString(AFX_IDS_ALLFILTER) + "|*.*||";

    CFileDialog dlg(bOpenFileDialog, defaultExt.IsEmpty() ? NULL : (LPCTSTR)defaultExt, fileName,
                    lFlags | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT), filter, m_pMainWnd);
    CString title = mfc::FrameworkString(nIDSTitle);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    ASSERT(nMaxMRU <= 16);
    delete m_pRecentFileList;
    m_pRecentFileList = NULL;
    if (nMaxMRU != 0)
    {
        m_pRecentFileList =
            new CRecentFileList(0, "Recent File List", "File%d", (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList != NULL)
        m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0)
        WriteProfileInt("Settings", "PreviewPages", (int)m_nNumPreviewPages);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList != NULL)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList == NULL)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList == NULL)
        return FALSE;
    int nIndex = (int)nID - ID_FILE_MRU_FILE1;
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() ||
        (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    // A file that cannot be opened any more leaves the list.
    CString path = (*m_pRecentFileList)[nIndex];
    if (OpenDocumentFile(path) == NULL)
    {
        for (int i = 0; i < m_pRecentFileList->GetSize(); i++)
        {
            if ((*m_pRecentFileList)[i] == path)
            {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

void CWinApp::OnAppExit()
{
    // The same as closing the main window: the documents are asked about first.
    if (m_pMainWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

void CWinApp::WinHelp(DWORD dwData, UINT nCmd)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL)
        pMainWnd->WinHelp(dwData, nCmd);
    else
        ::WinHelpA(NULL, m_pszHelpFilePath, nCmd, dwData);
}
