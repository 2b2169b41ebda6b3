// The print preview DC: questions to the printer DC, drawing to the screen through a mapping
// made of the printer DC's own and the sheet's scale on the screen.
#include <mfc.h>

#include <cstdint>
#include <limits>

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

namespace
{
// v * num / den, rounded to nearest.
int ScaleBy(int v, int num, int den)
{
    long long p = (long long)v * num;
    long long q = den != 0 ? den : 1;
    long long r = (p >= 0) == (q > 0) ? (p + q / 2) / q : (p - q / 2) / q;
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int)r;
}
} // namespace

CPreviewDC::CPreviewDC() : m_sizeScreen(1, 1), m_sizePrinter(1, 1), m_ptOrigin(0, 0)
{
}

CPreviewDC::~CPreviewDC()
{
    // Neither DC is ours: the printer DC is the job's, the screen DC the painter's.
    m_hDC = NULL;
    m_hAttribDC = NULL;
}

void CPreviewDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
    MirrorMapping();
}
void CPreviewDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
    MirrorMapping();
}
void CPreviewDC::ReleaseAttribDC()
{
    m_hAttribDC = NULL;
}
void CPreviewDC::ReleaseOutputDC()
{
    m_hDC = NULL;
}

void CPreviewDC::SetPageRect(const CRect& rectSheet)
{
    ASSERT(m_hAttribDC != NULL);
    int physWidth = ::GetDeviceCaps(m_hAttribDC, PHYSICALWIDTH);
    int physHeight = ::GetDeviceCaps(m_hAttribDC, PHYSICALHEIGHT);
    if (physWidth <= 0 || physHeight <= 0)
    {
        physWidth = ::GetDeviceCaps(m_hAttribDC, HORZRES);
        physHeight = ::GetDeviceCaps(m_hAttribDC, VERTRES);
    }
    m_sizePrinter = CSize(physWidth > 0 ? physWidth : 1, physHeight > 0 ? physHeight : 1);
    m_sizeScreen = CSize(rectSheet.Width() > 0 ? rectSheet.Width() : 1,
                         rectSheet.Height() > 0 ? rectSheet.Height() : 1);
    int offsetX = ::GetDeviceCaps(m_hAttribDC, PHYSICALOFFSETX);
    int offsetY = ::GetDeviceCaps(m_hAttribDC, PHYSICALOFFSETY);
    m_ptOrigin = CPoint(rectSheet.left + ScaleBy(offsetX, m_sizeScreen.cx, m_sizePrinter.cx),
                        rectSheet.top + ScaleBy(offsetY, m_sizeScreen.cy, m_sizePrinter.cy));
    MirrorMapping();
}

namespace
{
// Brings a ratio num / den into int range, keeping its value as nearly as it can.
void FitRatio(long long& num, long long& den)
{
    const long long limit = std::numeric_limits<int>::max() / 2;
    while (num > limit || num < -limit || den > limit || den < -limit)
    {
        num /= 2;
        den /= 2;
    }
    if (den == 0)
        den = 1;
    if (num == 0)
        num = 1;
}
} // namespace

void CPreviewDC::MirrorMapping()
{
    if (m_hDC == NULL || m_hAttribDC == NULL)
        return;
    // Printer device d = (l - wo) * ve / we + vo; screen s = d * S / P + origin.
    POINT wo = {0, 0}, vo = {0, 0};
    SIZE we = {1, 1}, ve = {1, 1};
    ::GetWindowOrgEx(m_hAttribDC, &wo);
    ::GetViewportOrgEx(m_hAttribDC, &vo);
    ::GetWindowExtEx(m_hAttribDC, &we);
    ::GetViewportExtEx(m_hAttribDC, &ve);
    if (::GetMapMode(m_hAttribDC) == MM_TEXT)
        we = ve = SIZE{1, 1};
    long long weX = (long long)we.cx * m_sizePrinter.cx, veX = (long long)ve.cx * m_sizeScreen.cx;
    long long weY = (long long)we.cy * m_sizePrinter.cy, veY = (long long)ve.cy * m_sizeScreen.cy;
    FitRatio(veX, weX);
    FitRatio(veY, weY);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowOrgEx(m_hDC, wo.x, wo.y, NULL);
    ::SetWindowExtEx(m_hDC, (int)weX, (int)weY, NULL);
    ::SetViewportExtEx(m_hDC, (int)veX, (int)veY, NULL);
    ::SetViewportOrgEx(m_hDC, m_ptOrigin.x + ScaleBy(vo.x, m_sizeScreen.cx, m_sizePrinter.cx),
                       m_ptOrigin.y + ScaleBy(vo.y, m_sizeScreen.cy, m_sizePrinter.cy), NULL);
}

