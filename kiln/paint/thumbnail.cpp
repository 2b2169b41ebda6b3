#include "kiln/paint/thumbnail.h"

#include "kiln/document/pxd_file.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/kernels/ordered_dither.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

std::uint8_t* g_thumbnailBuffer = nullptr;

// Plane 0 at the top-left quarter of the tile, 1 at the top-right, 2 at the bottom-left.
constexpr int PLANE_X[3] = {0, THUMBNAIL_SIZE, 0};
constexpr int PLANE_Y[3] = {0, 0, THUMBNAIL_SIZE};

// The line taken from left to right, in the octant that makes it shallow and rising.
int ClassifyOctant(int x0, int y0, int x1, int y1)
{
    int dx = x1 - x0;
    int dy = y1 - y0;
    if (x1 < x0)
    {
        dx = x0 - x1;
        dy = y0 - y1;
    }
    if (dy >= 0)
        return dy <= dx ? 0 : 3;
    return dy >= -dx ? 1 : 2;
}

void ToOctant(int octant, int x, int y, int* outX, int* outY)
{
    switch (octant)
    {
    case 1: *outX = x; *outY = -y; break;
    case 2: *outX = -y; *outY = x; break;
    case 3: *outX = y; *outY = x; break;
    default: *outX = x; *outY = y; break;
    }
}

void PlotOctantPoint(CThumbnail* thumbnail, int octant, int x, int y)
{
    switch (octant)
    {
    case 1: thumbnail->DrawPixel(x, -y); break;
    case 2: thumbnail->DrawPixel(y, -x); break;
    case 3: thumbnail->DrawPixel(y, x); break;
    default: thumbnail->DrawPixel(x, y); break;
    }
}

void PlotOctantLine(CThumbnail* thumbnail, int octant, int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    int e = 2 * dy - dx;
    int x = x0 <= x1 ? x0 : x1;
    int y = x0 <= x1 ? y0 : y1;
    const int end = x0 <= x1 ? x1 : x0;
    while (x < end)
    {
        ++x;
        if (e < 0)
        {
            e += 2 * dy;
        }
        else
        {
            ++y;
            e += 2 * (dy - dx);
        }
        PlotOctantPoint(thumbnail, octant, x, y);
    }
}

class CThumbnailTileService final : public IThumbnailService
{
public:
    int Clear(CThumbnail* thumbnail) override { return thumbnail->Clear(); }
    int Lock(CThumbnail* thumbnail) override { return thumbnail->Lock(); }
    void Unlock(CThumbnail* thumbnail) override { thumbnail->Unlock(); }
    std::uint8_t* PlanePointer(CThumbnail* thumbnail, int x, int y, int plane) override
    {
        return thumbnail->GetPlanePixel(x, y, plane);
    }
    void Delete(CThumbnail* thumbnail) override { delete thumbnail; }
};
CThumbnailTileService g_thumbnailTileService;

class CThumbnailRecordService final : public IThumbnailRecords
{
public:
    int WriteThumbnail(CThumbnail* thumbnail, int file) override
    {
        return thumbnail->Write(file);
    }
    CThumbnail* ReadThumbnail(int file) override { return CThumbnail::Read(file); }
};
CThumbnailRecordService g_thumbnailRecordService;

} // namespace

int AllocThumbnailBuffer()
{
    if (!g_thumbnailBuffer)
        g_thumbnailBuffer = static_cast<std::uint8_t*>(MemAlloc(THUMBNAIL_PLANE_BYTES));
    return g_thumbnailBuffer != nullptr;
}

void FreeThumbnailBuffer()
{
    MemFree(g_thumbnailBuffer);
    g_thumbnailBuffer = nullptr;
}

CThumbnail::CThumbnail() : m_tile(new CTile) {}

CThumbnail::~CThumbnail()
{
    if (m_tile)
        m_tile->Delete(1);
}

int CThumbnail::Lock()
{
    return m_tile && m_tile->Lock();
}

