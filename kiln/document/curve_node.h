// CCurveNode: one node of the Curves dialog's curve editor, a doubly linked list kept by the
// curve point list. Between a node and its next the curve is a cubic Bezier segment whose inner
// control points come from handles recomputed so that the curve runs smoothly through the nodes.
// Coordinates are the graph's pixels, x to the right and y down from its top edge.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

#include <cmath>

// What a node's drawing asks of the window that shows the curve graph. Both draw inverted.
class ICurveGraphView
{
public:
    virtual void DrawXorLine(CIntPoint from, CIntPoint to) = 0;
    virtual void InvertRectAt(const CIntRect& rect) = 0;

protected:
    ~ICurveGraphView() = default;
};

class CCurveNode : public CCountedAllocation
{
public:
    explicit CCurveNode(CRealPoint point) : m_point(point) {}

    CRealPoint PointAt(double t) const;
    // Both handles from the neighbours; zero at an end node or with the corner flag.
    void Smooth(bool corner);
    // trunc(distance to the next node) / 5, at least 10; -1 without a next node.
    int GetSteps() const;
    // Inverts the node's 3 x 3 marker; y held to the graph's rows.
    void DrawMarker(ICurveGraphView* window, CIntPoint origin, CIntPoint graphSize) const;
    // XOR lines of the segment; *lastX keeps the drawn curve a function of x across segments.
    void DrawSegment(ICurveGraphView* window, CIntPoint origin, CIntPoint graphSize,
                     int* lastX) const;
    bool HitX(double x, double tolerance) const
    {
        return x >= m_point.x - tolerance && x < m_point.x + tolerance;
    }
    // The curve's y at x within this node's segment; false without a next node or beyond it.
    bool ValueAt(double x, double* y) const;

    CRealPoint m_point;
    CRealPoint m_inHandle;
    CRealPoint m_outHandle;
    CCurveNode* m_prev = nullptr;
    CCurveNode* m_next = nullptr;

private:
    static int Round(double v) { return static_cast<int>(std::trunc(v)); }
    static int ClampRow(double y, CIntPoint origin, CIntPoint graphSize)
    {
        const double low = origin.y + 0.5, high = origin.y + graphSize.y + 0.5;
        return Round(y < low ? low : (y > high ? high : y));
    }
};
