// CTiledImage: previews, bitmap exchange, histograms, mask bounds, the mask outline and the
// brush-style walks.
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/progress.h"

#include <algorithm>
#include <cstring>

namespace
{

// Where a preview draws: the pixel's red, green and blue bytes of a locked target.
struct CPreviewTarget
{
    virtual ~CPreviewTarget() = default;
    virtual bool ClearAndLock() = 0;
    virtual void Unlock() = 0;
    virtual std::uint8_t* Channel(int x, int y, int channel) = 0;
};

struct CThumbnailTarget : CPreviewTarget
{
    CThumbnail* m_thumbnail;
    explicit CThumbnailTarget(CThumbnail* thumbnail) : m_thumbnail(thumbnail) {}
    bool ClearAndLock() override
    {
        m_service = g_thumbnailService.Require();
        return m_service && m_service->Clear(m_thumbnail) && m_service->Lock(m_thumbnail);
    }
    void Unlock() override { m_service->Unlock(m_thumbnail); }
    std::uint8_t* Channel(int x, int y, int channel) override
    {
        return m_service->PlanePointer(m_thumbnail, x, y, channel);
    }
    IThumbnailService* m_service = nullptr;
};

struct CBitmapTarget : CPreviewTarget
{
    CRgbaBitmap* m_bitmap;
    explicit CBitmapTarget(CRgbaBitmap* bitmap) : m_bitmap(bitmap) {}
    bool ClearAndLock() override { return m_bitmap->Fill(255, 255, 255) && m_bitmap->Lock(); }
    void Unlock() override { m_bitmap->Unlock(); }
    std::uint8_t* Channel(int x, int y, int channel) override
    {
        // Red is byte 2, green byte 1, blue byte 0.
        return m_bitmap->PixelAddress(CIntPoint(x, y)) + (2 - channel);
    }
};

// The planes of one level tile held locked while a walk stays in it.
class CTileCursor
{
public:
    explicit CTileCursor(CTiledImage* level) : m_level(level) {}
    ~CTileCursor() { Release(); }

    bool Select(CIntPoint tile, int count)
    {
        if (tile == m_tile && m_count == count)
            return true;
        Release();
        CTileStateStack* stack = m_level->GetTileStackAt(tile);
        if (!stack)
            return false;
        CTileChannelSet* state = stack->GetState(0);
        if (state->GetChannelCount() < count)
            return false;
        for (int k = 0; k < count; ++k)
        {
            if (!state->EnsurePlane(k) || !state->GetPlane(k)->Lock())
            {
                m_count = k;
                Release();
                return false;
            }
            m_planes[k] = state->GetPlane(k);
        }
        m_count = count;
        m_tile = tile;
        return true;
    }
    std::uint8_t Get(int k, int x, int y) const { return m_planes[k]->GetPixel(x, y); }

private:
    void Release()
    {
        for (int k = 0; k < m_count; ++k)
            m_planes[k]->Unlock();
        m_count = 0;
        m_tile = CIntPoint(-1, -1);
    }

