// Harness input and screen pixels at points of a window's client area, for tests that drive
// palettes and their controls on the headless screen. None of these pump the messages: the
// callers settle the way their palettes need.
#pragma once

#include <win32.h>
#include <win32_harness.h>

#include <initializer_list>
#include <vector>

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/window.h"

namespace kiln_test
{

inline COLORREF PixelInWindow(const CWindow* window, CIntPoint client)
{
    const CIntPoint s = window->ClientToScreenPoint(client);
    return w32::HarnessScreenPixel(s.x, s.y);
}

inline void ClickInWindow(const CWindow* window, CIntPoint client)
{
    const CIntPoint s = window->ClientToScreenPoint(client);
    w32::HarnessClick(s.x, s.y);
}

// A press at the first point, one move to each further point, the release at the last.
inline void DragInWindow(const CWindow* window, std::initializer_list<CIntPoint> points)
{
    auto it = points.begin();
    CIntPoint s = window->ClientToScreenPoint(*it);
    w32::HarnessMouseDown(s.x, s.y);
    for (++it; it != points.end(); ++it)
    {
        s = window->ClientToScreenPoint(*it);
        w32::HarnessMouseMove(s.x, s.y);
    }
    w32::HarnessMouseUp(s.x, s.y);
}

// A move to and a press at a screen point, then each further screen point moved to four times
// (the tracking loops poll, so a single move may go unseen), the release at the last.
inline void DragThroughScreenPoints(CIntPoint from, const std::vector<CIntPoint>& screen)
{
    w32::HarnessMouseMove(from.x, from.y);
    w32::HarnessMouseDown(from.x, from.y);
    CIntPoint last = from;
    for (CIntPoint p : screen)
        for (int i = 0; i < 4; ++i)
        {
            w32::HarnessMouseMove(p.x, p.y);
            last = p;
        }
    w32::HarnessMouseUp(last.x, last.y);
}

} // namespace kiln_test
