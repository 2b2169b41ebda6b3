#include "picture_button.h"

#include "paperset/model/geometry.h"

namespace
{

// The room between the button's edge and its bitmap, which holds the frame.
constexpr int FRAME_ROOM = 3;

} // namespace

CPictureButton::CPictureButton() = default;

CPictureButton::~CPictureButton() = default;

void CPictureButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    if (dc == nullptr)
        return;
    CRect r(lpDIS->rcItem);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(&r, face);
    if (lpDIS->itemState & ODS_SELECTED)
    {
        Draw3dFrame(dc, 2, r);
    }
    else
    {
        CRect raised = r;
        raised.InflateRect(-1, -1);
        Draw3dFrame(dc, 1, raised);
    }

    CRect inner = r;
    inner.InflateRect(-FRAME_ROOM, -FRAME_ROOM);
    lpDIS->rcItem = inner;
    CBitmapButton::DrawItem(lpDIS);

    // The bitmap's corner colour stands for its background: that area becomes button face.
    CBrush brush;
    if (!brush.CreateSolidBrush(face))
        return;
    CBrush* oldBrush = dc->SelectObject(&brush);
    int x = r.left + FRAME_ROOM;
    int y = r.top + FRAME_ROOM;
    dc->ExtFloodFill(x, y, dc->GetPixel(x, y), FLOODFILLSURFACE);
    dc->SelectObject(oldBrush);
}

void CPictureButton::FitToBitmap(CWnd* pParent, int /*width*/, int /*height*/)
{
    SizeToContent();
    CRect r;
    GetWindowRect(&r);
    CWnd* parent = pParent != nullptr ? pParent : GetParent();
    if (parent != nullptr)
        parent->ScreenToClient(&r);
    r.InflateRect(FRAME_ROOM, FRAME_ROOM);
    MoveWindow(&r, TRUE);
}