void CThumbnail::Unlock()
{
    if (m_tile)
        m_tile->Unlock();
}

int CThumbnail::Clear()
{
    if (!m_tile)
        return 0;
    m_tile->Fill(255);
    return 1;
}

int CThumbnail::CopyFrom(const CThumbnail& other)
{
    if (!m_tile || !other.m_tile)
        return 0;
    return m_tile->CopyFrom(other.m_tile);
}

void CThumbnail::MarkChanged()
{
    if (m_tile)
        m_tile->MarkDirty();
}

std::uint8_t* CThumbnail::GetRedPixel(int x, int y) const
{
    return m_tile->GetPixelPtr(x, y);
}

std::uint8_t* CThumbnail::GetGreenPixel(int x, int y) const
{
    return m_tile->GetPixelPtr(x + THUMBNAIL_SIZE, y);
}

std::uint8_t* CThumbnail::GetBluePixel(int x, int y) const
{
    return m_tile->GetPixelPtr(x, y + THUMBNAIL_SIZE);
}

std::uint8_t* CThumbnail::GetPlanePixel(int x, int y, int plane) const
{
    if (plane < 0 || plane > 2)
        return nullptr;
    return m_tile->GetPixelPtr(x + PLANE_X[plane], y + PLANE_Y[plane]);
}

void CThumbnail::DrawPixel(int x, int y)
{
    if (x < 0 || x >= THUMBNAIL_SIZE || y < 0 || y >= THUMBNAIL_SIZE)
        return;
    *GetRedPixel(x, y) = THUMBNAIL_LINE_VALUE;
    *GetGreenPixel(x, y) = THUMBNAIL_LINE_VALUE;
    *GetBluePixel(x, y) = THUMBNAIL_LINE_VALUE;
}

int CThumbnail::DrawLine(int x0, int y0, int x1, int y1)
{
    if (!Lock())
        return 0;
    const int octant = ClassifyOctant(x0, y0, x1, y1);
    int tx0 = 0;
    int ty0 = 0;
    int tx1 = 0;
    int ty1 = 0;
    ToOctant(octant, x0, y0, &tx0, &ty0);
    ToOctant(octant, x1, y1, &tx1, &ty1);
    PlotOctantLine(this, octant, tx0, ty0, tx1, ty1);
    MarkChanged();
    Unlock();
    return 1;
}

CIntPoint CThumbnail::MapToThumbnail(const CRealPoint& p, const CRealRect& bounds, int size)
{
    const double boxWidth = size - 8.0;
    const double boxHeight = size - 8.0;
    // A degenerate bounds (one path point, a level line) maps onto the margin instead of
    // dividing by zero.
    double width = bounds.Width();
    double height = bounds.Height();
    if (width == 0.0)
        width = 1.0;
    if (height == 0.0)
        height = 1.0;
    const double qx = (p.x - bounds.left) * boxWidth / width + 4.0;
    const double qy = (p.y - bounds.top) * boxHeight / height + 4.0;
    return CIntPoint(static_cast<std::int32_t>(std::floor(qx)),
                     static_cast<std::int32_t>(std::floor(qy)));
}

int CThumbnail::DrawToDib(std::uint8_t* dst, int stride, CIntPoint size, CIntPoint ditherOrigin,
                          CIntPoint bandOrigin, int eightBit, int skip)
{
    if (skip)
        return 1;
    if (!Lock())
        return 0;
    CIntRect r(std::max(0, bandOrigin.x), std::max(0, bandOrigin.y),
               std::min(THUMBNAIL_SIZE, bandOrigin.x + size.x),
               std::min(THUMBNAIL_SIZE, bandOrigin.y + size.y));
    if (r.right > r.left && r.bottom > r.top)
    {
        const CIntPoint d(r.left - bandOrigin.x, r.top - bandOrigin.y);
        if (eightBit)
            DrawToDib8(dst, stride, size, ditherOrigin, r, d);
        else
            DrawToDib24(dst, stride, size, r, d);
    }
    Unlock();
    return 1;
}

