#include "ruler_geometry.h"

#include "paperset/model/drawable.h"

#include <algorithm>
#include <cmath>

CRulerScale GetRulerScale(int units)
{
    if (units == 1)
        return CRulerScale{1.0 / 25.4, 10, TRUE};
    return CRulerScale{0.125, 8, FALSE};
}

namespace
{
int TickLength(const CRulerScale& scale, int index, int depth)
{
    if (index % scale.labelEvery == 0)
        return TruncToInt(0.45 * depth);
    if (scale.metric)
        return TruncToInt(0.3 * depth);
    if (index % 4 == 0)
        return TruncToInt(0.4 * depth);
    if (index % 2 == 0)
        return TruncToInt(0.35 * depth);
    return TruncToInt(0.3 * depth);
}
} // namespace

std::vector<CRulerTick> ComputeRulerTicks(BOOL horizontal, int units, double pageLength, int origin, int depth,
                                          int limit, const CViewScale& scale)
{
    std::vector<CRulerTick> ticks;
    CRulerScale rs = GetRulerScale(units);
    double pixelStep = scale.Px(rs.step);
    int count = TruncToInt(pageLength / rs.step + 1);
    int label = 0;
    for (int i = 0; i < count; ++i)
    {
        CRulerTick tick;
        tick.position = TruncToInt(i * pixelStep + origin);
        if (tick.position > limit)
            break;
        tick.labelled = i % rs.labelEvery == 0;
        tick.length = TickLength(rs, i, depth);
        if (tick.labelled)
        {
            if (horizontal)
            {
                if (label == 0)
                    tick.label.Format(rs.metric ? "%d cm" : "%d in", label);
                else
                    tick.label.Format("%d", label);
                tick.labelAt = CPoint(label < 10 ? tick.position - 2 : tick.position - 6, 1);
            }
            else
            {
                tick.label.Format("%2d", label);
                tick.labelAt = CPoint(1, label == 0 ? tick.position : tick.position - 6);
            }
            ++label;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

CString GetZoomLabel(double reduction)
{
    if (reduction == 0.75)
        return "75%";
    if (reduction == 1.0)
        return "100%";
    if (reduction == 1.5)
        return "150%";
    return "Fit to";
}

void DrawRulerScale(CDC* dc, const CRect& client, BOOL horizontal, int units, double pageLength, CPoint origin,
                    const CViewScale& scale)
{
    int depth = horizontal ? client.bottom - client.top : client.right - client.left;
    std::vector<CRulerTick> ticks =
        ComputeRulerTicks(horizontal, units, pageLength, horizontal ? origin.x : origin.y, depth,
                          horizontal ? client.right : client.bottom, scale);
    for (const CRulerTick& tick : ticks)
    {
        if (tick.labelled)
            dc->TextOut(tick.labelAt.x, tick.labelAt.y, tick.label);
        if (horizontal)
        {
            dc->MoveTo(tick.position, client.bottom);
            dc->LineTo(tick.position, client.bottom - tick.length);
        }
        else
        {
            dc->MoveTo(client.right - tick.length, tick.position);
            dc->LineTo(client.right, tick.position);
        }
    }
}

int GetLowMarkerPosition(int origin, double lowMargin, const CViewScale& scale)
{
    return origin + scale.PxTrunc(lowMargin);
}

int GetHighMarkerPosition(int origin, double pageLength, double highMargin, const CViewScale& scale)
{
    return origin + scale.PxTrunc(pageLength - highMargin);
}

void PaintRuler(CDC* dc, const CRect& client, BOOL horizontal, CDrawable* page, CPoint origin, int units,
                double reduction, int markerSize, const CViewScale& scale)
{
    if (dc == nullptr || page == nullptr)
        return;
    CDoubleRect m = page->GetMargins();
    CDoublePoint s = page->GetBounds().Size();
    if (origin.x == 0 && origin.y == 0)
        return;

    CPen pen;
    CFont font;
    if (!pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)) ||
        !font.CreateFont(-10, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x22, "Arial"))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CFont* oldFont = dc->SelectObject(&font);
    DrawRulerScale(dc, client, horizontal, units, horizontal ? s.x : s.y, origin, scale);
    if (horizontal)
        dc->TextOut(5, 3, GetZoomLabel(reduction));
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    pen.DeleteObject();

    if (horizontal)
    {
        int low = GetLowMarkerPosition(origin.x, m.left, scale);
        int high = GetHighMarkerPosition(origin.x, s.x, m.right, scale);
        DrawMarginMarker(dc, CRect(low, client.top, low, client.bottom), TRUE, markerSize);
        DrawMarginMarker(dc, CRect(high, client.top, high, client.bottom), TRUE, markerSize);
    }
    else
    {
        int low = GetLowMarkerPosition(origin.y, m.top, scale);
        int high = GetHighMarkerPosition(origin.y, s.y, m.bottom, scale);
        DrawMarginMarker(dc, CRect(client.left, low, client.right, low), FALSE, markerSize);
        DrawMarginMarker(dc, CRect(client.left, high, client.right, high), FALSE, markerSize);
    }
}

void DrawMarginMarker(CDC* dc, const CRect& position, BOOL horizontal, int markerSize)
{
    if (dc == nullptr)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, RGB(255, 0, 0)))
        return;
    const int a = markerSize;
    POINT points[3];
    if (horizontal)
    {
        points[0] = {position.left, position.bottom - a};
        points[1] = {position.left + a, position.bottom};
        points[2] = {position.left - a, position.bottom};
    }
    else
    {
        points[0] = {position.right - a, position.top};
        points[1] = {position.right, position.top - a};
        points[2] = {position.right, position.top + a};
    }
    CPen* old = dc->SelectObject(&pen);
    dc->Polygon(points, 3);
    dc->SelectObject(old);
}