    CTiledImage* m_level;
    CIntPoint m_tile{-1, -1};
    int m_count = 0;
    CTile* m_planes[MAX_TILE_CHANNELS] = {};
};

int RenderPreview(CTiledImage* level, CPreviewTarget* target, const CColorTable* colorTable, int w,
                  int h)
{
    CTileStateStack* reference = level->GetMostAdvancedTile();
    if (!reference || w < 1 || h < 1)
        return 0;
    CTileChannelSet* state = reference->GetState(0);
    int mode = state->GetColorMode();
    int coverage = -1;
    for (int i = 0; i < state->GetChannelCount(); ++i)
        if (state->TestChannelBit0(i))
        {
            coverage = i;
            break;
        }
    if (!target->ClearAndLock())
        return 0;

    double sx = static_cast<double>(level->GetWidth()) / w;
    double sy = static_cast<double>(level->GetHeight()) / h;
    double scale = std::max(sx, sy);
    int drawnW = w;
    int drawnH = h;
    int offsetX = 0;
    int offsetY = 0;
    if (sy > sx)
    {
        drawnW = static_cast<int>(level->GetWidth() / scale);
        offsetX = (w - drawnW) / 2;
    }
    else if (sy < sx)
    {
        drawnH = static_cast<int>(level->GetHeight() / scale);
        offsetY = (h - drawnH) / 2;
    }
    long long step = static_cast<long long>(scale * 256.0);

    int colorChannels = GetModeChannelCount(mode);
    bool drawable = mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK || mode == COLOR_MODE_GRAY ||
                    (mode == COLOR_MODE_INDEXED && colorTable);
    int needed = std::max(colorChannels, coverage + 1);
    CTileCursor cursor(level);
    bool ok = true;
    for (int j = 0; ok && drawable && j < drawnH; ++j)
        for (int k = 0; k < drawnW; ++k)
        {
            int px = static_cast<int>(std::min<long long>((step * k) >> 8, level->GetWidth() - 1));
            int py = static_cast<int>(std::min<long long>((step * j) >> 8, level->GetHeight() - 1));
            if (!cursor.Select(CTiledImage::TileOfPixel(CIntPoint(px, py)), needed))
            {
                ok = false;
                break;
            }
            int tx = px & 127;
            int ty = py & 127;
            int m = coverage >= 0 ? cursor.Get(coverage, tx, ty) : 255;
            int rgb[3];
            if (mode == COLOR_MODE_RGB)
                for (int c = 0; c < 3; ++c)
                    rgb[c] = cursor.Get(c, tx, ty);
            else if (mode == COLOR_MODE_CMYK)
            {
                std::uint16_t r, g, b;
                CmykToRgb(cursor.Get(0, tx, ty), cursor.Get(1, tx, ty), cursor.Get(2, tx, ty),
                          cursor.Get(3, tx, ty), &r, &g, &b);
                rgb[0] = r & 255;
                rgb[1] = g & 255;
                rgb[2] = b & 255;
            }
            else if (mode == COLOR_MODE_GRAY)
                rgb[0] = rgb[1] = rgb[2] = cursor.Get(0, tx, ty);
            else
            {
                const std::uint8_t* entry = colorTable->GetEntry(cursor.Get(0, tx, ty));
                for (int c = 0; c < 3; ++c)
                    *target->Channel(k + offsetX, j + offsetY, c) = entry[c];
                continue;
            }
            for (int c = 0; c < 3; ++c)
            {
                std::uint8_t* p = target->Channel(k + offsetX, j + offsetY, c);
                *p = static_cast<std::uint8_t>(ProductOf(255 - m, *p) + ProductOf(m, rgb[c]));
            }
        }
    target->Unlock();
    return ok ? 1 : 0;
}

// Walks every tile of the level, its three colour planes locked, with the bitmap locked.
template <typename Copy>
int ExchangeWithBitmap(CTiledImage* level, CRgbaBitmap* bitmap, bool writesLevel, Copy copy)
{
    if (!bitmap || bitmap->GetSize() != level->GetPixelSize() || !bitmap->Lock())
        return 0;
    int result = 1;
    for (int r = 0; result && r < level->GetTileRows(); ++r)
        for (int c = 0; result && c < level->GetTileColumns(); ++c)
        {
            CTileStateStack* stack = level->GetTileStack(c, r);
            CTileChannelSet* state = stack ? stack->GetState(0) : nullptr;
            CTile* planes[3];
            // A tile that cannot be locked fails the whole copy rather than leave a hole.
            if (!state || state->GetChannelCount() < 3 || !state->EnsureAllPlanes())
            {
                result = 0;
                break;
            }
            for (int k = 0; k < 3; ++k)
                planes[k] = state->GetPlane(k);
            if (!LockTiles(planes, 3))
            {
                result = 0;
                break;
            }
            CIntPoint origin = CTiledImage::TileOrigin(CIntPoint(c, r));
            CIntRect valid = level->GetTileValidRect(CIntPoint(c, r));
            for (int y = valid.top; y < valid.bottom; ++y)
            {
                std::uint8_t* pixel =
                    bitmap->PixelAddress(CIntPoint(origin.x + valid.left, origin.y + y));
                for (int x = valid.left; x < valid.right; ++x, pixel += 4)
                    copy(planes, x, y, pixel);
            }
            if (writesLevel)
                for (CTile* plane : planes)
                    plane->MarkDirty();
            UnlockTiles(planes, 3);
        }
    bitmap->Unlock();
    return result;
}

void UniteBounds(CIntRect* result, CTile* plane, CIntPoint origin, bool* ok)
{
    CIntRect bounds;
    if (!plane->GetNonZeroBounds(&bounds))
    {
        *ok = false;
        return;
    }
    if (bounds.IsEmpty())
        return;
    *result = CIntRect::UnionNonEmpty(*result, CIntRect::Add(bounds, origin));
}

} // namespace

int CTiledImage::RenderThumbnail(CThumbnail* thumbnail, const CColorTable* colorTable, int width,
                                 int height)
{
    if (!thumbnail)
        return 0;
    CThumbnailTarget target(thumbnail);
    return RenderPreview(this, &target, colorTable, width, height);
}

int CTiledImage::RenderToBitmap(CRgbaBitmap* bitmap, const CColorTable* colorTable)
{
    if (!bitmap || !bitmap->IsValid())
        return 0;
    CBitmapTarget target(bitmap);
    return RenderPreview(this, &target, colorTable, bitmap->GetSize().x, bitmap->GetSize().y);
}

