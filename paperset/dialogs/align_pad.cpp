#include "align_pad.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project.h"
#include "paperset/model/project_types.h"

namespace
{

// The card sheet a business-card page is printed on.
constexpr double SHEET_WIDTH = 8.5;
constexpr double SHEET_HEIGHT = 11.0;

CRect Rounded(const CDoubleRect& r)
{
    return CRect(RoundHalfUp(r.left), RoundHalfUp(r.top), RoundHalfUp(r.right), RoundHalfUp(r.bottom));
}

CDoubleRect Scaled(const CDoubleRect& r, double f)
{
    return CDoubleRect(r.left * f, r.top * f, r.right * f, r.bottom * f);
}

// The white area inside the sunken frame.
CRect InnerRect(const CRect& client)
{
    CRect inner = client;
    inner.DeflateRect(2, 2);
    if (IsWin31Look())
    {
        inner.left += 2;
        inner.top += 2;
    }
    return inner;
}

} // namespace

BEGIN_MESSAGE_MAP(CAlignPad, CBitmapButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CAlignPad::CAlignPad() : m_offset(0.0, 0.0)
{
}

void CAlignPad::Layout(const CRect& client, CProject* page, const CDoublePoint& offset, CRect& pageBox,
                       CRect& printArea)
{
    CRect inner = InnerRect(client);
    CDoubleRect box = Scaled(CDoubleRect(inner.left, inner.top, inner.right, inner.bottom), 0.72);
    CDoubleRect paper(0, 0, SHEET_WIDTH, SHEET_HEIGHT);
    // The view's scale for the offset: a card sheet is drawn at card height / 11.
    double scale = 1.0;
    if (page)
    {
        paper = page->GetPageRect();
        if (page->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)))
        {
            scale = paper.Height() / SHEET_HEIGHT;
            paper = CDoubleRect(0, 0, SHEET_WIDTH, SHEET_HEIGHT);
        }
        else if (page->IsKindOf(RUNTIME_CLASS(CEnvelopeProject)))
            box = Scaled(box, 0.67);
        else if (page->IsKindOf(RUNTIME_CLASS(CImagemapProject)))
            box = Scaled(box, 0.7);
        else if (page->IsKindOf(RUNTIME_CLASS(CLogoProject)))
            box = Scaled(box, 0.64);
    }
    // A page without area (a damaged file) keeps the box's own shape rather than dividing by 0.
    if (paper.Width() > 0 && paper.Height() > 0)
    {
        double aspect = paper.Width() / paper.Height();
        if (aspect > 1)
            box.bottom = box.top + box.Width() / aspect;
        else
            box.right = box.left + box.Height() * aspect;
    }
    double cx = (inner.left + inner.right) / 2.0;
    double cy = (inner.top + inner.bottom) / 2.0;
    double w = box.Width();
    double h = box.Height();
    box = CDoubleRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);

    int ox = 0;
    int oy = 0;
    if (GetModelHost())
    {
        ox = TruncToInt(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, offset.x) * scale);
        oy = TruncToInt(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, offset.y) * scale);
    }
    printArea = Rounded(CDoubleRect(box.left + ox, box.top + oy, box.right + ox, box.bottom + oy));
    pageBox = Rounded(box);
}

void CAlignPad::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (IsWin31Look())
        DrawFilledRect(&dc, client, g_colorBtnFace, g_colorBtnFace, 0);
    Draw3dFrame(&dc, 2, client);
    CRect inner = InnerRect(client);
    DrawFilledRect(&dc, inner, RGB(255, 255, 255), RGB(255, 255, 255), 0);

    CProject* page = nullptr;
    if (GetModelHost())
        page = dynamic_cast<CProject*>(HostCurrentPage());
    CRect pageBox;
    CRect printArea;
    Layout(client, page, m_offset, pageBox, printArea);
    DrawFilledRect(&dc, printArea, RGB(255, 0, 0), RGB(255, 0, 0), 2);
    DrawFilledRect(&dc, pageBox, RGB(0, 0, 0), RGB(0, 0, 0), 1);
}

void CAlignPad::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
}
