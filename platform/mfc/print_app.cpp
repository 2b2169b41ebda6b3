// The application's printer: the default printer's records taken once and kept, the print
// dialogs working on them, and the printer DC made from them, so that a change the program
// makes in the DEVMODE (orientation, paper, TrueType option) reaches every later job.
#include <mfc.h>

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    if (bFreeOld)
    {
        if (m_hDevNames != NULL && m_hDevNames != hDevNames)
            GlobalFree(m_hDevNames);
        if (m_hDevMode != NULL && m_hDevMode != hDevMode)
            GlobalFree(m_hDevMode);
    }
    m_hDevNames = (HGLOBAL)hDevNames;
    m_hDevMode = (HGLOBAL)hDevMode;
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (!bForceDefaults && m_hDevNames != NULL)
        return;
    CPrintDialog defaults(FALSE);
    if (!defaults.GetDefaults())
        return;
    SelectPrinter(defaults.m_pd.hDevNames, defaults.m_pd.hDevMode, TRUE);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    ASSERT(pPrintDlg != NULL);
    UpdatePrinterSelection(m_hDevNames == NULL);
    if (m_hDevNames == NULL)
        return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    UpdatePrinterSelection(FALSE);
    HDC hDC = mfc_detail::CreateDCFromHandles(m_hDevNames, m_hDevMode);
    if (hDC == NULL)
        return FALSE;
    if (!dc.Attach(hDC))
    {
        ::DeleteDC(hDC);
        return FALSE;
    }
    return TRUE;
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    ASSERT(pPD != NULL);
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevNames = m_hDevNames;
    pPD->m_pd.hDevMode = m_hDevMode;
    int result = pPD->DoModal();
    // The dialog writes its choice into the records it was given, or frees them and makes
    // larger ones: either way they are the application's printer now. On Cancel they are
    // the ones it was given.
    SelectPrinter(pPD->m_pd.hDevNames, pPD->m_pd.hDevMode, FALSE);
    return result;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog setup(TRUE);
    DoPrintDialog(&setup);
}