int CTiledImage::CopyToBitmap(CRgbaBitmap* bitmap)
{
    return ExchangeWithBitmap(this, bitmap, false,
                              [](CTile** planes, int x, int y, std::uint8_t* pixel)
                              {
                                  pixel[0] = planes[2]->GetPixel(x, y);
                                  pixel[1] = planes[1]->GetPixel(x, y);
                                  pixel[2] = planes[0]->GetPixel(x, y);
                              });
}

int CTiledImage::CopyFromBitmap(CRgbaBitmap* bitmap)
{
    return ExchangeWithBitmap(this, bitmap, true,
                              [](CTile** planes, int x, int y, std::uint8_t* pixel)
                              {
                                  planes[2]->SetPixel(x, y, pixel[0]);
                                  planes[1]->SetPixel(x, y, pixel[1]);
                                  planes[0]->SetPixel(x, y, pixel[2]);
                              });
}

int CTiledImage::AccumulateHistogram(const CIntRect& tileRange, long* counts, int channel,
                                     void (*progress)(void*), void* progressData, int* cancelled)
{
    CIntRect range = CIntRect::Intersect(tileRange, GetTileGridRect());
    int stop = 0;
    for (int r = range.top; r <= range.bottom && !stop; ++r)
        for (int c = range.left; c <= range.right && !stop; ++c)
        {
            if (progress)
                progress(progressData);
            stop = PollUserCancel();
            CTileChannelSet* state = GetState(c, r, 0);
            if (!state)
                return 0;
            CIntRect valid = GetTileValidRectAt(c, r);
            if (channel >= 0)
            {
                if (channel >= state->GetChannelCount() || !state->EnsurePlane(channel))
                    return 0;
                CTile* plane = state->GetPlane(channel);
                if (plane->IsSolid())
                {
                    counts[plane->GetSolidValue()] +=
                        static_cast<long>(valid.Width()) * valid.Height();
                    continue;
                }
                if (!plane->Lock())
                    return 0;
                for (int y = valid.top; y < valid.bottom; ++y)
                {
                    const std::uint8_t* row = plane->GetRowPtr(y);
                    for (int x = valid.left; x < valid.right; ++x)
                        ++counts[row[x]];
                }
                plane->Unlock();
            }
            else
            {
                int mode = state->GetColorMode();
                int n = GetModeChannelCount(mode);
                if (n < 1 || n > 4 || state->GetChannelCount() < n)
                    return 0;
                CTile* planes[4];
                for (int k = 0; k < n; ++k)
                {
                    if (!state->EnsurePlane(k))
                        return 0;
                    planes[k] = state->GetPlane(k);
                }
                if (!LockTiles(planes, n))
                    return 0;
                for (int y = valid.top; y < valid.bottom; ++y)
                    for (int x = valid.left; x < valid.right; ++x)
                    {
                        std::uint8_t bytes[4] = {0, 0, 0, 0};
                        for (int k = 0; k < n; ++k)
                            bytes[k] = planes[k]->GetPixel(x, y);
                        ++counts[ByteChannelsToGray(mode, bytes)];
                    }
                UnlockTiles(planes, n);
            }
        }
    if (cancelled)
        *cancelled = stop;
    return 1;
}

int CTiledImage::GetEffectiveMaskBounds(CIntRect* bounds)
{
    CIntRect result;
    bool ok = true;
    for (int r = 0; ok && r < m_gridSize.y; ++r)
        for (int c = 0; ok && c < m_gridSize.x; ++c)
        {
            CTileChannelSet* state = GetState(c, r, 0);
            CTile* mask = nullptr;
            if (!state || !state->GetEffectiveMask(&mask))
                return 0;
            if (mask)
                UniteBounds(&result, mask, TileOrigin(CIntPoint(c, r)), &ok);
        }
    *bounds = CIntRect::Intersect(result, GetPixelRect());
    if (bounds->IsEmpty())
        *bounds = CIntRect();
    return ok ? 1 : 0;
}

int CTiledImage::GetMaskBoundsAtStamp(const CIntRect& area, CIntRect* bounds, int stamp)
{
    CIntRect range = TileRangeOfRect(area);
    CIntRect result;
    bool ok = true;
    for (int r = range.top; ok && r <= range.bottom; ++r)
        for (int c = range.left; ok && c <= range.right; ++c)
        {
            if (m_stamps[r][c] != stamp)
                continue;
            CTileChannelSet* state = GetState(c, r, 0);
            if (!state || !state->GetMaskPlane())
                return 0;
            UniteBounds(&result, state->GetMaskPlane(), TileOrigin(CIntPoint(c, r)), &ok);
        }
    *bounds = CIntRect::Intersect(result, GetPixelRect());
    if (bounds->IsEmpty())
        *bounds = CIntRect();
    return ok ? 1 : 0;
}

