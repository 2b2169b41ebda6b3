#include "headline_controls.h"

#include <memory>

#include "paperset/model/clipart.h"
#include "paperset/model/draw_context.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/headline.h"
#include "paperset/model/model_host.h"

namespace
{

constexpr int SHAPE_POINT_COUNT = 6;
constexpr int HIT_DISTANCE_SQUARED = 25;

CDoublePoint ShapePoint(const CHeadline& headline, int index)
{
    switch (index)
    {
    case 0: return headline.GetTopStart();
    case 1: return headline.GetTopEnd();
    case 2: return headline.GetTopMiddle();
    case 3: return headline.GetBottomStart();
    case 4: return headline.GetBottomEnd();
    default: return headline.GetBottomMiddle();
    }
}

} // namespace

CHeadline* AsHeadline(CDrawable* object)
{
    if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CHeadline)))
        return nullptr;
    return static_cast<CHeadline*>(object);
}

BEGIN_MESSAGE_MAP(CHeadlinePreview, CPreviewButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CHeadlinePreview::CHeadlinePreview() = default;

CHeadlinePreview::~CHeadlinePreview() = default;

int CHeadlinePreview::HitTestHandle(CPoint point)
{
    CHeadline* headline = AsHeadline(m_object);
    if (headline == nullptr || m_hWnd == nullptr)
        return 0;
    // The edited headline keeps the curves of wherever it was last laid out (the page in the
    // view); what the user clicks at is the copy the preview paints, so the points are taken
    // from such a copy, laid out into the same area the same way.
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    area.DeflateRect(2, 2);
    if (area.Width() <= 0 || area.Height() <= 0)
        return 0;
    std::unique_ptr<CDrawable> copy(headline->Clone());
    CHeadline* shown = AsHeadline(copy.get());
    if (shown == nullptr || !FitPreviewObject(shown, CRect(0, 0, area.Width(), area.Height())))
        return 0;
    CClientDC screen(this);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, area.Width(), area.Height());
    CBitmap* previous = memory.SelectObject(&bitmap);
    CDrawContext context(&memory, FALSE);
    shown->Draw(&context);
    memory.SelectObject(previous);

    for (int i = 0; i < SHAPE_POINT_COUNT; ++i)
    {
        CDoublePoint at = ShapePoint(*shown, i);
        double dx = at.x + area.left - point.x;
        double dy = at.y + area.top - point.y;
        if (dx * dx + dy * dy <= HIT_DISTANCE_SQUARED)
            return i + 1;
    }
    return 0;
}

void CHeadlinePreview::OnLButtonDown(UINT, CPoint point)
{
    int hit = HitTestHandle(point);
    if (hit == 0)
        return;
    CString text;
    text.Format("%d", hit);
    ::MessageBoxA(m_hWnd, text, nullptr, MB_OK);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BEGIN_MESSAGE_MAP(CHeadlineShapeList, CPreviewList)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CHeadlineShapeList::CHeadlineShapeList() = default;

CHeadlineShapeList::~CHeadlineShapeList() = default;

CString CHeadlineShapeList::GetItemPicturePath(int index)
{
    CString text;
    if (index >= 0 && index < GetCount())
        GetText(index, text);
    return CFilename(g_programDir + "\\" + text).GetPath();
}

void CHeadlineShapeList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CRect window;
    GetWindowRect(&window);
    lpMeasureItemStruct->itemHeight = UINT(window.Height() / 5);
}

int CHeadlineShapeList::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CHeadlineShapeList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->itemID == UINT(-1))
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDoubleRect picture =
        PaintItemGround(dc, CRect(lpDrawItemStruct->rcItem), lpDrawItemStruct->itemState);
    CString path = GetItemPicturePath(int(lpDrawItemStruct->itemID));
    // A shape without its picture shows the picture that stands for missing ones. The
    // missing-clipart warning is left out: it would come up again at every repaint of the list.
    if (!IsExistingFile(path))
    {
        CModelHost* host = GetModelHost();
        path = host != nullptr ? host->GetMissingPicturePath() : CString();
        if (path.IsEmpty() || !IsExistingFile(path))
            return;
    }
    DrawPictureFile(dc, path, picture, FALSE);
}

// The list box's own handling only: a shape is chosen, never dragged.
void CHeadlineShapeList::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDown(nFlags, point);
}

void CHeadlineShapeList::OnMouseMove(UINT nFlags, CPoint point)
{
    CListBox::OnMouseMove(nFlags, point);
}

void CHeadlineShapeList::OnLButtonUp(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonUp(nFlags, point);
}
