// The view's print command: the job's dialog or the application's printer, the printer DC, and
// the page loop, each page prepared by OnPrepareDC and drawn by OnPrint between StartPage and
// EndPage, ending in EndDoc, or AbortDoc when a page fails.
#include <mfc.h>

#include <cstring>

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    ASSERT(pInfo != NULL && pInfo->m_pPD != NULL);
    CWinApp* app = AfxGetApp();
    ASSERT(app != NULL);
    CPrintDialog* dialog = pInfo->m_pPD;
    if (pInfo->m_bPreview || pInfo->m_bDirect)
    {
        // No dialog: the application's printer as it stands, unless there is none, when the
        // user is asked for one.
        if (!app->GetPrinterDeviceDefaults(&dialog->m_pd) && app->DoPrintDialog(dialog) != IDOK)
            return FALSE;
        if (dialog->m_pd.hDC == NULL && dialog->CreatePrinterDC() == NULL)
            return FALSE;
    }
    else
    {
        dialog->m_pd.Flags |= PD_RETURNDC;
        if (app->DoPrintDialog(dialog) != IDOK)
            return FALSE;
        // The dialog returns its DC; one it could not make is made here or the job fails.
        if (dialog->m_pd.hDC == NULL && dialog->CreatePrinterDC() == NULL)
            return FALSE;
    }
    pInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
    pInfo->m_strPageDesc = "Page %u\nPages %u-%u\n";
    return TRUE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A job whose page count the view left open prints one page, unless the view's own
    // OnPrepareDC goes on.
    if (pInfo != NULL)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*)
{
    // A view that needs fonts or page counts for the job makes them here.
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*)
{
    // A view frees here what OnBeginPrinting made.
}

namespace
{
// The document's name for the print queue: its title, else the frame's caption; at most 31
// characters, as the spooler keeps.
CString JobName(CView* view)
{
    CString title;
    if (CDocument* doc = view->GetDocument())
        title = doc->GetTitle();
    else if (CFrameWnd* frame = view->GetParentFrame())
        frame->GetWindowText(title);
    if (title.GetLength() > 31)
        title = title.Left(31);
    return title;
}
} // namespace

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    ASSERT(info.m_pPD->m_pd.hDC != NULL); // OnPreparePrinting must call DoPreparePrinting

    CString name = JobName(this);
    DOCINFOA docInfo;
    std::memset(&docInfo, 0, sizeof(docInfo));
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = name;

    // The DC stays the dialog's: the CDC only borrows it for the job.
    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &info);

    // A document without pages makes no job.
    if (info.GetMaxPage() < info.GetMinPage())
    {
        OnEndPrinting(&dc, &info);
        dc.Detach();
        return;
    }
    ::SetLastError(0);
    if (dc.StartDoc(&docInfo) <= 0)
    {
        // Cancelling the output file's name is the user's choice, not a failure to report.
        DWORD error = ::GetLastError();
        OnEndPrinting(&dc, &info);
        dc.Detach();
        if (error != ERROR_CANCELLED)
            AfxMessageBox("Failed to start the print job.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    // The range within the document's pages, printed in the order it names.
    UINT first = info.GetFromPage();
    UINT last = info.GetToPage();
    UINT minPage = info.GetMinPage();
    UINT maxPage = info.GetMaxPage();
    if (first < minPage)
        first = minPage;
    if (first > maxPage)
        first = maxPage;
    if (last < minPage)
        last = minPage;
    if (last > maxPage)
        last = maxPage;
    int step = last >= first ? 1 : -1;

    BOOL failed = FALSE;
    for (info.m_nCurPage = first;; info.m_nCurPage += step)
    {
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        if (dc.StartPage() <= 0)
        {
            failed = TRUE;
            break;
        }
        OnPrint(&dc, &info);
        if (dc.EndPage() <= 0)
        {
            failed = TRUE;
            break;
        }
        if (info.m_nCurPage == last)
            break;
    }
    if (failed)
        dc.AbortDoc();
    else if (dc.EndDoc() <= 0)
        failed = TRUE;
    OnEndPrinting(&dc, &info);
    dc.Detach();
    if (failed)
        AfxMessageBox("The document could not be printed.", MB_OK | MB_ICONEXCLAMATION);
}
