// Update regions and painting: invalidation, WM_PAINT, BeginPaint/EndPaint, erasing with the
// class brush, scrolling a window's pixels.
#include <algorithm>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/gdi/gdi_objects.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

RECT ClientBox(const CWindowState* w)
{
    return WmMakeRect(0, 0, w->m_client.right - w->m_client.left,
                      w->m_client.bottom - w->m_client.top);
}

CRectSet RegionToSet(HRGN region)
{
    CRectSet set;
    RegionObject* r = FindRegion(region);
    if (!r)
        return set;
    for (const RECT& rect : r->m_region.Rects())
        set.Add(rect);
    return set;
}

void ChildrenUpdate(CWindowState* w, const CRectSet& clientArea, bool erase, bool allChildren)
{
    for (HWND h : w->m_children)
    {
        CWindowState* c = FindWindowState(h);
        if (!c || !(c->m_style & WS_VISIBLE))
            continue;
        CRectSet part = clientArea;
        part.Intersect(c->m_window);
        if (part.IsEmpty())
            continue;
        bool frame = false;
        {
            CRectSet nonClient = part;
            nonClient.Subtract(c->m_client);
            frame = !nonClient.IsEmpty();
        }
        part.Offset(-c->m_client.left, -c->m_client.top);
        AddUpdate(c, part, erase, frame, allChildren);
    }
}

bool PaintsUnderChildren(const CWindowState* w)
{
    return !(w->m_style & WS_CLIPCHILDREN) && w->m_parent;
}

void Validate(CWindowState* w, const CRectSet* clientArea, bool children)
{
    if (clientArea)
        w->m_update.Subtract(*clientArea);
    else
        w->m_update.Clear();
    if (w->m_update.IsEmpty())
    {
        w->m_erasePending = false;
        w->m_internalPaint = false;
    }
    if (!children)
        return;
    for (HWND h : w->m_children)
    {
        CWindowState* c = FindWindowState(h);
        if (!c)
            continue;
        if (clientArea)
        {
            CRectSet part = *clientArea;
            part.Offset(-c->m_client.left, -c->m_client.top);
            Validate(c, &part, true);
        }
        else
            Validate(c, nullptr, true);
    }
}

HWND FindPaintIn(CWindowState* w)
{
    if (!w || !(w->m_style & WS_VISIBLE))
        return nullptr;
    if (w->m_frameUpdate && w->m_update.IsEmpty() && !w->m_internalPaint && w->m_parent)
        PaintNonClient(w->m_handle);
    if (!(w = FindWindowState(w->m_handle)))
        return nullptr;
    if (!w->m_update.IsEmpty() || w->m_internalPaint || (w->m_frameUpdate && !w->m_parent))
        return w->m_handle;
    std::vector<HWND> children = w->m_children;
    for (HWND h : children)
    {
        HWND found = FindPaintIn(FindWindowState(h));
        if (found)
            return found;
    }
    return nullptr;
}

void InvalidateTree(CWindowState* w, const CRectSet& screenArea)
{
    if (!w || !(w->m_style & WS_VISIBLE))
        return;
    bool clipChildren = (w->m_style & WS_CLIPCHILDREN) || !w->m_parent;
    CRectSet client = VisibleScreenArea(w, false, clipChildren);
    client.Intersect(screenArea);
    if (!client.IsEmpty())
    {
        POINT o = ClientOriginOnScreen(w);
        client.Offset(-o.x, -o.y);
        w->m_update.Add(client);
        w->m_erasePending = true;
    }
    if (w->m_parent)
    {
        CRectSet whole = VisibleScreenArea(w, true, true);
        whole.Subtract(ClientRectOnScreen(w));
        if (whole.Intersects(screenArea.Bounds()))
        {
            whole.Intersect(screenArea);
            if (!whole.IsEmpty())
                w->m_frameUpdate = true;
        }
    }
    for (HWND h : w->m_children)
        InvalidateTree(FindWindowState(h), screenArea);
}

} // namespace

void AddUpdate(CWindowState* w, const CRectSet& clientArea, bool erase, bool frame,
               bool allChildren)
{
    if (!w || !(w->m_style & WS_VISIBLE))
        return;
    CRectSet part = clientArea;
    part.Intersect(ClientBox(w));
    if (!part.IsEmpty())
    {
        w->m_update.Add(part);
        if (erase)
            w->m_erasePending = true;
    }
    if (frame)
        w->m_frameUpdate = true;
    if (allChildren || PaintsUnderChildren(w))
        ChildrenUpdate(w, part, erase, allChildren);
}

void InvalidateWholeWindow(HWND hwnd, bool erase)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return;
    AddUpdate(w, CRectSet(ClientBox(w)), erase, true, true);
}

void InvalidateScreenArea(const CRectSet& screenArea, HWND)
{
    if (screenArea.IsEmpty())
        return;
    InvalidateTree(FindWindowState(Wm().m_desktop), screenArea);
}

