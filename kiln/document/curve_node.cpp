#include "kiln/document/curve_node.h"

CRealPoint CCurveNode::PointAt(double t) const
{
    if (!m_next)
        return m_point;
    const CRealPoint p0 = m_point, p1 = m_point + m_outHandle;
    const CRealPoint p2 = m_next->m_point + m_next->m_inHandle, p3 = m_next->m_point;
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * t * u * u, c = 3.0 * t * t * u, d = t * t * t;
    return CRealPoint(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                      a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

void CCurveNode::Smooth(bool corner)
{
    m_inHandle = CRealPoint();
    m_outHandle = CRealPoint();
    if (!m_prev || !m_next || corner)
        return;
    const CRealPoint d = m_next->m_point - m_prev->m_point;
    const double length = CRealPoint::Length(d);
    if (length <= 0.0001)
        return;
    const CRealPoint e = CRealPoint::DivideScalar(d, length);
    m_inHandle = CRealPoint::MultiplyScalar(e, -CRealPoint::Length(m_point - m_prev->m_point) / 3.0);
    m_outHandle = CRealPoint::MultiplyScalar(e, CRealPoint::Length(m_next->m_point - m_point) / 3.0);
}

int CCurveNode::GetSteps() const
{
    if (!m_next)
        return -1;
    const int distance = static_cast<int>(CRealPoint::Length(m_next->m_point - m_point));
    const int steps = distance / 5;
    return steps < 10 ? 10 : steps;
}

bool CCurveNode::ValueAt(double x, double* y) const
{
    if (!m_next)
        return false;
    const int steps = GetSteps();
    CRealPoint before = PointAt(0.0);
    if (before.x >= x)
    {
        *y = before.y;
        return true;
    }
    for (int k = 1; k <= steps; ++k)
    {
        const CRealPoint sample = PointAt(static_cast<double>(k) / steps);
        if (sample.x >= x)
        {
            const double f = (x - before.x) / (sample.x - before.x + 0.0001);
            *y = (1.0 - f) * before.y + f * sample.y;
            return true;
        }
        before = sample;
    }
    return false;
}

void CCurveNode::DrawMarker(ICurveGraphView* window, CIntPoint origin, CIntPoint graphSize) const
{
    double y = m_point.y;
    if (y < 0.5)
        y = 0.5;
    else if (y > graphSize.y + 0.5)
        y = graphSize.y + 0.5;
    window->InvertRectAt(CIntRect(Round(m_point.x - 1 + origin.x + 0.5),
                                  Round(y - 1 + origin.y + 0.5), Round(m_point.x + origin.x + 2.5),
                                  Round(y + origin.y + 2.5)));
}

void CCurveNode::DrawSegment(ICurveGraphView* window, CIntPoint origin, CIntPoint graphSize,
                             int* lastX) const
{
    if (!m_next)
        return;
    CIntPoint last(Round(m_point.x + origin.x + 0.5),
                   ClampRow(m_point.y + origin.y + 0.5, origin, graphSize));
    const int limit = Round(m_next->m_point.x + origin.x + 0.5);
    const int steps = GetSteps();
    for (int k = 0; k <= steps; ++k)
    {
        const CRealPoint p = PointAt(static_cast<double>(k) / steps);
        CIntPoint q(Round(p.x + origin.x + 0.5), Round(p.y + origin.y + 0.5));
        if (q == last)
            continue;
        if (q.x < *lastX)
            q.x = *lastX;
        if (q.x > limit)
            q.x = limit;
        *lastX = q.x;
        q.y = ClampRow(q.y, origin, graphSize);
        window->DrawXorLine(last, q);
        last = q;
    }
}