void CThumbnail::DrawToDib24(std::uint8_t* dst, int stride, CIntPoint size, const CIntRect& r,
                             CIntPoint d)
{
    const bool gamma = IsGammaEnabled() != 0;
    const std::uint8_t(*tables)[256] = gamma ? GetGammaTables() : nullptr;
    const int rowStride = stride & 0xffff;
    std::uint8_t* row = dst + static_cast<long>(size.y - 1 - d.y) * rowStride + d.x * 3;
    for (int y = r.top; y < r.bottom; ++y, row -= rowStride)
    {
        const std::uint8_t* red = GetRedPixel(r.left, y);
        const std::uint8_t* green = GetGreenPixel(r.left, y);
        const std::uint8_t* blue = GetBluePixel(r.left, y);
        std::uint8_t* out = row;
        for (int i = 0; i < r.right - r.left; ++i, out += 3)
        {
            if (tables)
            {
                out[0] = tables[2][blue[i]];
                out[1] = tables[1][green[i]];
                out[2] = tables[0][red[i]];
            }
            else
            {
                out[0] = blue[i];
                out[1] = green[i];
                out[2] = red[i];
            }
        }
    }
}

void CThumbnail::DrawToDib8(std::uint8_t* dst, int stride, CIntPoint size,
                            CIntPoint ditherOrigin, const CIntRect& r, CIntPoint d)
{
    const int rowStride = stride & 0xffff;
    std::uint8_t* row = dst + static_cast<long>(size.y - 1 - d.y) * rowStride + d.x;
    int ditherY = ditherOrigin.y + d.y;
    for (int y = r.top; y < r.bottom; ++y, row -= rowStride, ++ditherY)
        DitherRowPlanar(row, ditherOrigin.x + d.x, ditherY, r.right - r.left,
                        GetRedPixel(r.left, y), GetGreenPixel(r.left, y),
                        GetBluePixel(r.left, y));
}

CThumbnail* CThumbnail::Read(int file)
{
    if (!g_thumbnailBuffer)
        return nullptr;
    auto* thumbnail = new CThumbnail;
    if (!thumbnail)
        return nullptr;
    if (!thumbnail->Lock())
    {
        delete thumbnail;
        return nullptr;
    }
    int ok = 1;
    for (int plane = 0; plane < 3 && ok; ++plane)
    {
        ok = FileRead(file, g_thumbnailBuffer, THUMBNAIL_PLANE_BYTES);
        for (int y = 0; y < THUMBNAIL_SIZE && ok; ++y)
            std::memcpy(thumbnail->GetPlanePixel(0, y, plane),
                        g_thumbnailBuffer + y * THUMBNAIL_SIZE, THUMBNAIL_SIZE);
    }
    thumbnail->MarkChanged();
    thumbnail->Unlock();
    if (!ok)
    {
        delete thumbnail;
        return nullptr;
    }
    return thumbnail;
}

int CThumbnail::Write(int file)
{
    if (!g_thumbnailBuffer || !Lock())
        return 0;
    int ok = 1;
    for (int plane = 0; plane < 3 && ok; ++plane)
    {
        for (int y = 0; y < THUMBNAIL_SIZE; ++y)
            std::memcpy(g_thumbnailBuffer + y * THUMBNAIL_SIZE, GetPlanePixel(0, y, plane),
                        THUMBNAIL_SIZE);
        ok = FileWrite(file, g_thumbnailBuffer, THUMBNAIL_PLANE_BYTES);
    }
    Unlock();
    return ok;
}

void InstallThumbnailServices()
{
    g_thumbnailService.Install(&g_thumbnailTileService);
    g_thumbnailRecordsService.Install(&g_thumbnailRecordService);
}

void RemoveThumbnailServices()
{
    g_thumbnailService.Remove();
    g_thumbnailRecordsService.Remove();
}
