// CDocument: the data a template's frame and views show, its file and its views.
#include <mfc.h>

#include "docview_internal.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CCreateContext::CCreateContext()
    : m_pNewViewClass(NULL), m_pCurrentDoc(NULL), m_pNewDocTemplate(NULL), m_pLastView(NULL),
      m_pCurrentFrame(NULL)
{
}

CDocument::CDocument()
    : m_pDocTemplate(NULL), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE)
{
}

CDocument::~CDocument()
{
    // Views that outlive their document must not reach back into it.
    for (int i = 0; i < m_viewList.GetSize(); i++)
        ((CView*)m_viewList[i])->m_pDocument = NULL;
    m_viewList.RemoveAll();
    if (m_pDocTemplate != NULL)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle != NULL ? lpszTitle : "";
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // Each frame that shows this document rewrites its caption.
    for (int i = 0; i < m_viewList.GetSize(); i++)
    {
        CView* pView = (CView*)m_viewList[i];
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL && pFrame->m_hWnd != NULL)
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = mfc::FullPath(lpszPathName);
    SetTitle(mfc::PathFileName(m_strPathName));
    if (bAddToMRU && AfxGetApp() != NULL)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const
{
    // Positions are 1-based indices into the view list.
    return m_viewList.GetSize() > 0 ? (POSITION)(INT_PTR)1 : NULL;
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    INT_PTR index = (INT_PTR)rPosition - 1;
    ASSERT(index >= 0 && index < m_viewList.GetSize());
    CView* pView = (CView*)m_viewList[(int)index];
    rPosition = index + 1 < m_viewList.GetSize() ? (POSITION)(index + 2) : NULL;
    return pView;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (int i = 0; i < m_viewList.GetSize(); i++)
    {
        CView* pView = (CView*)m_viewList[i];
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::AddView(CView* pView)
{
    ASSERT(pView != NULL && pView->m_pDocument == NULL);
    m_viewList.Add(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    ASSERT(pView != NULL && pView->m_pDocument == this);
    for (int i = 0; i < m_viewList.GetSize(); i++)
    {
        if (m_viewList[i] == pView)
        {
            m_viewList.RemoveAt(i);
            break;
        }
    }
    pView->m_pDocument = NULL;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // A document nobody shows any more goes with its last view.
    if (m_bAutoDelete && m_viewList.GetSize() == 0)
    {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::DeleteContents()
{
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe))
    {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(); // dirty while half loaded
    TRY
    {
        CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(loadArchive);
        loadArchive.Close();
        file.Close();
    }
    CATCH_ALL(e)
    {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    END_CATCH_ALL
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // Everything goes into a temporary file beside the target first; only a complete file is
    // renamed over the old one.
    mfc::SafeSaveFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite, &fe))
    {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    TRY
    {
        CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(saveArchive);
        saveArchive.Close();
        file.Commit();
    }
    CATCH_ALL(e)
    {
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    END_CATCH_ALL
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                        UINT nIDPDefault)
{
    UNUSED(bSaving);
    CString prompt;
    char detail[512];
    if (e != NULL && (e->IsKindOf(RUNTIME_CLASS(CFileException)) ||
                      e->IsKindOf(RUNTIME_CLASS(CArchiveException))) &&
        e->GetErrorMessage(detail, sizeof(detail)))
    {
        prompt = detail;
        if (lpszPathName != NULL && prompt.Find(lpszPathName) < 0)
            prompt = CString(lpszPathName) + "\n" + prompt;
    }
    else
    {
        prompt = mfc::FrameworkString(nIDPDefault);
    }
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which leave the list; the document must not
    // delete itself half way through.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (m_viewList.GetSize() > 0)
    {
        CView* pView = (CView*)m_viewList[0];
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL && pFrame->m_hWnd != NULL)
        {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
        else if (pView->m_hWnd != NULL)
        {
            pView->DestroyWindow();
        }
        // A view whose window is gone but which is still listed leaves the list here.
        if (m_viewList.GetSize() > 0 && m_viewList[0] == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame showing the document asks about unsaved changes.
    for (int i = 0; i < m_viewList.GetSize(); i++)
    {
        CFrameWnd* pFrame = ((CView*)m_viewList[i])->GetParentFrame();
        if (pFrame != NULL && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*)
{
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name;
    if (!m_strPathName.IsEmpty())
        name = mfc::PathFileName(m_strPathName);
    else
        name = m_strTitle;
    if (name.IsEmpty())
        name = mfc::FrameworkString(AFX_IDS_UNTITLED);
    CString prompt = mfc::FormatFrameworkString(AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE))
    {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        // A box that gave no known answer keeps the document open.
        return FALSE;
    }
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName != NULL ? lpszPathName : "";
    if (newName.IsEmpty())
    {
        CWinApp* pApp = AfxGetApp();
        if (pApp == NULL)
            AfxAssertFailedLine(__FILE__, __LINE__, "no application object to ask for a file");
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty())
        {
            // A new document is offered under its title with the template's extension.
            newName = m_strTitle;
            for (const char* bad = "#%;/\\"; *bad != 0; bad++)
            {
                int cut = newName.Find(*bad);
                if (cut >= 0)
                    newName = newName.Left(cut);
            }
            CString ext;
            if (m_pDocTemplate != NULL &&
                m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() &&
                newName.Find('.') < 0)
                newName += ext;
        }
        if (!pApp->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    CFileStatus status;
    if (m_strPathName.IsEmpty() ||
        (CFile::GetStatus(m_strPathName, status) && (status.m_attribute & CFile::readOnly)))
        return DoSave(NULL);
    return DoSave(m_strPathName);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(NULL);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Then the template that made the document.
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
