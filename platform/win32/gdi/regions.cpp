// Region objects: the constructors, combination and queries, and painting regions on a DC.

#include <algorithm>
#include <new>

#include "platform/win32/gdi/gdi_objects.h"
#include "platform/win32/gdi/paint.h"
#include "platform/win32/gdi/raster.h"

namespace w32
{

namespace
{

// Curved regions taller than this are refused rather than built row by row.
constexpr int MAX_CURVED_REGION_ROWS = 1 << 20;

HRGN AddRegion(Region region)
{
    auto object = std::make_unique<RegionObject>();
    object->m_region = std::move(region);
    return static_cast<HRGN>(AddGdiObject(std::move(object)));
}

RECT Normalised(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

bool CurvedSizeOk(const RECT& r)
{
    return static_cast<long long>(r.bottom) - r.top <= MAX_CURVED_REGION_ROWS &&
           static_cast<long long>(r.right) - r.left <= RASTER_COORD_LIMIT;
}

// A region in logical coordinates on the device.
Region RegionToDevice(DeviceContext* dc, const Region& region)
{
    if (!dc->Scales())
    {
        POINT o = dc->ToDevice(POINT{0, 0});
        Region moved = region;
        moved.Offset(o.x, o.y);
        return moved;
    }
    Region out;
    for (const RECT& r : region.Rects())
        out = Region::Combine(out, Region(dc->RectToDevice(r)), RGN_OR);
    return out;
}

HRGN PolygonsRegion(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    std::vector<std::vector<PointD>> contours;
    size_t offset = 0;
    for (int i = 0; i < polygons; ++i)
    {
        if (counts[i] < 0)
            return nullptr;
        std::vector<PointD> contour;
        for (int k = 0; k < counts[i]; ++k)
        {
            const POINT& p = points[offset + static_cast<size_t>(k)];
            contour.push_back(PointD{static_cast<double>(p.x), static_cast<double>(p.y)});
        }
        offset += static_cast<size_t>(counts[i]);
        contours.push_back(std::move(contour));
    }
    Region region;
    if (!RasterizePolygons(contours, fillMode == WINDING, UnlimitedRect(), &region))
        return nullptr;
    return AddRegion(std::move(region));
}

} // namespace

} // namespace w32

using namespace w32;

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Region(Normalised(left, top, right, bottom)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom)
{
    RECT r = Normalised(left, top, right, bottom);
    if (!CurvedSizeOk(r))
        return nullptr;
    return AddRegion(EllipseRegion(r.left, r.top, r.right, r.bottom, UnlimitedRect()));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rect)
{
    if (!rect)
        return nullptr;
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    RECT r = Normalised(left, top, right, bottom);
    if (!CurvedSizeOk(r))
        return nullptr;
    return AddRegion(
        RoundRectRegion(r.left, r.top, r.right, r.bottom, width, height, UnlimitedRect()));
}

HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return PolygonsRegion(points, &count, 1, fillMode);
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    return PolygonsRegion(points, counts, polygons, fillMode);
}

int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    RegionObject* dest = FindRegion(destination);
    RegionObject* a = FindRegion(source1);
    if (!dest || !a || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (mode == RGN_COPY)
    {
        dest->m_region = a->m_region;
        return dest->m_region.Complexity();
    }
    RegionObject* b = FindRegion(source2);
    if (!b)
        return ERROR;
    try
    {
        dest->m_region = Region::Combine(a->m_region, b->m_region, mode);
    }
    catch (const std::bad_alloc&)
    {
        return ERROR;
    }
    return dest->m_region.Complexity();
}

int WINAPI OffsetRgn(HRGN region, int x, int y)
{
    RegionObject* r = FindRegion(region);
    if (!r)
        return ERROR;
    r->m_region.Offset(x, y);
    return r->m_region.Complexity();
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    RegionObject* r = FindRegion(region);
    if (!r)
        return FALSE;
    r->m_region = Region(Normalised(left, top, right, bottom));
    return TRUE;
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y)
{
    RegionObject* r = FindRegion(region);
    return r && r->m_region.Contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN region, const RECT* rect)
{
    RegionObject* r = FindRegion(region);
    if (!r || !rect)
        return FALSE;
    return r->m_region.IntersectsRect(Normalised(rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}

BOOL WINAPI EqualRgn(HRGN region1, HRGN region2)
{
    RegionObject* a = FindRegion(region1);
    RegionObject* b = FindRegion(region2);
    if (!a || !b)
        return ERROR;
    return a->m_region == b->m_region ? TRUE : FALSE;
}

int WINAPI GetRgnBox(HRGN region, LPRECT box)
{
    RegionObject* r = FindRegion(region);
    if (!r || !box)
        return ERROR;
    *box = r->m_region.Box();
    return r->m_region.Complexity();
}

BOOL WINAPI FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* r = FindRegion(region);
    if (!dc || !r || !FindBrush(brush))
        return FALSE;
    PaintInkRegion(dc, RegionToDevice(dc, r->m_region), MakeBrushInk(dc, brush, true), R2_COPYPEN);
    return TRUE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* r = FindRegion(region);
    if (!dc || !r)
        return FALSE;
    PaintInkRegion(dc, RegionToDevice(dc, r->m_region), MakeBrushInk(dc, dc->m_state.brush, false),
                   dc->m_state.rop2);
    return TRUE;
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* r = FindRegion(region);
    if (!dc || !r || !FindBrush(brush) || width <= 0 || height <= 0)
        return FALSE;
    int w = std::min(std::max(1, std::abs(dc->WidthToDevice(width))), 4096);
    int h = std::min(std::max(1, std::abs(dc->HeightToDevice(height))), 4096);
    Region frame = InnerFrameOf(RegionToDevice(dc, r->m_region), w, h);
    PaintInkRegion(dc, frame, MakeBrushInk(dc, brush, true), R2_COPYPEN);
    return TRUE;
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* r = FindRegion(region);
    if (!dc || !r)
        return FALSE;
    PaintPatternRop(dc, RegionToDevice(dc, r->m_region), BrushInk(), 0x55);
    return TRUE;
}
