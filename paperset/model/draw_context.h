// The record handed to every drawing operation, and the rotated outline polygon.
#pragma once

#include "geometry.h"

class CDrawContext {
public:
    CDrawContext() = default;
    CDrawContext(CDC* dc, BOOL screen) : m_dc(dc), m_screen(screen) {}

    CDC* GetDC() const { return m_dc; }
    void SetDC(CDC* dc) { m_dc = dc; }

    CDC* m_dc = nullptr;    // target device context
    BOOL m_screen = FALSE;  // drawing on screen (or a test print / template mode)
    LONG m_retry = 0;       // the headline's guard against warping twice
};

class CPolygonPoints {
public:
    explicit CPolygonPoints(int count = 0);
    CPolygonPoints(const CPolygonPoints& o);
    CPolygonPoints& operator=(const CPolygonPoints& o);
    ~CPolygonPoints();

    // Moves the four corners of a five-point rectangle inwards by width / 2.
    void InsetForPen(int width);
    void DrawEdge(CDC* dc, int i) const;

    int m_penWidth = -1;
    int m_count = 0;
    POINT* m_points = nullptr;  // owned
};

CPolygonPoints MakeRotatedRectPolygon(const CDoubleRect& rect, double angle, const CDoublePoint& centre);