int CTiledImage::GetMaskBoundsReplayed(CIntRect* bounds, int* channelCount, int levelIndex,
                                       void (*progress)(void*), void* progressData, int* cancelled,
                                       ILevelOwner* object)
{
    CIntRect result;
    bool ok = object != nullptr;
    int stop = 0;
    for (int r = 0; ok && !stop && r < m_gridSize.y; ++r)
        for (int c = 0; ok && !stop && c < m_gridSize.x; ++c)
        {
            if (!object->UpdateTile(CIntPoint(c, r), levelIndex, nullptr))
                return 0;
            CTileChannelSet* state = GetState(c, r, 0);
            if (!state || !state->GetMaskPlane())
                return 0;
            if (channelCount)
                *channelCount = state->GetChannelCount();
            UniteBounds(&result, state->GetMaskPlane(), TileOrigin(CIntPoint(c, r)), &ok);
            stop = PollUserCancel();
            if (progress)
                progress(progressData);
        }
    if (cancelled)
        *cancelled = stop;
    *bounds = CIntRect::Intersect(result, GetPixelRect());
    if (bounds->IsEmpty())
        *bounds = CIntRect();
    return ok ? 1 : 0;
}

int CTiledImage::TraceMaskOutline(const CIntRect& area, CPointBuffer* points)
{
    CPaddedTile* padded = GetLevelPaddedTile();
    if (!padded || !padded->IsValid() || !points)
        return 0;
    CIntRect range = TileRangeOfRect(area);
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c)
        {
            std::uint8_t value = 0;
            if (IsUniformNeighbourhood(c, r, -1, &value))
                continue;
            if (!GetTileStack(c, r))
                continue;
            CIntPoint tile(c, r);
            if (!FillPaddedWithMasks(padded, tile) || !padded->TraceEdges(TileOrigin(tile), points))
                return 0;
        }
    return 1;
}

int CTiledImage::FillPaddedWithMasks(CPaddedTile* padded, CIntPoint tile)
{
    padded->Clear();
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            CIntPoint p(tile.x + i, tile.y + j);
            if (!IsTileInGrid(p))
                continue;
            CTileChannelSet* state = GetStateAt(p, 0);
            if (!state)
                return 0;
            if (CTile* mask = state->GetMaskPlane())
                if (!padded->CopyTileRegion(i, j, mask, GetTileValidRect(p)))
                    return 0;
        }
    return 1;
}

int CTiledImage::ApplyStyle(const CIntRect& area, int kernel, const int* parameters)
{
    IBrushStyleKernels* kernels = nullptr;
    CIntRect range = TileRangeOfRect(area);
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c)
        {
            CTileStateStack* stack = GetTileStack(c, r);
            if (!stack)
                return 0;
            CTileChannelSet* current = stack->GetState(0);
            CTile* coverage = current->GetCoveragePlane();
            if (!coverage || coverage->IsSolidZero())
                continue;
            if (!kernels && !(kernels = g_brushStyleKernelsService.Require()))
                return 0;
            if (!SavePreviousStateAt(c, r))
                return 0;
            CTileChannelSet* previous = stack->GetUndoCount() > 0 ? stack->GetState(1) : current;
            CIntPoint tile(c, r);
            CIntRect rect = CIntRect::Subtract(CIntRect::Intersect(area, GetTilePixelRect(tile)),
                                               TileOrigin(tile));
            if (!kernels->ApplyStyle(kernel, current, previous, rect, parameters))
                return 0;
        }
    return 1;
}

int CTiledImage::ApplyFastStyle(const CIntRect& area, const int parameters[4])
{
    return ApplyStyle(area, 1, parameters);
}

int CTiledImage::ApplyShadingStyle(const CIntRect& area, const int parameters[2])
{
    return ApplyStyle(area, 2, parameters);
}

int CTiledImage::ApplySpongeStyle(const CIntRect& area, const int parameters[2])
{
    return ApplyStyle(area, 3, parameters);
}

int CTiledImage::ApplyNoiseStyle(const CIntRect& area, const int parameters[2], int hueProtected)
{
    return ApplyStyle(area, hueProtected ? 0 : 4, parameters);
}

int CTiledImage::ApplyYiqStyle(const CIntRect& area, const int parameters[3])
{
    return ApplyStyle(area, 5, parameters);
}

int CTiledImage::ApplyContrastStyle(const CIntRect& area, const int parameters[2])
{
    return ApplyStyle(area, 6, parameters);
}
