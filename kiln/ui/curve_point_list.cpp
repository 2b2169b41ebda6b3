#include "kiln/ui/curve_point_list.h"

#include "kiln/foundation/file_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

double Distance(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

} // namespace

void CCurveNode::Smooth()
{
    inDx = inDy = outDx = outDy = 0.0;
    if (!previous || !next)
        return;
    double dx = next->x - previous->x;
    double dy = next->y - previous->y;
    double length = std::hypot(dx, dy);
    if (!(length > 0.0001))
        return;
    double ux = dx / length, uy = dy / length;
    double back = Distance(previous->x, previous->y, x, y) / 3.0;
    double ahead = Distance(x, y, next->x, next->y) / 3.0;
    inDx = -back * ux;
    inDy = -back * uy;
    outDx = ahead * ux;
    outDy = ahead * uy;
}

void CCurveNode::PointAt(double t, double* px, double* py) const
{
    if (!next)
    {
        *px = x;
        *py = y;
        return;
    }
    double s = 1.0 - t;
    double a = s * s * s, b = 3.0 * t * s * s, c = 3.0 * t * t * s, d = t * t * t;
    *px = a * x + b * (x + outDx) + c * (next->x + next->inDx) + d * next->x;
    *py = a * y + b * (y + outDy) + c * (next->y + next->inDy) + d * next->y;
}

int CCurveNode::SegmentSteps() const
{
    if (!next)
        return 10;
    double length = Distance(x, y, next->x, next->y);
    // Coordinates stay inside the graph, but a hand-built node far away must not make the
    // sampling loop run for ever.
    length = std::min(length, 1.0e6);
    return std::max(10, static_cast<int>(length) / 5);
}

bool CCurveNode::SegmentValueAt(double px, double* value) const
{
    if (!next)
        return false;
    int steps = SegmentSteps();
    for (int k = 0; k <= steps; ++k)
    {
        double ax, ay;
        PointAt(static_cast<double>(k) / steps, &ax, &ay);
        if (ax >= px)
        {
            double cx, cy;
            PointAt(std::min(static_cast<double>(k + 1) / steps, 1.0), &cx, &cy);
            double f = (px - ax) / (cx - ax + 0.0001);
            *value = (1.0 - f) * ay + f * cy;
            return true;
        }
    }
    return false;
}

CCurvePointList::CCurvePointList(CIntPoint origin, CIntPoint farCorner)
    : m_origin(origin), m_far(farCorner)
{
}

CCurvePointList::~CCurvePointList()
{
    Clear();
}

void CCurvePointList::Clear()
{
    CCurveNode* node = m_first;
    while (node)
    {
        CCurveNode* next = node->next;
        delete node;
        node = next;
    }
    m_first = m_last = m_current = nullptr;
    m_count = 0;
}

void CCurvePointList::Insert(CCurveNode* node, bool recompute)
{
    if (!node)
        return;
    CCurveNode* after = m_current;
    node->previous = after;
    node->next = after ? after->next : m_first;
    if (node->next)
        node->next->previous = node;
    else
        m_last = node;
    if (after)
        after->next = node;
    else
        m_first = node;
    m_current = node;
    ++m_count;
    if (recompute)
    {
        node->Smooth();
        if (node->previous)
            node->previous->Smooth();
        if (node->next)
            node->next->Smooth();
    }
}

void CCurvePointList::ResetEnds()
{
    Clear();
    m_current = nullptr;
    Insert(new CCurveNode(0.0, Height()), false);
    Insert(new CCurveNode(Width(), 0.0), false);
    Smooth();
}

void CCurvePointList::Smooth()
{
    for (CCurveNode* node = m_first; node; node = node->next)
        node->Smooth();
}

void CCurvePointList::RemoveCurrent()
{
    CCurveNode* node = m_current;
    if (!node)
        return;
    if (node->previous)
        node->previous->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        m_last = node->previous;
    m_current = node->previous ? node->previous : node->next;
    delete node;
    --m_count;
}

CCurveNode* CCurvePointList::HitNode(double x, double margin) const
{
    for (CCurveNode* node = m_first; node; node = node->next)
    {
        if (node == m_first)
        {
            if (x >= 0.0 && x < node->x + margin)
                return node;
        }
        else if (node == m_last)
        {
            if (x >= node->x - margin && x < Width())
                return node;
        }
        else if (x >= node->x - margin && x < node->x + margin)
            return node;
    }
    return nullptr;
}

CCurveNode* CCurvePointList::HitZone(double x) const
{
    for (CCurveNode* node = m_first; node; node = node->next)
    {
        double low = node->previous ? (node->previous->x + node->x) / 2.0 : 0.0;
        double high = node->next ? (node->x + node->next->x) / 2.0 : Width();
        if (x >= low && x < high)
            return node;
    }
    return nullptr;
}