bool NeedsPaint(const CWindowState* w)
{
    return w && (!w->m_update.IsEmpty() || w->m_internalPaint || w->m_frameUpdate);
}

HWND FindWindowToPaint(HWND filter)
{
    EnsureWindowManager();
    CWindowState* start = FindWindowState(filter ? filter : Wm().m_desktop);
    if (!start || !IsReallyVisible(start))
        return nullptr;
    return FindPaintIn(start);
}

void PaintNonClient(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !w->m_frameUpdate)
        return;
    w->m_frameUpdate = false;
    if (!IsReallyVisible(w))
        return;
    SendTo(hwnd, WM_NCPAINT, 1, 0);
}

} // namespace w32

using namespace w32;

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !paint)
        return nullptr;
    CaretHideForPaint(hwnd);
    if (w->m_frameUpdate)
        PaintNonClient(hwnd);
    if (!(w = FindWindowState(hwnd)))
        return nullptr;
    CRectSet region = w->m_update;
    region.Intersect(ClientBox(w));
    bool erase = w->m_erasePending;
    w->m_update.Clear();
    w->m_erasePending = false;
    w->m_internalPaint = false;
    POINT o = ClientOriginOnScreen(w);
    CRectSet screen = region;
    screen.Offset(o.x, o.y);
    HDC dc = OpenWindowDcClipped(hwnd, false, screen.Rects());
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = region.Bounds();
    w->m_inPaint = true;
    if (erase && dc)
        paint->fErase = SendTo(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0) ? FALSE : TRUE;
    else
        paint->fErase = erase ? TRUE : FALSE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    if (paint->hdc)
        ReleaseDC(hwnd, paint->hdc);
    if (CWindowState* w = FindWindowState(hwnd))
        w->m_inPaint = false;
    CaretShowAfterPaint(hwnd);
    return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    EnsureWindowManager();
    if (!hwnd)
        hwnd = Wm().m_desktop;
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    CRectSet area;
    if (region)
        area = RegionToSet(region);
    else if (rect)
        area.Add(*rect);
    else
        area.Add(ClientBox(w));
    bool children =
        (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->m_style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE)
    {
        if (flags & RDW_FRAME)
            w->m_frameUpdate = true;
        if (children)
            AddUpdate(w, area, (flags & RDW_ERASE) != 0, false, (flags & RDW_ALLCHILDREN) != 0);
        else if (w->m_style & WS_VISIBLE)
        {
            // RDW_NOCHILDREN keeps the area to this window alone.
            CRectSet part = area;
            part.Intersect(ClientBox(w));
            w->m_update.Add(part);
            if ((flags & RDW_ERASE) && !part.IsEmpty())
                w->m_erasePending = true;
        }
    }
    if (flags & RDW_INTERNALPAINT)
        w->m_internalPaint = true;
    if (flags & RDW_VALIDATE)
    {
        CRectSet clip = area;
        Validate(w, (rect || region) ? &clip : nullptr, children);
        if (flags & RDW_NOFRAME)
            w->m_frameUpdate = false;
        if (flags & RDW_NOINTERNALPAINT)
            w->m_internalPaint = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
    {
        if (flags & RDW_UPDATENOW)
            UpdateWindow(hwnd);
        else if ((w = FindWindowState(hwnd)) && w->m_frameUpdate)
            PaintNonClient(hwnd);
    }
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    EnsureWindowManager();
    if (!hwnd)
    {
        // Every window repaints.
        CRectSet all(WindowRectOnScreen(FindWindowState(Wm().m_desktop)));
        InvalidateScreenArea(all, nullptr);
        return TRUE;
    }
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    CRectSet area(rect ? *rect : ClientBox(w));
    AddUpdate(w, area, erase != FALSE, false, false);
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    CRectSet area = region ? RegionToSet(region) : CRectSet(ClientBox(w));
    AddUpdate(w, area, erase != FALSE, false, false);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    if (!rect)
    {
        Validate(w, nullptr, false);
        return TRUE;
    }
    CRectSet area(*rect);
    Validate(w, &area, false);
    return TRUE;
}

BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    if (!region)
    {
        Validate(w, nullptr, false);
        return TRUE;
    }
    CRectSet area = RegionToSet(region);
    Validate(w, &area, false);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    CRectSet region = w->m_update;
    region.Intersect(ClientBox(w));
    if (rect)
        *rect = region.Bounds();
    if (erase && w->m_erasePending && !region.IsEmpty())
    {
        HDC dc = GetDC(hwnd);
        if (dc)
        {
            POINT o = ClientOriginOnScreen(w);
            CRectSet screen = region;
            screen.Offset(o.x, o.y);
            ReleaseDC(hwnd, dc);
            HDC clipped = OpenWindowDcClipped(hwnd, false, screen.Rects());
            w->m_erasePending = false;
            SendTo(hwnd, WM_ERASEBKGND, (WPARAM)clipped, 0);
            ReleaseDC(hwnd, clipped);
        }
    }
    return region.IsEmpty() ? FALSE : TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !region)
        return ERROR;
    CRectSet area = w->m_update;
    area.Intersect(ClientBox(w));
    SetRectRgn(region, 0, 0, 0, 0);
    for (const RECT& r : area.Rects())
    {
        HRGN piece = CreateRectRgnIndirect(&r);
        CombineRgn(region, region, piece, RGN_OR);
        DeleteObject(piece);
    }
    if (erase)
    {
        RECT dummy;
        GetUpdateRect(hwnd, &dummy, TRUE);
    }
    if (area.IsEmpty())
        return NULLREGION;
    return area.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    // This window first, then its children, each painted synchronously.
    if (w->m_frameUpdate)
        PaintNonClient(hwnd);
    if ((w = FindWindowState(hwnd)) && IsReallyVisible(w) &&
        (!w->m_update.IsEmpty() || w->m_internalPaint))
        SendTo(hwnd, WM_PAINT, 0, 0);
    if (!(w = FindWindowState(hwnd)))
        return TRUE;
    std::vector<HWND> children = w->m_children;
    for (HWND h : children)
    {
        CWindowState* c = FindWindowState(h);
        if (c && (c->m_style & WS_VISIBLE))
            UpdateWindow(h);
    }
    return TRUE;
}

BOOL WINAPI LockWindowUpdate(HWND)
{
    return TRUE;
}

int WINAPI ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                          HRGN updateRegion, LPRECT updateRect, UINT flags)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return ERROR;
    RECT box = ClientBox(w);
    RECT source = scroll ? WmRectIntersect(*scroll, box) : box;
    RECT limit = clip ? WmRectIntersect(*clip, box) : box;
    CRectSet exposed;
    if (IsReallyVisible(w) && !WmRectEmpty(source))
    {
        // Move the pixels that stay visible; everything the move uncovers, and whatever of the
        // destination could not be copied from visible pixels, is repainted.
        POINT o = ClientOriginOnScreen(w);
        bool clipChildren = (w->m_style & WS_CLIPCHILDREN) != 0;
        CRectSet visible =
            VisibleScreenArea(w, false, clipChildren && !(flags & SW_SCROLLCHILDREN));
        visible.Offset(-o.x, -o.y);
        CRectSet movable = visible;
        movable.Intersect(source);
        CRectSet target = movable;
        target.Offset(dx, dy);
        target.Intersect(limit);
        target.Intersect(visible);
        HDC dc = GetDC(hwnd);
        if (dc)
        {
            // Copy in an order that never reads pixels already overwritten.
            std::vector<RECT> pieces = target.Rects();
            std::sort(pieces.begin(), pieces.end(),
                      [dx, dy](const RECT& a, const RECT& b)
                      {
                          if (dy != 0 && a.top != b.top)
                              return dy > 0 ? a.top > b.top : a.top < b.top;
                          return dx > 0 ? a.left > b.left : a.left < b.left;
                      });
            for (const RECT& r : pieces)
                BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dc, r.left - dx,
                       r.top - dy, SRCCOPY);
            ReleaseDC(hwnd, dc);
        }
        CRectSet dest(WmRectIntersect(WmRectOffset(source, dx, dy), limit));
        dest.Add(source);
        dest.Intersect(limit);
        exposed = dest;
        exposed.Subtract(target);
        // Pending update moves with the pixels.
        CRectSet moved = w->m_update;
        moved.Intersect(source);
        w->m_update.Subtract(source);
        moved.Offset(dx, dy);
        moved.Intersect(limit);
        w->m_update.Add(moved);
    }
    else
    {
        CRectSet all(limit);
        exposed = all;
    }
    if (flags & SW_SCROLLCHILDREN)
    {
        std::vector<HWND> children = w->m_children;
        for (HWND h : children)
        {
            CWindowState* c = FindWindowState(h);
            if (!c)
                continue;
            if (!scroll || !WmRectEmpty(WmRectIntersect(c->m_window, source)))
                SetWindowPos(h, nullptr, c->m_window.left + dx, c->m_window.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
        w = FindWindowState(hwnd);
        if (!w)
            return ERROR;
    }
    if (flags & SW_INVALIDATE)
        AddUpdate(w, exposed, (flags & SW_ERASE) != 0, false, (flags & SW_SCROLLCHILDREN) != 0);
    if (updateRegion)
    {
        SetRectRgn(updateRegion, 0, 0, 0, 0);
        for (const RECT& r : exposed.Rects())
        {
            HRGN piece = CreateRectRgnIndirect(&r);
            CombineRgn(updateRegion, updateRegion, piece, RGN_OR);
            DeleteObject(piece);
        }
    }
    if (updateRect)
        *updateRect = exposed.Bounds();
    if (exposed.IsEmpty())
        return NULLREGION;
    return exposed.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    UINT flags = SW_INVALIDATE | SW_ERASE;
    if (!scroll)
        flags |= SW_SCROLLCHILDREN;
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