void DrawMarginLine(CDC* dc, const CRect& viewClient, double value, BOOL vertical, CPoint pageOrigin,
                    const CViewScale& scale)
{
    if (dc == nullptr)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_DOT, 1, RGB(0, 0, 255)))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->SetROP2(R2_NOT);
    int p = scale.PxTrunc(value);
    if (vertical)
    {
        p += pageOrigin.x;
        dc->MoveTo(p, viewClient.top);
        dc->LineTo(p, viewClient.bottom);
    }
    else
    {
        p += pageOrigin.y;
        dc->MoveTo(viewClient.left, p);
        dc->LineTo(viewClient.right, p);
    }
    dc->SetROP2(R2_COPYPEN);
    dc->SelectObject(old);
}

int HitTestMarginMarkers(CPoint point, const CRect& client, BOOL horizontal, int lowPosition, int highPosition,
                         int markerSize)
{
    const int a = markerSize;
    int hits = 0;
    CRect low = horizontal ? CRect(lowPosition - a, client.top, lowPosition + a, client.bottom)
                           : CRect(client.left, lowPosition - a, client.right, lowPosition + a);
    CRect high = horizontal ? CRect(highPosition - a, client.top, highPosition + a, client.bottom)
                            : CRect(client.left, highPosition - a, client.right, highPosition + a);
    if (low.PtInRect(point))
        hits |= RULER_HIT_LOW;
    if (high.PtInRect(point))
        hits |= RULER_HIT_HIGH;
    return hits;
}

double SnapMarginPosition(double inches)
{
    double scaled = inches * 100000.0;
    if (!(scaled > 0.0))
        return 0.0;
    // Beyond any page: saturate rather than overflow the integer arithmetic.
    long long units = scaled >= 9.0e15 ? 9000000000000000LL : (long long)scaled;
    double snapped = double(units / 3125 * 3125) * 0.00001;
    return snapped > 0.0 ? snapped : 0.0;
}

CDoubleRect DragMargin(const CDoubleRect& margins, const CDoublePoint& pageSize, BOOL horizontal, BOOL low,
                       double pointerInches)
{
    CDoubleRect m = margins;
    double length = horizontal ? pageSize.x : pageSize.y;
    double& lowEdge = horizontal ? m.left : m.top;
    double& highEdge = horizontal ? m.right : m.bottom;
    if (low)
    {
        double value = SnapMarginPosition(pointerInches);
        lowEdge = std::min(value, length - highEdge - 0.125);
        // A page narrower than its other margin would push the limit below 0.
        if (lowEdge < 0.0)
            lowEdge = 0.0;
    }
    else
    {
        double value = SnapMarginPosition(length - pointerInches);
        highEdge = std::min(value, length - lowEdge - 0.125);
        if (highEdge < 0.0)
            highEdge = 0.0;
    }
    return m;
}

void CRulerExtentMarks::DrawMarks(CDC* dc, const CRect& marks, BOOL horizontal)
{
    for (int i = -1; i <= 1; ++i)
    {
        if (horizontal)
        {
            int mid = (marks.top + marks.bottom) >> 1;
            dc->MoveTo(marks.left + i, mid);
            dc->LineTo(marks.left + i, marks.bottom);
            dc->MoveTo(marks.right + i, mid);
            dc->LineTo(marks.right + i, marks.bottom);
        }
        else
        {
            int mid = (marks.left + marks.right) >> 1;
            dc->MoveTo(mid, marks.top + i);
            dc->LineTo(marks.right, marks.top + i);
            dc->MoveTo(mid, marks.bottom + i);
            dc->LineTo(marks.right, marks.bottom + i);
        }
    }
}

void CRulerExtentMarks::Show(CDC* dc, const CRect& extent, CPoint offset, const CRect& client, BOOL horizontal)
{
    if (dc == nullptr)
        return;
    int oldMode = dc->SetROP2(R2_NOT);
    if (IsShown())
        DrawMarks(dc, m_extentRect, horizontal);
    if (extent == CRect(-1, -1, -1, -1))
    {
        m_extentRect = CRect(-1, -1, -1, -1);
    }
    else
    {
        CRect r = extent;
        r.OffsetRect(offset.x, offset.y);
        m_extentRect = horizontal ? CRect(r.left, client.top, r.right, client.bottom)
                                  : CRect(client.left, r.top, client.right, r.bottom);
        DrawMarks(dc, m_extentRect, horizontal);
    }
    dc->SetROP2(oldMode);
}
