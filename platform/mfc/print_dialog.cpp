// CPrintDialog over PrintDlgA, CPrintInfo, and the DEVNAMES / DEVMODE readers the printer DCs are
// made from.
#include <mfc.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace mfc_detail
{

namespace
{
// The three strings of a DEVNAMES block, each bounded by the block's size.
bool ReadDevNames(HGLOBAL hDevNames, std::string* driver, std::string* device, std::string* port)
{
    if (hDevNames == NULL)
        return false;
    SIZE_T size = GlobalSize(hDevNames);
    const char* p = static_cast<const char*>(GlobalLock(hDevNames));
    if (p == NULL)
        return false;
    bool ok = size >= sizeof(DEVNAMES);
    if (ok)
    {
        DEVNAMES names;
        std::memcpy(&names, p, sizeof(names));
        std::string* out[3] = {driver, device, port};
        WORD offsets[3] = {names.wDriverOffset, names.wDeviceOffset, names.wOutputOffset};
        for (int i = 0; i < 3 && ok; ++i)
        {
            // An offset inside the record or past the block, or a string without its end,
            // is a damaged block.
            if (offsets[i] < sizeof(DEVNAMES) || offsets[i] >= size)
                ok = false;
            else if (out[i] != NULL)
            {
                size_t room = size - offsets[i];
                size_t n = strnlen(p + offsets[i], room);
                if (n == room)
                    ok = false;
                else
                    out[i]->assign(p + offsets[i], n);
            }
        }
    }
    GlobalUnlock(hDevNames);
    return ok;
}

// A DEVMODE block as a whole record: a short block is completed with zeros, a block shorter
// than the fields every printer reads is refused.
bool ReadDevMode(HGLOBAL hDevMode, DEVMODEA* out)
{
    std::memset(out, 0, sizeof(*out));
    if (hDevMode == NULL)
        return false;
    SIZE_T size = GlobalSize(hDevMode);
    const void* p = GlobalLock(hDevMode);
    if (p == NULL)
        return false;
    bool ok = size >= offsetof(DEVMODEA, dmFormName);
    if (ok)
    {
        std::memcpy(out, p, std::min<SIZE_T>(size, sizeof(DEVMODEA)));
        out->dmDeviceName[CCHDEVICENAME - 1] = 0;
        out->dmSize = sizeof(DEVMODEA);
        out->dmDriverExtra = 0;
    }
    GlobalUnlock(hDevMode);
    return ok;
}
} // namespace

HDC CreateDCFromHandles(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    std::string driver, device, port;
    if (!ReadDevNames(hDevNames, &driver, &device, &port))
        return NULL;
    DEVMODEA devMode;
    bool haveDevMode = ReadDevMode(hDevMode, &devMode);
    w32::InstallPrinting();
    return ::CreateDCA(driver.c_str(), device.c_str(), port.c_str(),
                       haveDevMode ? &devMode : NULL);
}

CString DevNamesString(HGLOBAL hDevNames, int which)
{
    std::string strings[3];
    if (which < 0 || which > 2 ||
        !ReadDevNames(hDevNames, &strings[0], &strings[1], &strings[2]))
        return CString();
    return CString(strings[which].c_str());
}

} // namespace mfc_detail

// ---------------------------------------------------------------------------------------------
// CPrintDialog

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    std::memset(&m_pd, 0, sizeof(m_pd));
    m_pd.lStructSize = sizeof(m_pd);
    // The print dialog hands back its printer's DC; the set-up dialog only chooses.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
    m_pd.hInstance = AfxGetInstanceHandle();
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC != NULL)
        ::DeleteDC(m_pd.hDC);
}

HWND CPrintDialog::OwnerWindow() const
{
    if (m_pParentWnd != NULL)
        return m_pParentWnd->GetSafeHwnd();
    CWnd* main = AfxGetMainWnd();
    return main != NULL ? main->GetSafeHwnd() : ::GetActiveWindow();
}