int CPreviewDC::SaveDC()
{
    int saved = ::SaveDC(m_hAttribDC);
    if (m_hDC != NULL)
        ::SaveDC(m_hDC);
    return saved;
}

BOOL CPreviewDC::RestoreDC(int nSavedDC)
{
    BOOL ok = ::RestoreDC(m_hAttribDC, nSavedDC);
    if (m_hDC != NULL)
        ::RestoreDC(m_hDC, -1);
    MirrorMapping();
    return ok;
}

CFont* CPreviewDC::SelectObject(CFont* pFont)
{
    ASSERT(pFont != NULL);
    HGDIOBJ old = ::SelectObject(m_hAttribDC, pFont->m_hObject);
    if (m_hDC != NULL)
        ::SelectObject(m_hDC, pFont->m_hObject);
    return CFont::FromHandle((HFONT)old);
}

CGdiObject* CPreviewDC::SelectStockObject(int nIndex)
{
    HGDIOBJ stock = ::GetStockObject(nIndex);
    if (stock == NULL)
        return NULL;
    HGDIOBJ old = ::SelectObject(m_hAttribDC, stock);
    if (m_hDC != NULL)
        ::SelectObject(m_hDC, stock);
    return CGdiObject::FromHandle(old);
}

COLORREF CPreviewDC::SetBkColor(COLORREF crColor)
{
    COLORREF old = ::SetBkColor(m_hAttribDC, crColor);
    if (m_hDC != NULL)
        ::SetBkColor(m_hDC, crColor);
    return old;
}

COLORREF CPreviewDC::SetTextColor(COLORREF crColor)
{
    COLORREF old = ::SetTextColor(m_hAttribDC, crColor);
    if (m_hDC != NULL)
        ::SetTextColor(m_hDC, crColor);
    return old;
}

int CPreviewDC::SetMapMode(int nMapMode)
{
    int old = ::SetMapMode(m_hAttribDC, nMapMode);
    MirrorMapping();
    return old;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y)
{
    POINT p = {0, 0};
    ::SetViewportOrgEx(m_hAttribDC, x, y, &p);
    MirrorMapping();
    return p;
}

CPoint CPreviewDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT p = {0, 0};
    ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &p);
    MirrorMapping();
    return p;
}

CSize CPreviewDC::SetViewportExt(int cx, int cy)
{
    SIZE s = {0, 0};
    ::SetViewportExtEx(m_hAttribDC, cx, cy, &s);
    MirrorMapping();
    return s;
}

CPoint CPreviewDC::SetWindowOrg(int x, int y)
{
    POINT p = {0, 0};
    ::SetWindowOrgEx(m_hAttribDC, x, y, &p);
    MirrorMapping();
    return p;
}

CPoint CPreviewDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT p = {0, 0};
    ::OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &p);
    MirrorMapping();
    return p;
}

CSize CPreviewDC::SetWindowExt(int cx, int cy)
{
    SIZE s = {0, 0};
    ::SetWindowExtEx(m_hAttribDC, cx, cy, &s);
    MirrorMapping();
    return s;
}

int CPreviewDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData)
{
    switch (nEscape)
    {
    case NEWFRAME:
    case ABORTDOC:
    case NEXTBAND:
        return 0;
    default:
        return ::Escape(m_hAttribDC, nEscape, nCount, lpszInData, lpOutData);
    }
}
