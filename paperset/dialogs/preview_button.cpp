#include "preview_button.h"

#include <memory>

#include "paperset/model/draw_context.h"
#include "paperset/model/drawable.h"
#include "paperset/model/geometry.h"
#include "paperset/model/project.h"

BEGIN_MESSAGE_MAP(CPreviewButton, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CPreviewButton::CPreviewButton() : m_object(nullptr) {}

CPreviewButton::~CPreviewButton() = default;

namespace
{

// A whole page is stretched to the area: its scale maps the page's inches onto the pixels.
void FitPage(CProject* page, const CRect& area)
{
    CDoubleRect inches = page->GetPageRect();
    double width = inches.Width() > 0 ? inches.Width() : 1.0;
    double height = inches.Height() > 0 ? inches.Height() : 1.0;
    page->SetOffset(CDoublePoint(0, 0));
    page->SetScale(CDoublePoint(area.Width() / width, area.Height() / height));
    page->UpdateOutput();
}


} // namespace

void CPreviewButton::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    DrawFilledRect(&dc, client, face, face, 0);
    Draw3dFrame(&dc, 1, client);
    CRect area = client;
    area.DeflateRect(2, 2);
    if (area.Width() <= 0 || area.Height() <= 0)
        return;

    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, area.Width(), area.Height());
    CBitmap* previous = memory.SelectObject(&bitmap);
    CRect local(0, 0, area.Width(), area.Height());
    memory.FillSolidRect(&local, RGB(255, 255, 255));
    if (m_object)
    {
        // Fitting works on a copy so that the owner's object keeps its place and scale.
        std::unique_ptr<CDrawable> copy(m_object->Clone());
        if (copy)
        {
            BOOL fitted = TRUE;
            if (copy->IsKindOf(RUNTIME_CLASS(CProject)))
                FitPage(static_cast<CProject*>(copy.get()), local);
            else
                fitted = FitPreviewObject(copy.get(), local);
            if (fitted)
            {
                CDrawContext context(&memory, FALSE);
                if (copy->IsKindOf(RUNTIME_CLASS(CProject)))
                    copy->Print(&context);
                else
                    copy->Draw(&context);
            }
        }
    }
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);

    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(BLACK_PEN));
    dc.Rectangle(&area);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// A preview is not pressed, focused or clicked: the button's own handling is left out.
void CPreviewButton::OnLButtonDown(UINT, CPoint) {}

void CPreviewButton::OnLButtonDblClk(UINT, CPoint) {}

void CPreviewButton::OnEnable(BOOL) {}

BOOL FitPreviewObject(CDrawable* object, const CRect& area)
{
    double width = area.Width();
    double height = area.Height();
    object->SetOffset(CDoublePoint(0, 0));
    object->SetBounds(CDoubleRect(0, 0, width, height));
    object->UpdateOutput();
    // Its place maps bounds to output by a scale and a shift (its page's position and margin
    // map); both are measured once and taken out, so the output is the area itself.
    CDoubleRect output = object->GetOutputRect();
    if (output.Width() <= 0 || output.Height() <= 0)
        return FALSE;
    double sx = output.Width() / width;
    double sy = output.Height() / height;
    object->SetBounds(CDoubleRect(-output.left / sx, -output.top / sy, (width - output.left) / sx,
                                  (height - output.top) / sy));
    object->UpdateOutput();
    return TRUE;
}

BOOL PlacePagePreview(CWnd& dialog, CWnd& preview, CWnd& group, CWnd& list, CProject* page)
{
    if (!page)
        return FALSE;
    CDoubleRect inches = page->GetPageRect();
    if (inches.Width() <= 0 || inches.Height() <= 0)
        return FALSE;
    CRect area;
    group.GetWindowRect(&area);
    double aspect = inches.Width() / inches.Height();
    double width;
    double height;
    if (aspect >= 1)
    {
        width = 0.9 * area.Width();
        height = width / aspect;
    }
    else
    {
        height = 0.9 * area.Height();
        width = height * aspect;
    }
    int left = int((area.left + area.right) * 0.5 - width * 0.5);
    int top = int((area.top + area.bottom) * 0.5 - height * 0.5);
    CRect at(left, top, int(left + width), int(top + height));
    dialog.ScreenToClient(&at);
    // A landscape page stands level with the list beside it.
    if (aspect > 1)
    {
        CRect beside;
        list.GetWindowRect(&beside);
        dialog.ScreenToClient(&beside);
        at.OffsetRect(0, beside.top - at.top);
    }
    preview.MoveWindow(&at, TRUE);
    return TRUE;
}
