// The document window's arithmetic: zoom limits, scroll limits, centring, the zoom tool's
// steps, window placement and the cursor table.
#include "kiln/app/document_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kiln/app/cursors.h"

CIntPoint g_cascadeOffset(2, 2);
int g_cascadeCount = 0;

namespace doc_view
{

std::int32_t ShiftBy(std::int32_t value, int count)
{
    if (count >= 0)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << (count & 31));
    return value >> ((-count) & 31);
}

CIntPoint ShiftBy(CIntPoint p, int count)
{
    return CIntPoint(ShiftBy(p.x, count), ShiftBy(p.y, count));
}

CIntRect ShiftBy(const CIntRect& r, int count)
{
    return CIntRect(ShiftBy(r.left, count), ShiftBy(r.top, count), ShiftBy(r.right, count),
                    ShiftBy(r.bottom, count));
}

int MaxZoomForSide(int side)
{
    int count = 0;
    if (side > MAX_ZOOMED_SIDE)
    {
        while (side > MAX_ZOOMED_SIDE)
        {
            side /= 2;
            --count;
        }
    }
    else if (side > 0)
    {
        while (2 * side <= MAX_ZOOMED_SIDE)
        {
            side *= 2;
            ++count;
        }
    }
    return std::min(count, MAX_ZOOM_STEP);
}

CIntPoint CentringOffset(CIntPoint viewSize, CIntPoint zoomedSize)
{
    CIntPoint offset;
    if (zoomedSize.x < viewSize.x)
        offset.x = (viewSize.x - zoomedSize.x) / 2;
    if (zoomedSize.y < viewSize.y)
        offset.y = (viewSize.y - zoomedSize.y) / 2;
    return offset;
}

void ComputeScrollLimits(CIntPoint zoomedSize, CIntPoint maxClientSize, CIntPoint viewSize,
                         CIntPoint* range, CIntPoint* page)
{
    *range = CIntPoint(0, 0);
    if (maxClientSize.x < zoomedSize.x)
        range->x = std::max(0, zoomedSize.x - viewSize.x);
    if (maxClientSize.y < zoomedSize.y)
        range->y = std::max(0, zoomedSize.y - viewSize.y);
    *page = CIntPoint(viewSize.x / 4 * 4, viewSize.y / 4 * 4);
}

CIntPoint ClampScroll(CIntPoint position, CIntPoint range)
{
    return CIntPoint(std::max(0, std::min(position.x, range.x)),
                     std::max(0, std::min(position.y, range.y)));
}

CIntPoint AutoScrollDelta(const CIntRect& view, CIntPoint p, CIntPoint position,
                          CIntPoint range)
{
    CIntPoint delta;
    if (p.x < view.left && position.x > 0)
        delta.x = std::max(p.x - view.left, -position.x);
    else if (p.x > view.right && position.x < range.x)
        delta.x = std::min(p.x - view.right, range.x - position.x);
    if (p.y < view.top && position.y > 0)
        delta.y = std::max(p.y - view.top, -position.y);
    else if (p.y > view.bottom && position.y < range.y)
        delta.y = std::min(p.y - view.bottom, range.y - position.y);
    return delta;
}

bool IsZoomDragRect(const CIntRect& rect)
{
    return rect.Width() >= 10 && rect.Height() > 10;
}

CIntRect ZoomRubberRect(CIntPoint press, CIntPoint mouse, bool alt)
{
    const CIntPoint other = alt ? CIntPoint(2 * press.x - mouse.x, 2 * press.y - mouse.y) : press;
    return CIntRect(other, mouse);
}

int ZoomDragSteps(CIntPoint viewSize, CIntPoint rectSize)
{
    if (rectSize.x <= 0 || rectSize.y <= 0)
        return 0;
    double f = static_cast<double>(std::max(viewSize.x / rectSize.x, viewSize.y / rectSize.y));
    if (f == 1.0)
        return 1;
    int steps = 0;
    while (f > 1.0)
    {
        ++steps;
        f /= 2.0;
    }
    return steps;
}

void ZoomToolTarget(const ZoomToolInput& in, int* zoom, int* level)
{
    int n = in.alt ? in.zoom - 1 : in.zoom + 1;
    if (in.drag && !in.alt)
        n = in.zoom + in.dragSteps;
    int newLevel = in.level;
    if (in.kilnMode && n < 0)
    {
        const int maxLevel = in.levelCount - 1;
        if (in.level - n > maxLevel)
        {
            n += maxLevel - in.level;
            if (!in.shift)
                newLevel = maxLevel;
        }
        else if (!in.shift)
        {
            // The coarser level takes the whole reduction.
            newLevel = in.level - n;
            n = 0;
        }
    }
    n = std::min(n, in.maxZoomIn);
    n = std::max(n, newLevel - MAX_ZOOM_STEP);
    *zoom = n;
    *level = newLevel;
}

