#include "tracker.h"

#include <cmath>
#include <cstdlib>

#include "drawable.h"
#include "headline.h"
#include "model_host.h"

CTracker::CTracker()
    : m_allHandles(1), m_shown(0), m_angle(0.0), m_rect(-1, -1, -1, -1), m_pointCount(5), m_centre(0, 0),
      m_rotateHandle(0, 0), m_resolution(0, 0), m_snapTolerance(10), m_hasHandles(0), m_flags(0)
{
    for (POINT& p : m_outline)
        p = POINT{0, 0};
    for (RECT& r : m_handles)
        r = RECT{0, 0, 0, 0};
}

CTracker::~CTracker() = default;

void CTracker::SetupFromObject(CDrawable* object)
{
    CRect r = object->m_outputRect.ToRect();
    CSize res = HostScreenResolution();
    Setup(r, object->m_angle, CPoint(res.cx, res.cy), object->m_flags, r, object->m_border.m_dropEdge != 0, object);
}

void CTracker::Setup(CRect w, double angle, CPoint resolution, DWORD flags, const CRect& stored, BOOL dropEdge,
                     CDrawable* object)
{
    m_pointCount = 5;
    m_rect = stored;
    if (dropEdge && object != nullptr) {
        CDoublePoint s = object->GetAbsoluteScale();
        w.right = TruncToInt(w.right + 0.095 * s.x);
        w.bottom = TruncToInt(w.bottom + 0.095 * s.y);
    }
    m_angle = angle;
    m_resolution = resolution;
    m_centre = CPoint(SaturateInt(((long long)w.left + w.right) >> 1), SaturateInt(((long long)w.top + w.bottom) >> 1));
    const CPoint corners[4] = {CPoint(w.left, w.top), CPoint(w.right, w.top), CPoint(w.right, w.bottom),
                               CPoint(w.left, w.bottom)};
    for (int i = 0; i < 4; ++i) {
        CPoint p = RotatePoint(corners[i], angle, m_centre);
        m_outline[i] = POINT{p.x, p.y};
    }
    m_outline[4] = m_outline[0];
    if (m_hasHandles) {
        m_flags = flags | TRACKER_HANDLES;
        m_rotateHandle = RotatePoint(CPoint(TruncToInt(resolution.x * 0.25 + w.right), m_centre.y), angle, m_centre);
        POINT points[11];
        points[0] = POINT{0, 0};
        points[HANDLE_TOP_LEFT] = m_outline[0];
        points[HANDLE_TOP_RIGHT] = m_outline[1];
        points[HANDLE_BOTTOM_RIGHT] = m_outline[2];
        points[HANDLE_BOTTOM_LEFT] = m_outline[3];
        auto mid = [](POINT a, POINT b) {
            return POINT{SaturateInt(((long long)a.x + b.x) / 2), SaturateInt(((long long)a.y + b.y) / 2)};
        };
        points[HANDLE_TOP] = mid(m_outline[0], m_outline[1]);
        points[HANDLE_RIGHT] = mid(m_outline[1], m_outline[2]);
        points[HANDLE_BOTTOM] = mid(m_outline[2], m_outline[3]);
        points[HANDLE_LEFT] = mid(m_outline[3], m_outline[0]);
        points[HANDLE_ROTATE] = POINT{m_rotateHandle.x, m_rotateHandle.y};
        points[HANDLE_MOVE] = POINT{m_centre.x, m_centre.y};
        for (int code = 1; code <= 10; ++code)
            m_handles[code] = RECT{SaturateInt((long long)points[code].x - 3), SaturateInt((long long)points[code].y - 3),
                                   SaturateInt((long long)points[code].x + 3), SaturateInt((long long)points[code].y + 3)};
    } else {
        m_flags = flags;
    }
    if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CText)) && !object->IsKindOf(RUNTIME_CLASS(CHeadline))
        && GetProfileValue("Debug", "AllowTextResize", 1) == 0)
        m_allHandles = 0;
}

static void InvertHandle(HDC hdc, const RECT& r, CPoint origin)
{
    RECT moved = {SaturateInt((long long)r.left + origin.x), SaturateInt((long long)r.top + origin.y),
                  SaturateInt((long long)r.right + origin.x), SaturateInt((long long)r.bottom + origin.y)};
    InvertRect(hdc, &moved);
}

