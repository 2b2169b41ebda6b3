// Saved bits: the screen under a top-level window of a CS_SAVEBITS class (menus, dialogs, list
// drop-downs) is kept while the window shows, so that hiding it puts those pixels back at once
// instead of asking every window under it to erase and paint again. Where a window under it
// may have drawn in the meantime the copy is stale, and that part is painted as usual.
#include <algorithm>
#include <climits>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

// A top-level window's place in the desktop's list, top first; INT_MAX for the desktop and
// windows not in the list, which lie under every top-level window.
int StackPlace(HWND topLevel)
{
    const CWindowState* desktop = FindWindowState(Wm().m_desktop);
    if (!desktop)
        return INT_MAX;
    const std::vector<HWND>& c = desktop->m_children;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == topLevel)
            return static_cast<int>(i);
    return INT_MAX;
}

} // namespace

void SaveBitsUnder(CWindowState* w)
{
    ForgetSavedBits(w->m_handle);
    Surface& screen = ScreenSurface();
    RECT r = WmRectIntersect(WindowRectOnScreen(w),
                             WmMakeRect(0, 0, screen.m_width, screen.m_height));
    if (WmRectEmpty(r))
        return;
    CSavedBits saved;
    saved.m_window = w->m_handle;
    saved.m_rect = r;
    saved.m_screenWidth = screen.m_width;
    saved.m_screenHeight = screen.m_height;
    const int width = r.right - r.left;
    saved.m_pixels.resize(static_cast<size_t>(width) * (r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
    {
        const uint32_t* from = screen.Row(y) + r.left;
        std::copy(from, from + width, saved.m_pixels.begin() + static_cast<long>(y - r.top) * width);
    }
    Wm().m_savedBits.push_back(std::move(saved));
}

CRectSet RestoreBitsUnder(CWindowState* w, const CRectSet& exposed)
{
    auto& all = Wm().m_savedBits;
    auto it = std::find_if(all.begin(), all.end(),
                           [w](const CSavedBits& s) { return s.m_window == w->m_handle; });
    if (it == all.end())
        return exposed;
    CSavedBits saved = std::move(*it);
    all.erase(it);
    Surface& screen = ScreenSurface();
    if (screen.m_width != saved.m_screenWidth || screen.m_height != saved.m_screenHeight)
        return exposed;
    CRectSet restore = exposed;
    restore.Intersect(saved.m_rect);
    restore.Subtract(saved.m_stale);
    if (restore.IsEmpty())
        return exposed;
    const int width = saved.m_rect.right - saved.m_rect.left;
    for (const RECT& r : restore.Rects())
        for (int y = r.top; y < r.bottom; ++y)
        {
            auto from = saved.m_pixels.begin() +
                        static_cast<long>(y - saved.m_rect.top) * width +
                        (r.left - saved.m_rect.left);
            std::copy(from, from + (r.right - r.left), screen.Row(y) + r.left);
        }
    screen.MarkChanged();
    CRectSet rest = exposed;
    rest.Subtract(restore);
    return rest;
}

void ForgetSavedBits(HWND hwnd)
{
    auto& all = Wm().m_savedBits;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [hwnd](const CSavedBits& s) { return s.m_window == hwnd; }),
              all.end());
}

void DiscardSavedBitsUnder(HWND drawn, const CRectSet& screenArea)
{
    auto& all = Wm().m_savedBits;
    if (all.empty() || screenArea.IsEmpty())
        return;
    HWND top = TopLevelOf(drawn);
    const int place = StackPlace(top);
    for (CSavedBits& s : all)
    {
        // The window itself and the windows above it draw nothing under it.
        if (s.m_window == top || place < StackPlace(s.m_window))
            continue;
        CRectSet under = screenArea;
        under.Intersect(s.m_rect);
        s.m_stale.Add(under);
    }
}

void DiscardAllSavedBits()
{
    for (CSavedBits& s : Wm().m_savedBits)
        s.m_stale = CRectSet(s.m_rect);
}

CRectSet IntendedDrawingArea(const CWindowState* w, bool wholeWindow,
                             const std::vector<RECT>* clip)
{
    // Where the window could draw if nothing lay over it: its rectangle within its parents'.
    RECT r = wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
    for (const CWindowState* c = w; c && c->m_parent; c = FindWindowState(c->m_parent))
        if (const CWindowState* p = FindWindowState(c->m_parent))
            r = WmRectIntersect(r, ClientRectOnScreen(p));
    CRectSet area(r);
    if (clip)
    {
        CRectSet within;
        for (const RECT& piece : *clip)
            within.Add(piece);
        area.Intersect(within);
    }
    return area;
}

} // namespace w32
