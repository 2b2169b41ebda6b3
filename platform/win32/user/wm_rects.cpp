// Rectangle arithmetic: the USER rectangle helpers and the engine's rectangle sets.
#include <algorithm>

#include "platform/win32/user/wm_internal.h"

namespace w32
{

bool WmRectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT WmMakeRect(int left, int top, int right, int bottom)
{
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

RECT WmRectIntersect(const RECT& a, const RECT& b)
{
    RECT r = WmMakeRect(std::max(a.left, b.left), std::max(a.top, b.top),
                        std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (WmRectEmpty(r))
        return WmMakeRect(0, 0, 0, 0);
    return r;
}

RECT WmRectOffset(const RECT& r, int dx, int dy)
{
    return WmMakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

bool WmRectContains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT CRectSet::Bounds() const
{
    if (m_rects.empty())
        return WmMakeRect(0, 0, 0, 0);
    RECT b = m_rects[0];
    for (const RECT& r : m_rects)
    {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

// The parts of `r` outside `cut`, as up to four rectangles.
static void SubtractOne(const RECT& r, const RECT& cut, std::vector<RECT>& out)
{
    RECT i = WmRectIntersect(r, cut);
    if (WmRectEmpty(i))
    {
        out.push_back(r);
        return;
    }
    if (r.top < i.top)
        out.push_back(WmMakeRect(r.left, r.top, r.right, i.top));
    if (i.bottom < r.bottom)
        out.push_back(WmMakeRect(r.left, i.bottom, r.right, r.bottom));
    if (r.left < i.left)
        out.push_back(WmMakeRect(r.left, i.top, i.left, i.bottom));
    if (i.right < r.right)
        out.push_back(WmMakeRect(i.right, i.top, r.right, i.bottom));
}

void CRectSet::Add(const RECT& rect)
{
    if (WmRectEmpty(rect))
        return;
    std::vector<RECT> pieces{rect};
    for (const RECT& existing : m_rects)
    {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            SubtractOne(p, existing, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    // Keep the set small: a piece that shares a full edge with another merges into it.
    bool merged = true;
    while (merged && m_rects.size() > 1)
    {
        merged = false;
        for (size_t i = 0; i < m_rects.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < m_rects.size() && !merged; ++j)
            {
                RECT& a = m_rects[i];
                const RECT& b = m_rects[j];
                if (a.left == b.left && a.right == b.right &&
                    (a.bottom == b.top || b.bottom == a.top))
                {
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                    merged = true;
                }
                else if (a.top == b.top && a.bottom == b.bottom &&
                         (a.right == b.left || b.right == a.left))
                {
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                    merged = true;
                }
                if (merged)
                    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    }
}

void CRectSet::Add(const CRectSet& other)
{
    for (const RECT& r : other.m_rects)
        Add(r);
}

void CRectSet::Subtract(const RECT& rect)
{
    if (WmRectEmpty(rect) || m_rects.empty())
        return;
    std::vector<RECT> out;
    for (const RECT& r : m_rects)
        SubtractOne(r, rect, out);
    m_rects.swap(out);
}

void CRectSet::Subtract(const CRectSet& other)
{
    for (const RECT& r : other.m_rects)
        Subtract(r);
}

void CRectSet::Intersect(const RECT& rect)
{
    std::vector<RECT> out;
    for (const RECT& r : m_rects)
    {
        RECT i = WmRectIntersect(r, rect);
        if (!WmRectEmpty(i))
            out.push_back(i);
    }
    m_rects.swap(out);
}

void CRectSet::Intersect(const CRectSet& other)
{
    CRectSet result;
    for (const RECT& o : other.m_rects)
    {
        for (const RECT& r : m_rects)
        {
            RECT i = WmRectIntersect(r, o);
            if (!WmRectEmpty(i))
                result.m_rects.push_back(i); // pieces of disjoint sets stay disjoint
        }
    }
    m_rects.swap(result.m_rects);
}

void CRectSet::Offset(int dx, int dy)
{
    for (RECT& r : m_rects)
        r = WmRectOffset(r, dx, dy);
}

bool CRectSet::Intersects(const RECT& rect) const
{
    for (const RECT& r : m_rects)
        if (!WmRectEmpty(WmRectIntersect(r, rect)))
            return true;
    return false;
}

bool CRectSet::Contains(POINT point) const
{
    for (const RECT& r : m_rects)
        if (WmRectContains(r, point))
            return true;
    return false;
}

} // namespace w32

using namespace w32;

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = WmMakeRect(left, top, right, bottom);
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source)
{
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = WmRectOffset(*rect, dx, dy);
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b)
        return FALSE;
    if (WmRectEmpty(*a) || WmRectEmpty(*b))
    {
        *destination = WmMakeRect(0, 0, 0, 0);
        return FALSE;
    }
    *destination = WmRectIntersect(*a, *b);
    return !WmRectEmpty(*destination);
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b)
        return FALSE;
    bool emptyA = WmRectEmpty(*a);
    bool emptyB = WmRectEmpty(*b);
    if (emptyA && emptyB)
    {
        *destination = WmMakeRect(0, 0, 0, 0);
        return FALSE;
    }
    if (emptyA)
        *destination = *b;
    else if (emptyB)
        *destination = *a;
    else
        *destination = WmMakeRect(std::min(a->left, b->left), std::min(a->top, b->top),
                                  std::max(a->right, b->right), std::max(a->bottom, b->bottom));
    return TRUE;
}

// Windows cuts b off a only where b spans a whole side of a, so the result stays a rectangle.
BOOL WINAPI SubtractRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b)
        return FALSE;
    RECT r = *a;
    if (WmRectEmpty(r))
    {
        *destination = WmMakeRect(0, 0, 0, 0);
        return FALSE;
    }
    RECT i;
    if (IntersectRect(&i, a, b))
    {
        if (i.left == r.left && i.right == r.right)
        {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
        else if (i.top == r.top && i.bottom == r.bottom)
        {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        }
    }
    if (WmRectEmpty(r))
    {
        *destination = WmMakeRect(0, 0, 0, 0);
        return FALSE;
    }
    *destination = r;
    return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI IsRectEmpty(const RECT* rect)
{
    return !rect || WmRectEmpty(*rect);
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point)
{
    return rect && WmRectContains(*rect, point);
}