CIntPoint NextCascadePosition(bool anyDocumentWindow, int mdiClientHeight, int clientHeight)
{
    if (g_cascadeCount == 10 || !anyDocumentWindow)
    {
        g_cascadeOffset = CIntPoint(2, 2);
        g_cascadeCount = 1;
    }
    else if (mdiClientHeight >= clientHeight)
    {
        g_cascadeOffset = g_cascadeOffset + CIntPoint(10, 10);
        ++g_cascadeCount;
    }
    else
    {
        g_cascadeOffset = g_cascadeOffset + CIntPoint(10, 0);
    }
    return g_cascadeOffset;
}

namespace
{

// Per tool: the cursor, and the one with Alt down (0: the same).
struct ToolCursor
{
    CursorId normal;
    CursorId alt;
};

constexpr ToolCursor TOOL_CURSORS[] = {
    {1, 0},   {12, 14}, {8, 0},  {6, 0},  {15, 0},  {18, 0}, {16, 0}, {17, 0},
    {9, 14},  {10, 14}, {7, 0},  {21, 14}, {14, 0}, {13, 37}, {4, 14}, {2, 0},
    {5, 14},  {29, 0},  {27, 0}, {31, 0}, {3, 14},  {42, 14},
};
constexpr int TOOL_CURSOR_COUNT = static_cast<int>(sizeof(TOOL_CURSORS) / sizeof(TOOL_CURSORS[0]));

CursorId ToolCursorFor(const CursorQuery& q)
{
    switch (q.tool)
    {
    case 4:
        return q.ctrl ? 27 : 15;
    case 12:
        return q.hasEyedropperHook ? q.eyedropperHookCursor : 14;
    case 17:
        return q.ctrl ? 27 : q.alt ? 28 : 29;
    case 19:
        return q.hasDragPreview ? q.dragPreviewCursor : 31;
    default:
        break;
    }
    if (q.tool < 0 || q.tool >= TOOL_CURSOR_COUNT)
        return CURSOR_ARROW;
    const ToolCursor& c = TOOL_CURSORS[q.tool];
    return q.alt && c.alt ? c.alt : c.normal;
}

} // namespace

CursorId ChooseCursor(const CursorQuery& q)
{
    if (q.capsLock && !q.adjustmentDialogOpen)
        return 21;
    if (q.space)
        return q.alt ? 37 : q.ctrl ? 13 : 18;
    const CursorId cursor = ToolCursorFor(q);
    if (cursor == 4 && q.strokeInProgress)
        return -1;
    return cursor;
}

CRealPoint ViewToImageReal(CIntPoint p, CIntPoint origin, CIntPoint scroll, int zoom, int level)
{
    const CIntPoint d = p - origin + scroll;
    return CRealPoint(std::ldexp(std::ldexp(static_cast<double>(d.x), -zoom), level),
                      std::ldexp(std::ldexp(static_cast<double>(d.y), -zoom), level));
}

CIntPoint ImageRealToView(CRealPoint q, CIntPoint origin, CIntPoint scroll, int zoom, int level)
{
    const CIntPoint o = origin - scroll;
    return CIntPoint(static_cast<std::int32_t>(std::trunc(std::ldexp(std::ldexp(q.x, -level), zoom) + o.x)),
                     static_cast<std::int32_t>(std::trunc(std::ldexp(std::ldexp(q.y, -level), zoom) + o.y)));
}

CIntPoint AnchoredScroll(CRealPoint anchor, int level, int zoom, CIntPoint origin,
                         CIntPoint scroll, CIntPoint point, CIntPoint range)
{
    return ClampScroll(scroll + (ImageRealToView(anchor, origin, scroll, zoom, level) - point),
                       range);
}

void CopyBoundedText(char* destination, std::size_t size, const char* text)
{
    if (size == 0)
        return;
    std::size_t n = 0;
    if (text)
        while (n + 1 < size && text[n])
            ++n;
    if (n)
        std::memcpy(destination, text, n);
    destination[n] = '\0';
}

int ToPercent(int value)
{
    return value * 100 / 255;
}

} // namespace doc_view