int CPrintDialog::DoModal()
{
    m_pd.hwndOwner = OwnerWindow();
    HDC before = m_pd.hDC;
    if (!::PrintDlgA(&m_pd))
        return IDCANCEL;
    // The dialog hands back a new DC (or none): the one it replaced was ours.
    if (before != NULL && before != m_pd.hDC)
        ::DeleteDC(before);
    return IDOK;
}

BOOL CPrintDialog::GetDefaults()
{
    HDC before = m_pd.hDC;
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.Flags &= ~(DWORD)(PD_RETURNDC | PD_RETURNIC);
    m_pd.hDC = NULL;
    BOOL ok = ::PrintDlgA(&m_pd);
    m_pd.Flags = flags;
    m_pd.hDC = before;
    return ok;
}

int CPrintDialog::GetCopies() const
{
    if ((m_pd.Flags & PD_USEDEVMODECOPIES) && m_pd.hDevMode != NULL)
    {
        SIZE_T size = GlobalSize(m_pd.hDevMode);
        const DEVMODEA* p = static_cast<const DEVMODEA*>(GlobalLock(m_pd.hDevMode));
        int copies = 0;
        if (p != NULL && size >= offsetof(DEVMODEA, dmDefaultSource))
            copies = p->dmCopies;
        if (p != NULL)
            GlobalUnlock(m_pd.hDevMode);
        if (copies > 0)
            return copies;
    }
    return m_pd.nCopies;
}

BOOL CPrintDialog::PrintCollate() const
{
    return (m_pd.Flags & PD_COLLATE) != 0;
}
BOOL CPrintDialog::PrintSelection() const
{
    return (m_pd.Flags & PD_SELECTION) != 0;
}
BOOL CPrintDialog::PrintAll() const
{
    return !PrintRange() && !PrintSelection();
}
BOOL CPrintDialog::PrintRange() const
{
    return (m_pd.Flags & PD_PAGENUMS) != 0;
}
int CPrintDialog::GetFromPage() const
{
    return PrintRange() ? m_pd.nFromPage : -1;
}
int CPrintDialog::GetToPage() const
{
    return PrintRange() ? m_pd.nToPage : -1;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    if (m_pd.hDevMode == NULL || GlobalSize(m_pd.hDevMode) < sizeof(DEVMODEA))
        return NULL;
    return static_cast<LPDEVMODE>(GlobalLock(m_pd.hDevMode));
}

CString CPrintDialog::GetDriverName() const
{
    return mfc_detail::DevNamesString(m_pd.hDevNames, 0);
}
CString CPrintDialog::GetDeviceName() const
{
    return mfc_detail::DevNamesString(m_pd.hDevNames, 1);
}
CString CPrintDialog::GetPortName() const
{
    return mfc_detail::DevNamesString(m_pd.hDevNames, 2);
}

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

HDC CPrintDialog::CreatePrinterDC()
{
    HDC dc = mfc_detail::CreateDCFromHandles(m_pd.hDevNames, m_pd.hDevMode);
    if (dc == NULL)
        return NULL;
    if (m_pd.hDC != NULL)
        ::DeleteDC(m_pd.hDC);
    m_pd.hDC = dc;
    return dc;
}

// ---------------------------------------------------------------------------------------------
// CPrintInfo

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)),
      m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1),
      m_nNumPreviewPages(0), m_lpUserData(NULL), m_rectDraw(0, 0, 0, 0)
{
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 1;
}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    m_pPD->m_pd.nMinPage = (WORD)std::min<UINT>(nMinPage, 0xFFFF);
}
void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_pPD->m_pd.nMaxPage = (WORD)std::min<UINT>(nMaxPage, 0xFFFF);
    // The dialog offers the whole document as its range.
    if (nMaxPage != 0xFFFF)
        m_pPD->m_pd.nToPage = m_pPD->m_pd.nMaxPage;
}
UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}
UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}
UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}
UINT CPrintInfo::GetToPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
}
