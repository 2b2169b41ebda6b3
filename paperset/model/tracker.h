// The rotated outline of a selected drawable with its handles, and the scratch
// calculator of any object's outline polygon, box and region.
#pragma once

#include "geometry.h"

class CDrawable;

enum TrackerHandle {
    HANDLE_NONE = 0,
    HANDLE_TOP_LEFT = 1,
    HANDLE_TOP = 2,
    HANDLE_TOP_RIGHT = 3,
    HANDLE_RIGHT = 4,
    HANDLE_BOTTOM_RIGHT = 5,
    HANDLE_BOTTOM = 6,
    HANDLE_BOTTOM_LEFT = 7,
    HANDLE_LEFT = 8,
    HANDLE_ROTATE = 9,
    HANDLE_MOVE = 10,
};

class CTracker : public CObject {
public:
    CTracker();
    ~CTracker() override;

    void SetupFromObject(CDrawable* object);
    void Setup(CRect working, double angle, CPoint resolution, DWORD flags, const CRect& stored,
               BOOL dropEdge, CDrawable* object);
    void Show(CDC* dc, BOOL show, BOOL dropEdge, CDrawable* object);
    int HitTest(CPoint point);
    void AngleFromPoint(CPoint point);
    void SetAngle(double degrees) { m_angle = degrees; }
    double GetAngle() const { return m_angle; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    CRect GetRect() const { return m_rect; }
    void OffsetBy(int dx, int dy);
    void SetLeft(int value);
    void SetTop(int value);
    void SetRight(int value);
    void SetBottom(int value);
    void ApplyTo(CDrawable* object);
    BOOL MakeRegion(CRgn& region);
    BOOL ContainsPoint(CPoint point);
    CRect GetBoundingBox();
    void SetHasHandles(BOOL on) { m_hasHandles = on; }

    DWORD m_allHandles;
    DWORD m_shown;
    double m_angle;
    CRect m_rect;
    int m_pointCount;
    POINT m_outline[5];
    CPoint m_centre;
    CPoint m_rotateHandle;
    CPoint m_resolution;
    int m_snapTolerance;
    DWORD m_hasHandles;
    DWORD m_flags;
    RECT m_handles[11];  // indexed by handle code 1-10
};
