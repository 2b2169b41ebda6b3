#include <mfc.h>

#include <algorithm>

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    CRect a(lpRect1), b(lpRect2);
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    *this = r;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    CRect a(lpRect1), b(lpRect2);
    if (a.IsRectEmpty() && b.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    if (a.IsRectEmpty())
        *this = b;
    else if (b.IsRectEmpty())
        *this = a;
    else
        *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
    return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
{
    CRect a(lpRectSrc1), b(lpRectSrc2);
    if (a.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    CRect overlap;
    if (!overlap.IntersectRect(&a, &b))
    {
        *this = a;
        return TRUE;
    }
    // Only a cut that takes a whole side away leaves a rectangle smaller than the source.
    if (overlap.top == a.top && overlap.bottom == a.bottom)
    {
        if (overlap.left == a.left)
            a.left = overlap.right;
        else if (overlap.right == a.right)
            a.right = overlap.left;
    }
    else if (overlap.left == a.left && overlap.right == a.right)
    {
        if (overlap.top == a.top)
            a.top = overlap.bottom;
        else if (overlap.bottom == a.bottom)
            a.bottom = overlap.top;
    }
    if (a.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    *this = a;
    return TRUE;
}
