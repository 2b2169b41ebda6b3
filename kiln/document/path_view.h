// What the paths' drawing and hit tests ask of the window that shows them, so that the path
// model sits below the window layer. The document window implements it. All drawing inverts.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

class IPathView
{
public:
    // A full-resolution document point as a client point (view level, zoom and scroll).
    virtual CIntPoint DocumentPointToView(CRealPoint p) const = 0;
    // The part of the client area that shows the document.
    virtual CIntRect GetContentRect() const = 0;
    virtual CIntRect GetClientRect() const = 0;
    // Nested; the drawing between them goes to one device context.
    virtual void BeginPathDrawing() = 0;
    virtual void EndPathDrawing() = 0;
    virtual void SaveDrawState() = 0;
    virtual void RestoreDrawState() = 0;
    virtual void SetClip(const CIntRect& rect) = 0;
    virtual void IntersectClip(const CIntRect& rect) = 0;
    virtual void ExcludeClip(const CIntRect& rect) = 0;
    virtual void DrawXorLine(CIntPoint from, CIntPoint to) = 0;
    virtual void DrawXorRect(const CIntRect& rect) = 0;
    virtual void InvertRectAt(const CIntRect& rect) = 0;
    virtual void DrawXorEllipsePen(const CIntRect& rect, int penWidth) = 0;
    virtual void DrawXorPolyline(const CIntPoint* points, int count) = 0;

protected:
    ~IPathView() = default;
};
