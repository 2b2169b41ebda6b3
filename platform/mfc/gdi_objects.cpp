#include "gdi_maps.h"

#include <mfc.h>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace mfc_detail
{

HandleMaps& Maps()
{
    // Never destroyed: wrappers with static lifetime may still detach from it at exit, and the
    // temporary wrappers must never delete the handles they show.
    static HandleMaps* maps = new HandleMaps;
    return *maps;
}

namespace
{
template <typename T>
T* TemporaryObject(HGDIOBJ handle)
{
    auto& slot = Maps().temporaryObjects[{std::type_index(typeid(T)), handle}];
    if (!slot)
    {
        slot = std::make_unique<T>();
        slot->m_hObject = handle;
    }
    return static_cast<T*>(slot.get());
}
} // namespace

template <typename T>
T* WrapperFor(HGDIOBJ handle)
{
    if (handle == NULL)
        return NULL;
    auto found = Maps().permanentObjects.find(handle);
    if (found != Maps().permanentObjects.end())
        if (T* wrapper = dynamic_cast<T*>(found->second))
            return wrapper;
    return TemporaryObject<T>(handle);
}

template CPen* WrapperFor<CPen>(HGDIOBJ);
template CBrush* WrapperFor<CBrush>(HGDIOBJ);
template CFont* WrapperFor<CFont>(HGDIOBJ);
template CBitmap* WrapperFor<CBitmap>(HGDIOBJ);
template CPalette* WrapperFor<CPalette>(HGDIOBJ);
template CRgn* WrapperFor<CRgn>(HGDIOBJ);
template CGdiObject* WrapperFor<CGdiObject>(HGDIOBJ);

} // namespace mfc_detail

using mfc_detail::Maps;
using mfc_detail::WrapperFor;

// ---------------------------------------------------------------------------------------------
// CGdiObject

CGdiObject::CGdiObject() : m_hObject(NULL), m_bStock(FALSE)
{
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (hObject == NULL)
        return NULL;
    auto found = Maps().permanentObjects.find(hObject);
    if (found != Maps().permanentObjects.end())
        return found->second;
    // A temporary wrapper of the handle's own kind, so that casting it to CPen* and the like
    // is sound.
    switch (::GetObjectType(hObject))
    {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return WrapperFor<CPen>(hObject);
    case OBJ_BRUSH:
        return WrapperFor<CBrush>(hObject);
    case OBJ_FONT:
        return WrapperFor<CFont>(hObject);
    case OBJ_BITMAP:
        return WrapperFor<CBitmap>(hObject);
    case OBJ_PAL:
        return WrapperFor<CPalette>(hObject);
    case OBJ_REGION:
        return WrapperFor<CRgn>(hObject);
    default:
        return WrapperFor<CGdiObject>(hObject);
    }
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == NULL || m_hObject != NULL)
        return FALSE;
    m_hObject = hObject;
    Maps().permanentObjects[hObject] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    if (handle != NULL)
    {
        auto found = Maps().permanentObjects.find(handle);
        if (found != Maps().permanentObjects.end() && found->second == this)
            Maps().permanentObjects.erase(found);
    }
    m_hObject = NULL;
    m_bStock = FALSE;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    BOOL stock = m_bStock;
    HGDIOBJ handle = Detach();
    return stock ? TRUE : ::DeleteObject(handle);
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return (UINT)::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    if (!Attach(::GetStockObject(nIndex)))
        return FALSE;
    m_bStock = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The kinds.

CPen* PASCAL CPen::FromHandle(HPEN hPen)
{
    return WrapperFor<CPen>(hPen);
}
CPen::CPen() = default;
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
           const DWORD* lpStyle)
{
    if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle))
        AfxThrowResourceException();
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
                     const DWORD* lpStyle)
{
    return Attach(
        ::ExtCreatePen((DWORD)nPenStyle, (DWORD)nWidth, pLogBrush, (DWORD)nStyleCount, lpStyle));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush)
{
    return WrapperFor<CBrush>(hBrush);
}
CBrush::CBrush() = default;
CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap)
{
    if (!CreatePatternBrush(pBitmap))
        AfxThrowResourceException();
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return Attach(::CreateHatchBrush(nIndex, crColor));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(::CreateBrushIndirect(lpLogBrush));
}
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap != NULL && Attach(::CreatePatternBrush((HBITMAP)pBitmap->m_hObject));
}
BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return Attach(::CreateSolidBrush(::GetSysColor(nIndex)));
}

CFont* PASCAL CFont::FromHandle(HFONT hFont)
{
    return WrapperFor<CFont>(hFont);
}
CFont::CFont() = default;
BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont)
{
    return Attach(::CreateFontIndirectA(lpLogFont));
}
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCTSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                nQuality, nPitchAndFamily, lpszFacename));
}

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap)
{
    return WrapperFor<CBitmap>(hBitmap);
}
CBitmap::CBitmap() = default;
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    return Attach(::CreateBitmapIndirect(lpBitmap));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC != NULL ? pDC->m_hDC : NULL, nWidth, nHeight));
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateDiscardableBitmap(pDC != NULL ? pDC->m_hDC : NULL, nWidth, nHeight));
}
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
}
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)dwCount, lpBits);
}

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette)
{
    return WrapperFor<CPalette>(hPalette);
}
CPalette::CPalette() = default;
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette)
{
    return Attach(::CreatePalette(lpLogPalette));
}
int CPalette::GetEntryCount()
{
    WORD count = 0;
    if (::GetObjectA(m_hObject, sizeof(WORD), &count) == 0)
        return 0;
    return count;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const
{
    return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    return ::SetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const
{
    return ::GetNearestPaletteIndex((HPALETTE)m_hObject, crColor);
}

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn)
{
    return WrapperFor<CRgn>(hRgn);
}
CRgn::CRgn() = default;
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateRectRgnIndirect(lpRect));
}
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateEllipticRgnIndirect(lpRect));
}
BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode)
{
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}
BOOL CRgn::CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode)
{
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
BOOL CRgn::CreateFromPath(CDC* pDC)
{
    return pDC != NULL && Attach(::PathToRegion(pDC->m_hDC));
}
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2);
}
void CRgn::SetRectRgn(LPCRECT lpRect)
{
    ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn((HRGN)m_hObject, pRgn1 != NULL ? (HRGN)pRgn1->m_hObject : NULL,
                        pRgn2 != NULL ? (HRGN)pRgn2->m_hObject : NULL, nCombineMode);
}
int CRgn::CopyRgn(CRgn* pRgnSrc)
{
    return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->m_hObject, NULL, RGN_COPY);
}
BOOL CRgn::EqualRgn(CRgn* pRgn) const
{
    return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->m_hObject);
}
int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn((HRGN)m_hObject, x, y);
}
int CRgn::OffsetRgn(POINT point)
{
    return ::OffsetRgn((HRGN)m_hObject, point.x, point.y);
}
int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox((HRGN)m_hObject, lpRect);
}
BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion((HRGN)m_hObject, x, y);
}
BOOL CRgn::PtInRegion(POINT point) const
{
    return ::PtInRegion((HRGN)m_hObject, point.x, point.y);
}
BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return ::RectInRegion((HRGN)m_hObject, lpRect);
}
