#include "view_layout.h"

#include <algorithm>

CRect GetPagePixelRect(const CDoubleRect& pageRect, const CViewScale& scale)
{
    return CRect(0, 0, RoundHalfUp(scale.Px(pageRect.right)), RoundHalfUp(scale.Px(pageRect.bottom)));
}

CDoublePoint ComputePageOffset(const CDoubleRect& pageRect, CSize client, const CViewScale& scale)
{
    double w = scale.Px(pageRect.right);
    double h = scale.Px(pageRect.bottom);
    double aw = std::max(1.1 * w, double(client.cx));
    double ah = std::max(1.1 * h, double(client.cy));
    return CDoublePoint(scale.In((aw - w) / 2), scale.In((ah - h) / 2));
}

CSize ComputeScrollSize(const CRect& pagePixels, const CRect& client)
{
    return CSize(std::max<int>(client.right, TruncToInt(1.1 * pagePixels.Width())),
                 std::max<int>(client.bottom, TruncToInt(1.1 * pagePixels.Height())));
}

CPoint GetPageOriginPixels(const CDoublePoint& pageOffset, const CViewScale& scale)
{
    return CPoint(RoundHalfUp(scale.Px(pageOffset.x)), RoundHalfUp(scale.Px(pageOffset.y)));
}

CPoint GetPageBitmapOrigin(const CDoublePoint& absoluteScale, const CDoublePoint& pageOffset)
{
    return CPoint(TruncToInt(absoluteScale.x * pageOffset.x), TruncToInt(absoluteScale.y * pageOffset.y));
}

CRect GetRedrawArea(const CRect& rect)
{
    return CRect(rect.left - 2, rect.top - 2, rect.right, rect.bottom);
}

CRect PageToWindowRect(const CRect& rect, CPoint scroll, CPoint pageOrigin)
{
    CRect r = rect;
    r.OffsetRect(pageOrigin.x - scroll.x, pageOrigin.y - scroll.y);
    return r;
}

int GetPageShadowWidth(const CRect& pagePixels)
{
    return TruncToInt(0.02 * pagePixels.right);
}

void DrawPageShadow(CDC* dc, CPoint origin, const CRect& p, const CDoublePoint& pageOffset)
{
    if (dc == nullptr || (pageOffset.x == 0.0 && pageOffset.y == 0.0))
        return;
    int g = GetPageShadowWidth(p);
    CBrush black;
    if (!black.CreateSolidBrush(RGB(0, 0, 0)))
        return;
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc->SelectObject(&black);
    const int x = origin.x;
    const int y = origin.y;
    dc->Rectangle(x + g, y + p.bottom, x + g + p.right, y + p.bottom + g);
    dc->Rectangle(x + p.right, y + g, x + p.right + g, y + g + p.bottom);
    dc->SelectObject(oldBrush);
    if (oldPen)
        dc->SelectObject(oldPen);
}

void DrawSnapGrid(CDC* dc, const CRect& p, const CDoublePoint& gridInches, const CViewScale& scale, BOOL snapOn,
                  BOOL showSnap)
{
    if (dc == nullptr || !snapOn || !showSnap)
        return;
    CSize step = GridStepPixels(gridInches, scale);
    int nx = p.Width() / step.cx;
    int ny = p.Height() / step.cy;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)))
        return;
    CPen* old = dc->SelectObject(&pen);
    CPoint last(-100, -100);
    for (int i = 0; i <= nx; ++i)
    {
        int x = i * step.cx;
        for (int j = 0; j <= ny; ++j)
        {
            int y = j * step.cy;
            if (x - last.x >= 6 || y - last.y >= 6)
            {
                dc->MoveTo(x - 1, y);
                dc->LineTo(x + 1, y);
                dc->MoveTo(x, y - 1);
                dc->LineTo(x, y + 1);
                last = CPoint(x, y);
            }
        }
    }
    dc->SelectObject(old);
}

CSize GetArrowKeyStep(BOOL snapOn, const CDoublePoint& gridInches, const CViewScale& scale)
{
    if (!snapOn)
        return CSize(1, 1);
    return CSize(scale.PxTrunc(gridInches.x), scale.PxTrunc(gridInches.y));
}

CPoint ArrowKeyOffset(UINT key, int repeat, CSize step)
{
    int sx = std::max<int>(step.cx, 1);
    int sy = std::max<int>(step.cy, 1);
    switch (key)
    {
    case VK_LEFT: return CPoint(-repeat * sx, 0);
    case VK_UP: return CPoint(0, -repeat * sy);
    case VK_RIGHT: return CPoint(repeat * sx, 0);
    case VK_DOWN: return CPoint(0, repeat * sy);
    default: return CPoint(0, 0);
    }
}

double GetFitReduction(const CDoubleRect* pageRect, CSize client, int pixelsPerInch)
{
    CDoubleRect r(0, 0, 8.5, 11.0);
    if (pageRect != nullptr && pageRect->Width() > 0.0 && pageRect->Height() > 0.0)
        r = *pageRect;
    CViewScale unzoomed(1.0, pixelsPerInch);
    double w = unzoomed.Px(r.Width());
    double h = unzoomed.Px(r.Height());
    if (!(w > 0.0) || !(h > 0.0))
        return 1.0;
    double fx = 0.9 * client.cx / w;
    double fy = 0.9 * client.cy / h;
    return fx < fy ? fx : fy;
}

void GetZoomOrder(double fit, int order[4])
{
    static const int belowAll[4] = {ZOOM_FIT, ZOOM_75, ZOOM_100, ZOOM_150};
    static const int second[4] = {ZOOM_75, ZOOM_FIT, ZOOM_100, ZOOM_150};
    static const int third[4] = {ZOOM_75, ZOOM_100, ZOOM_FIT, ZOOM_150};
    static const int last[4] = {ZOOM_75, ZOOM_100, ZOOM_150, ZOOM_FIT};
    const int* chosen = last;
    if (fit < 0.75)
        chosen = belowAll;
    else if (fit > 0.75 && fit < 1.0)
        chosen = second;
    else if (fit > 1.0 && fit < 1.5)
        chosen = third;
    std::copy(chosen, chosen + 4, order);
}

namespace
{
int StepZoom(int level, double fit, int direction)
{
    int order[4];
    GetZoomOrder(fit, order);
    for (int i = 0; i < 4; ++i)
    {
        if (order[i] == level)
            return order[std::clamp(i + direction, 0, 3)];
    }
    return level;
}
} // namespace

int GetNextZoomLevel(int level, double fit)
{
    return StepZoom(level, fit, 1);
}

int GetPrevZoomLevel(int level, double fit)
{
    return StepZoom(level, fit, -1);
}

BOOL GetZoomReduction(int level, double fit, double* reduction)
{
    double value;
    switch (level)
    {
    case ZOOM_FIT: value = fit; break;
    case ZOOM_75: value = 0.75; break;
    case ZOOM_100: value = 1.0; break;
    case ZOOM_150: value = 1.5; break;
    default: return FALSE;
    }
    if (reduction)
        *reduction = value;
    return TRUE;
}
