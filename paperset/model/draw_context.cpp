#include "draw_context.h"

#include <algorithm>

CPolygonPoints::CPolygonPoints(int count) : m_count(std::max(count, 0))
{
    m_points = m_count > 0 ? new POINT[m_count]() : nullptr;
}

CPolygonPoints::CPolygonPoints(const CPolygonPoints& o) : m_penWidth(o.m_penWidth), m_count(o.m_count)
{
    m_points = m_count > 0 ? new POINT[m_count] : nullptr;
    std::copy(o.m_points, o.m_points + m_count, m_points);
}

CPolygonPoints& CPolygonPoints::operator=(const CPolygonPoints& o)
{
    if (this == &o)
        return *this;
    POINT* points = o.m_count > 0 ? new POINT[o.m_count] : nullptr;
    std::copy(o.m_points, o.m_points + o.m_count, points);
    delete[] m_points;
    m_points = points;
    m_count = o.m_count;
    m_penWidth = o.m_penWidth;
    return *this;
}

CPolygonPoints::~CPolygonPoints() { delete[] m_points; }

void CPolygonPoints::InsetForPen(int width)
{
    m_penWidth = width;
    if (m_count != 5)
        return;
    int d = width >> 1;
    m_points[0].x += d; m_points[0].y += d;
    m_points[1].x -= d; m_points[1].y += d;
    m_points[2].x -= d; m_points[2].y -= d;
    m_points[3].x += d; m_points[3].y -= d;
    m_points[4] = m_points[0];
}

void CPolygonPoints::DrawEdge(CDC* dc, int i) const
{
    if (i < 0 || i + 1 >= m_count)
        return;
    HDC hdc = dc->GetSafeHdc();
    MoveToEx(hdc, m_points[i].x, m_points[i].y, nullptr);
    LineTo(hdc, m_points[i + 1].x, m_points[i + 1].y);
}

CPolygonPoints MakeRotatedRectPolygon(const CDoubleRect& rect, double angle, const CDoublePoint& centre)
{
    CPolygonPoints poly(5);
    CPoint c(RoundHalfUp(centre.x), RoundHalfUp(centre.y));
    const double xs[5] = {rect.left, rect.right, rect.right, rect.left, rect.left};
    const double ys[5] = {rect.top, rect.top, rect.bottom, rect.bottom, rect.top};
    for (int i = 0; i < 5; ++i) {
        CPoint p = RotatePoint(CPoint(RoundHalfUp(xs[i]), RoundHalfUp(ys[i])), angle, c);
        poly.m_points[i].x = p.x;
        poly.m_points[i].y = p.y;
    }
    return poly;
}
