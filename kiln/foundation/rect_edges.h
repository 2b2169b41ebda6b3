// The edge arithmetic that the integer and the real rectangle share: both hold left, top, right
// and bottom, are built from them in that order and are empty unless left < right and
// top < bottom.
#pragma once

#include <algorithm>

template <class Rect>
bool EdgesEqual(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Edges may coincide.
template <class Rect>
bool EdgesContain(const Rect& outer, const Rect& r)
{
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
           r.bottom <= outer.bottom;
}

// May be empty or inverted.
template <class Rect>
Rect EdgesIntersect(const Rect& a, const Rect& b)
{
    return Rect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
}

// With no test for empty operands.
template <class Rect>
Rect EdgesUnion(const Rect& a, const Rect& b)
{
    return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
}

// The union of the non-empty operands; neither: the default rectangle.
template <class Rect>
Rect EdgesUnionNonEmpty(const Rect& a, const Rect& b)
{
    const bool useA = a.IsNotEmpty();
    const bool useB = b.IsNotEmpty();
    if (useA && useB)
        return EdgesUnion(a, b);
    if (useA)
        return a;
    if (useB)
        return b;
    return Rect();
}