CCurveNode* CCurvePointList::FindInsertAfter(double x) const
{
    for (CCurveNode* node = m_first; node; node = node->next)
        if (node->x >= x)
            return node->previous ? node->previous : node;
    return m_last;
}

CIntRect CCurvePointList::DragBounds(const CCurveNode* node, double margin) const
{
    CIntRect bounds;
    bounds.top = 0;
    bounds.bottom = Height();
    bounds.left = node && node->previous ? static_cast<int>(node->previous->x + margin) : 0;
    bounds.right = node && node->next ? static_cast<int>(node->next->x - margin) : Width();
    return bounds;
}

void CCurvePointList::ClampEndNode(const CCurveNode* node, CIntPoint* point, double margin) const
{
    if (!node || !point || (node != m_first && node != m_last))
        return;
    CIntRect bounds = DragBounds(node, margin);
    point->x = std::clamp(point->x, std::min(bounds.left, bounds.right), bounds.right);
    point->y = std::clamp(point->y, bounds.top, bounds.bottom);
}

CCurveNode* CCurvePointList::NodeAt(int index) const
{
    if (index < 0)
        return nullptr;
    CCurveNode* node = m_first;
    while (node && index-- > 0)
        node = node->next;
    return node;
}

int CCurvePointList::IndexOf(const CCurveNode* node) const
{
    int index = 0;
    for (CCurveNode* n = m_first; n; n = n->next, ++index)
        if (n == node)
            return index;
    return -1;
}

int CCurvePointList::Evaluate(double x, double* y) const
{
    if (!m_first)
        return 0;
    if (x < m_first->x)
    {
        *y = m_first->y;
        return 1;
    }
    if (x > m_last->x)
    {
        *y = m_last->y;
        return 1;
    }
    for (CCurveNode* node = m_first; node->next; node = node->next)
        if (node->SegmentValueAt(x, y))
            return 1;
    if (m_first == m_last)
    {
        *y = m_first->y;
        return 1;
    }
    return 0;
}

double CCurvePointList::ValueAt(double x) const
{
    double y = 0.0;
    return Evaluate(x, &y) ? y : 0.0;
}

int CCurvePointList::Read(int file)
{
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_BIG_ENDIAN))
        return 0;
    if (count < 2 || count > CURVE_MAX_NODES)
        return 0;
    std::vector<std::int32_t> values(static_cast<size_t>(count) * 2);
    if (!FileReadInt32Array(file, values.data(), static_cast<long>(values.size()), ORDER_BIG_ENDIAN))
        return 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t x = values[2 * i], y = values[2 * i + 1];
        if (x < 0 || x > Width() || y < 0 || y > Height())
            return 0;
        if (i > 0 && x < values[2 * (i - 1)])
            return 0;
    }
    Clear();
    for (std::int32_t i = 0; i < count; ++i)
        Insert(new CCurveNode(values[2 * i], values[2 * i + 1]), true);
    return 1;
}

int CCurvePointList::Write(int file) const
{
    if (!FileWriteInt32(file, m_count, ORDER_BIG_ENDIAN))
        return 0;
    for (CCurveNode* node = m_first; node; node = node->next)
    {
        if (!FileWriteInt32(file, static_cast<std::int32_t>(std::trunc(node->x)), ORDER_BIG_ENDIAN) ||
            !FileWriteInt32(file, static_cast<std::int32_t>(std::trunc(node->y)), ORDER_BIG_ENDIAN))
            return 0;
    }
    return 1;
}

void CCurvePointList::ShiftAll(CIntPoint delta)
{
    for (CCurveNode* node = m_first; node; node = node->next)
        node->y += delta.y;
}

void CCurvePointList::RaiseLast(CIntPoint delta)
{
    if (m_last)
        m_last->y += static_cast<double>(delta.x) + delta.y;
}

void CCurvePointList::OpposeQuarterNodes(CIntPoint delta)
{
    CCurveNode* second = NodeAt(1);
    CCurveNode* fourth = NodeAt(3);
    if (second)
        second->y -= delta.y;
    if (fourth)
        fourth->y += delta.y;
}

void CCurvePointList::RaiseInnerNodes(CIntPoint delta)
{
    CCurveNode* second = NodeAt(1);
    CCurveNode* third = NodeAt(2);
    CCurveNode* fourth = NodeAt(3);
    if (second)
        second->y += delta.y / 2;
    if (third)
        third->y += delta.y;
    if (fourth)
        fourth->y += delta.y / 2;
}
