#include "kiln/tools/crop_frame.h"

#include <algorithm>
#include <cstdlib>

namespace
{

CIntRect NormalizedRect(CIntPoint a, CIntPoint b)
{
    return CIntRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

CRealRect ViewRectToImage(ICropFrameWindow* window, const CIntRect& r)
{
    const CRealPoint a = window->ViewToImage(r.TopLeft());
    const CRealPoint b = window->ViewToImage(r.BottomRight());
    return CRealRect(a.x, a.y, b.x, b.y);
}

int Truncated(double v)
{
    return static_cast<int>(v);
}

CIntPoint ClampToRect(CIntPoint p, const CIntRect& r)
{
    return CIntPoint(std::clamp(p.x, r.left, std::max(r.left, r.right - 1)),
                     std::clamp(p.y, r.top, std::max(r.top, r.bottom - 1)));
}

} // namespace

bool HaveSameSign(int a, int b)
{
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

CIntPoint ConstrainCropPoint(CIntPoint press, CIntPoint cursor, const CToolSizeSettings& settings,
                             bool shiftAtPress)
{
    const bool ratio = settings.mode == 1;
    if (!ratio && !(settings.mode == 0 && shiftAtPress))
        return cursor;
    double factor = 1.0;
    bool dependentVertical = true;
    if (ratio && settings.width != settings.height && settings.width > 0 && settings.height > 0)
    {
        factor = static_cast<double>(std::min(settings.width, settings.height)) /
                 std::max(settings.width, settings.height);
        dependentVertical = !(settings.width < settings.height);
    }
    const CIntPoint d = cursor - press;
    const bool same = HaveSameSign(d.x, d.y);
    if (dependentVertical || shiftAtPress)
    {
        const int dy = Truncated(factor * d.x);
        return CIntPoint(cursor.x, same ? press.y + dy : press.y - dy);
    }
    const int dx = Truncated(factor * d.y);
    return CIntPoint(same ? press.x + dx : press.x - dx, cursor.y);
}

CIntPoint DiagonalHandlePoint(CIntPoint press, CIntPoint cursor)
{
    const CIntPoint d = cursor - press;
    return CIntPoint(cursor.x, HaveSameSign(d.x, d.y) ? press.y + d.x : press.y - d.x);
}

CIntRect CCropFrame::GetViewRect(ICropFrameWindow* window) const
{
    const CIntPoint a = window->ImageToView(CRealPoint(m_rect.left, m_rect.top));
    const CIntPoint b = window->ImageToView(CRealPoint(m_rect.right, m_rect.bottom));
    return CIntRect(a.x, a.y, b.x, b.y);
}

CIntRect CCropFrame::GetHandleRect(int handle, ICropFrameWindow* window) const
{
    const CIntRect v = GetViewRect(window);
    CIntPoint p;
    switch (handle)
    {
    case 1:
        p = CIntPoint(v.left + 1, v.top + 1);
        break;
    case 2:
        p = CIntPoint(v.right - 1, v.top + 1);
        break;
    case 3:
        p = CIntPoint(v.right - 1, v.bottom - 1);
        break;
    default:
        p = CIntPoint(v.left + 1, v.bottom - 1);
        break;
    }
    return CIntRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
}

int CCropFrame::HitHandle(CIntPoint point, int* handle, ICropFrameWindow* window) const
{
    for (int h = 1; h <= CROP_HANDLE_COUNT; ++h)
        if (GetHandleRect(h, window).ContainsPoint(point))
        {
            *handle = h;
            return 1;
        }
    return 0;
}

int CCropFrame::GetCursor(CIntPoint point, ICropFrameWindow* window)
{
    int handle = 0;
    if (HitHandle(point, &handle, window))
        return CROP_CURSOR_HANDLE;
    if (GetViewRect(window).ContainsPoint(point) && window->IsCropToolCurrent())
        return window->IsAltDown() ? CROP_CURSOR_INSIDE_ALT : CROP_CURSOR_INSIDE;
    return CROP_CURSOR_OUTSIDE;
}

void CCropFrame::MoveHandle(CIntPoint point, int handle, ICropFrameWindow* window)
{
    const CRealPoint p = window->ViewToImage(point);
    CRealRect& r = m_rect;
    switch (handle)
    {
    case 1:
        r.top = std::min(p.y, r.bottom - 1);
        r.left = std::min(p.x, r.right - 1);
        break;
    case 2:
        r.top = std::min(p.y, r.bottom - 1);
        r.right = std::max(p.x, r.left + 1);
        break;
    case 3:
        r.bottom = std::max(p.y, r.top + 1);
        r.right = std::max(p.x, r.left + 1);
        break;
    case 4:
        r.bottom = std::max(p.y, r.top + 1);
        r.left = std::min(p.x, r.right - 1);
        break;
    default:
        break;
    }
}

void CCropFrame::DrawParts(ICropFrameWindow* window, const CIntRect* clip, bool frame, bool handles)
{
    window->BeginFrameDrawing();
    window->SaveDrawState();
    window->IntersectClip(window->GetViewRect());
    if (clip)
        window->IntersectClip(*clip);
    if (frame)
        window->DrawXorRect(GetViewRect(window));
    if (handles)
        for (int h : {1, 2, 4, 3})
            window->InvertRect(GetHandleRect(h, window));
    window->RestoreDrawState();
    window->EndFrameDrawing();
}

void CCropFrame::Draw(ICropFrameWindow* window)
{
    DrawParts(window, nullptr, true, m_handlesShown != 0);
}

void CCropFrame::Draw(ICropFrameWindow* window, const CIntRect& clip)
{
    DrawParts(window, &clip, true, m_handlesShown != 0);
}

void CCropFrame::DrawHandles(ICropFrameWindow* window)
{
    DrawParts(window, nullptr, false, true);
}

void CCropFrame::DragNew(ICropFrameWindow* window, CIntPoint press)
{
    m_handlesShown = 0;
    m_rect = ViewRectToImage(window, CIntRect(press.x, press.y, press.x, press.y));
    const bool shiftAtPress = window->IsShiftDown() != 0;
    window->ConfineCursor(window->GetClientRect());
    Draw(window);
    CIntPoint last = press;
    while (window->IsButtonDown())
    {
        // The keys first: each look may take the pointer's next move, and the position read
        // after them is the latest.
        const bool alt = window->IsAltDown() != 0;
        const CIntPoint cursor = window->GetCursorPosition();
        if (m_settings.mode == 2)
        {
            if (cursor != last)
            {
                last = cursor;
                CRealPoint topLeft = window->ViewToImage(cursor);
                if (alt)
                {
                    topLeft.x -= m_settings.width / 2.0;
                    topLeft.y -= m_settings.height / 2.0;
                }
                Draw(window);
                m_rect = CRealRect(topLeft.x, topLeft.y, topLeft.x + m_settings.width,
                                   topLeft.y + m_settings.height);
                Draw(window);
                window->ShowFrameSize(m_rect);
            }
        }
        else
        {
            const CIntPoint point = ConstrainCropPoint(press, cursor, m_settings, shiftAtPress);
            if (point != last)
            {
                last = point;
                // With Alt the press is the centre; the far corner mirrors the constrained
                // point so that the ratio holds there too.
                const CIntPoint from = alt ? press + press - point : press;
                Draw(window);
                m_rect = ViewRectToImage(window, NormalizedRect(from, point));
                Draw(window);
                window->ShowFrameSize(m_rect);
            }
        }
        window->RefreshSomeEntries();
    }
    m_handlesShown = 1;
    DrawHandles(window);
    window->ReleaseCursor();
}

int CCropFrame::DragHandle(ICropFrameWindow* window, CIntPoint press)
{
    int handle = 0;
    if (!HitHandle(press, &handle, window))
        return 0;
    CIntPoint last = press;
    while (window->IsButtonDown())
    {
        const bool shift = window->IsShiftDown() != 0;
        CIntPoint point = ClampToRect(window->GetCursorPosition(), window->GetViewRect());
        if (shift)
            point = DiagonalHandlePoint(press, point);
        if (point != last)
        {
            last = point;
            Draw(window);
            MoveHandle(point, handle, window);
            Draw(window);
            window->ShowFrameSize(m_rect);
        }
        window->RefreshSomeEntries();
    }
    return 1;
}
