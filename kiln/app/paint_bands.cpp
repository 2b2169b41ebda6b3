#include "kiln/app/paint_bands.h"

int ComputeSurroundBands(const CIntRect& v, CIntPoint s, CIntRect bands[4])
{
    int n = 0;
    const int gy = (v.Height() - s.y) / 2;
    const int gx = (v.Width() - s.x) / 2;
    const bool taller = v.Height() > s.y;
    if (taller)
    {
        bands[n++] = CIntRect(v.left, v.top, v.right, v.top + gy);
        bands[n++] = CIntRect(v.left, v.top + s.y + gy, v.right, v.bottom);
    }
    if (v.Width() > s.x)
    {
        if (taller)
        {
            bands[n++] = CIntRect(v.left, v.top + gy, v.left + gx, v.top + s.y + gy);
            bands[n++] = CIntRect(v.left + s.x + gx, v.top + gy, v.right, v.top + s.y + gy);
        }
        else
        {
            bands[n++] = CIntRect(v.left, v.top, v.left + gx, v.bottom);
            bands[n++] = CIntRect(v.left + s.x + gx, v.top, v.right, v.bottom);
        }
    }
    return n;
}

CIntRect QueuedPaintRect(const CIntRect& update, const CIntRect& visibleImage)
{
    const CIntRect r = CIntRect::Intersect(update.Inflate(1, 1), visibleImage);
    return r.IsEmpty() ? CIntRect() : r;
}
