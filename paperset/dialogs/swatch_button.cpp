#include "swatch_button.h"

#include "paperset/model/geometry.h"

namespace
{

// The client rectangle mapped through fractions of its width and height, each side taken to
// the nearest pixel.
CRect ScaleRect(const CRect& r, double left, double top, double right, double bottom)
{
    CDoubleRect mapped = MapFractionRect(CDoubleRect(left, top, right, bottom),
                                         CDoubleRect(r.left, r.top, r.right, r.bottom));
    return CRect(RoundHalfUp(mapped.left), RoundHalfUp(mapped.top), RoundHalfUp(mapped.right),
                 RoundHalfUp(mapped.bottom));
}

} // namespace

BEGIN_MESSAGE_MAP(CSwatchButton, CBitmapButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSwatchButton::CSwatchButton() : m_color(0), m_popupOnly(0), m_pTarget(nullptr) {}

CSwatchButton::~CSwatchButton() = default;

void CSwatchButton::SetColor(COLORREF color, int popupOnly)
{
    m_color = color;
    m_popupOnly = popupOnly;
}

CRect CSwatchButton::GetSampleRect(const CRect& client)
{
    return ScaleRect(client, 0.1, 0.15, 0.6, 0.85);
}

CRect CSwatchButton::GetTriangleRect(const CRect& client)
{
    return ScaleRect(client, 0.73, 0.4, 0.95, 0.6);
}

int CSwatchButton::GetSeparatorX(const CRect& client)
{
    return TruncToInt(client.Width() * 0.68);
}

CRect CSwatchButton::GetSampleClickArea(const CRect& client)
{
    return ScaleRect(client, 0.0, 0.0, 0.65, 1.0);
}

void CSwatchButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    if (dc == nullptr)
        return;
    CRect r(0, 0, lpDIS->rcItem.right - lpDIS->rcItem.left, lpDIS->rcItem.bottom - lpDIS->rcItem.top);
    if (IsWin31Look())
        dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    Draw3dFrame(dc, 1, r);

    CBrush brush;
    if (!brush.CreateSolidBrush(m_color))
        return;
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = (CPen*)dc->SelectStockObject(BLACK_PEN);

    CRect sample = GetSampleRect(r);
    Draw3dFrame(dc, 3, sample);
    CRect inner = sample;
    inner.InflateRect(-1, -1);
    dc->Rectangle(&inner);

    int x = GetSeparatorX(r);
    dc->MoveTo(x, inner.top);
    dc->LineTo(x, inner.bottom);

    CRect t = GetTriangleRect(r);
    POINT points[3] = {{t.left, t.top}, {t.right, t.top}, {RoundHalfUp((t.left + t.right) / 2.0), t.bottom}};
    dc->Polygon(points, 3);

    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CSwatchButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (m_popupOnly == 0 && m_pTarget != nullptr && GetSampleClickArea(client).PtInRect(point))
    {
        // The colour goes on at once; the button stays up and the parent hears nothing.
        m_pTarget->ApplySwatchColor(m_color);
        return;
    }
    CBitmapButton::OnLButtonDown(nFlags, point);
}
