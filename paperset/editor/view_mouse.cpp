#include "view_mouse.h"

#include "guidelines.h"

CPoint ClientToPagePixels(CPoint client, CPoint scroll, CPoint pageOrigin)
{
    return CPoint(client.x + scroll.x - pageOrigin.x, client.y + scroll.y - pageOrigin.y);
}

int GetHoverCode(int handleCode, int guideHit)
{
    if (handleCode != 0)
        return handleCode;
    if (guideHit == GUIDE_HIT_HORIZONTAL)
        return HOVER_HORZ_GUIDE;
    if (guideHit == GUIDE_HIT_VERTICAL)
        return HOVER_VERT_GUIDE;
    return 0;
}

CResizeStep ComputeResizeStep(int handle, CPoint s, CPoint p)
{
    CResizeStep step;
    step.next = p;
    int y = s.y;
    switch (handle)
    {
    case 1:
        y = s.y + (p.x - s.x);
        step.setLeft = step.setTop = TRUE;
        step.left = p.x;
        step.top = y;
        break;
    case 2:
        step.setTop = TRUE;
        step.top = p.y;
        break;
    case 3:
        y = s.y - (p.x - s.x);
        step.setRight = step.setTop = TRUE;
        step.right = p.x;
        step.top = y;
        break;
    case 4:
        step.setRight = TRUE;
        step.right = p.x;
        break;
    case 5:
        y = s.y + (p.x - s.x);
        step.setRight = step.setBottom = TRUE;
        step.right = p.x;
        step.bottom = y;
        break;
    case 6:
        step.setBottom = TRUE;
        step.bottom = p.y;
        break;
    case 7:
        y = s.y - (p.x - s.x);
        step.setLeft = step.setBottom = TRUE;
        step.left = p.x;
        step.bottom = y;
        break;
    case 8:
        step.setLeft = TRUE;
        step.left = p.x;
        break;
    default:
        step.next = s;
        return step;
    }
    if (handle == 1 || handle == 3 || handle == 5 || handle == 7)
        step.next = CPoint(p.x, y);
    return step;
}

CSize ComputeAutoScroll(CPoint point, const CRect& client, BOOL exact)
{
    if (point.x >= client.left && point.x <= client.right && point.y >= client.top && point.y <= client.bottom)
        return CSize(0, 0);
    int dx = 0;
    int dy = 0;
    if (point.x < client.left)
        dx = exact ? point.x - client.left : -15;
    else if (point.x > client.right)
        dx = exact ? point.x - client.right : 15;
    if (point.y < client.top)
        dy = exact ? point.y - client.top : -15;
    else if (point.y > client.bottom)
        dy = exact ? point.y - client.bottom : 15;
    return CSize(dx, dy);
}