void CTracker::Show(CDC* dc, BOOL show, BOOL dropEdge, CDrawable* object)
{
    if ((show ? 1u : 0u) == m_shown)
        return;
    m_shown = m_shown ? 0 : 1;
    // The outline and handles stay in page pixels, as the object's output rectangle and every
    // point the view passes; only the drawing goes to the window's place of the page.
    Setup(m_rect, m_angle, m_resolution, m_flags, m_rect, dropEdge, object);
    HDC hdc = dc->GetSafeHdc();
    CPoint scroll = HostScrollPosition();
    CPoint origin = HostPageOriginPixels() - scroll;
    POINT points[5];
    for (int i = 0; i < 5; ++i)
        points[i] = POINT{SaturateInt((long long)m_outline[i].x + origin.x), SaturateInt((long long)m_outline[i].y + origin.y)};
    int oldRop = SetROP2(hdc, R2_NOT);
    Polyline(hdc, points, 5);
    SetROP2(hdc, R2_COPYPEN);
    if ((m_flags & DRAWABLE_NO_RESIZE) == 0) {
        if (m_allHandles) {
            static const int CODES[6] = {1, 2, 3, 5, 6, 7};
            for (int code : CODES)
                InvertHandle(hdc, m_handles[code], origin);
        }
        InvertHandle(hdc, m_handles[HANDLE_RIGHT], origin);
        InvertHandle(hdc, m_handles[HANDLE_LEFT], origin);
    }
    if ((m_flags & DRAWABLE_NO_ROTATE) == 0) {
        const RECT& h4 = m_handles[HANDLE_RIGHT];
        SetROP2(hdc, R2_NOT);
        MoveToEx(hdc, SaturateInt(((long long)h4.left + h4.right) / 2 + origin.x),
                 SaturateInt(((long long)h4.top + h4.bottom) / 2 + origin.y), nullptr);
        LineTo(hdc, SaturateInt((long long)m_rotateHandle.x + origin.x), SaturateInt((long long)m_rotateHandle.y + origin.y));
        SetROP2(hdc, R2_COPYPEN);
        InvertHandle(hdc, m_handles[HANDLE_ROTATE], origin);
    }
    (void)oldRop;
}

int CTracker::HitTest(CPoint point)
{
    for (int code = 1; code <= 10; ++code) {
        if (!PtInRect(&m_handles[code], point))
            continue;
        switch (code) {
        case HANDLE_RIGHT:
        case HANDLE_LEFT: return (m_flags & DRAWABLE_NO_RESIZE) ? 0 : code;
        case HANDLE_ROTATE: return (m_flags & DRAWABLE_NO_ROTATE) ? 0 : code;
        case HANDLE_MOVE: return (m_flags & DRAWABLE_NO_MOVE) ? 0 : code;
        default: return (m_allHandles && (m_flags & DRAWABLE_NO_RESIZE) == 0) ? code : 0;
        }
    }
    if ((m_flags & DRAWABLE_NO_INSIDE_MOVE) == 0 && ContainsPoint(point) && (m_flags & DRAWABLE_NO_MOVE) == 0)
        return HANDLE_MOVE;
    return HANDLE_NONE;
}

void CTracker::AngleFromPoint(CPoint p)
{
    const CPoint c = m_centre;
    int dy = c.y - p.y;
    if (std::abs(dy) < m_snapTolerance) {
        m_angle = c.x > p.x ? 180.0 : 0.0;
    } else if (std::abs(c.x - p.x) < m_snapTolerance) {
        m_angle = c.y > p.y ? 90.0 : -90.0;
    } else {
        int dx = p.x - c.x;
        m_angle = std::atan2((double)dy, (double)dx) * 57.29577951308232;
    }
}

void CTracker::OffsetBy(int dx, int dy)
{
    // The outline and the handles go along, so that the tracker's box and its hit test follow
    // the move before it is shown again.
    m_rect.OffsetRect(dx, dy);
    for (POINT& p : m_outline)
        p = POINT{SaturateInt((long long)p.x + dx), SaturateInt((long long)p.y + dy)};
    m_centre.Offset(dx, dy);
    m_rotateHandle.Offset(dx, dy);
    for (int code = 1; code <= 10; ++code)
        OffsetRect(&m_handles[code], dx, dy);
}

void CTracker::SetLeft(int v)
{
    if (!(m_flags & TRACKER_HANDLES) || v < m_rect.right - 1)
        m_rect.left = v;
}

void CTracker::SetTop(int v)
{
    if (!(m_flags & TRACKER_HANDLES) || v < m_rect.bottom - 1)
        m_rect.top = v;
}

void CTracker::SetRight(int v)
{
    if (!(m_flags & TRACKER_HANDLES) || m_rect.left < v - 1)
        m_rect.right = v;
}

void CTracker::SetBottom(int v)
{
    if (!(m_flags & TRACKER_HANDLES) || m_rect.top < v - 1)
        m_rect.bottom = v;
}

void CTracker::ApplyTo(CDrawable* object)
{
    if ((object->m_flags & DRAWABLE_NO_ROTATE) == 0)
        object->m_angle = m_angle;
    object->m_outputRect = CDoubleRect(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    object->UpdateBoundsFromOutput();
    object->UpdateOutput();
}

BOOL CTracker::MakeRegion(CRgn& region)
{
    region.DeleteObject();
    POINT points[5];
    for (int i = 0; i < 5; ++i)
        points[i] = m_outline[i];
    return region.CreatePolygonRgn(points, 5, ALTERNATE);
}

BOOL CTracker::ContainsPoint(CPoint point)
{
    CRgn region;
    if (!MakeRegion(region))
        return FALSE;
    return region.PtInRegion(point);
}

CRect CTracker::GetBoundingBox()
{
    CRgn region;
    CRect box(0, 0, 0, 0);
    if (MakeRegion(region))
        region.GetRgnBox(&box);
    return box;
}
