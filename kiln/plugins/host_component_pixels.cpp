#include "kiln/plugins/host_component_pixels.h"

#include "kiln/color/color_modes.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <limits>

namespace
{

std::int32_t ClampTo32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The channel count GetImageInfo reports for a colour mode, 0 for a mode it does not describe.
std::int16_t InfoChannels(std::int32_t colorMode)
{
    switch (colorMode)
    {
    case COLOR_MODE_RGB:
        return 3;
    case COLOR_MODE_CMYK:
        return 4;
    case COLOR_MODE_GRAY:
        return 1;
    default:
        return 0;
    }
}

} // namespace

void SetHostImageFields(HostImageFields* fields, CTiledImage* level, std::int32_t maskFlag,
                        const CIntRect& rect, std::int32_t historyPosition, std::int32_t colorMode,
                        std::int32_t planeOffset, std::int32_t resolution)
{
    fields->level = level;
    fields->maskFlag = maskFlag;
    fields->filterRect = level ? CIntRect::Intersect(rect, level->GetPixelRect()) : CIntRect();
    fields->historyPosition = historyPosition;
    fields->colorMode = colorMode;
    fields->planeOffset = planeOffset;
    fields->resolution = resolution;
}

CIntRect ClipHostRect(const HostImageFields& fields, std::int32_t left, std::int32_t top,
                      std::int32_t right, std::int32_t bottom)
{
    const CIntRect& filter = fields.filterRect;
    const std::int64_t dx = fields.maskFlag ? filter.left : 0;
    const std::int64_t dy = fields.maskFlag ? filter.top : 0;
    const std::int64_t l = std::max<std::int64_t>(left + dx, filter.left);
    const std::int64_t t = std::max<std::int64_t>(top + dy, filter.top);
    const std::int64_t r = std::min<std::int64_t>(right + dx, filter.right);
    const std::int64_t b = std::min<std::int64_t>(bottom + dy, filter.bottom);
    if (l >= r || t >= b)
        return CIntRect();
    return CIntRect(ClampTo32(l), ClampTo32(t), ClampTo32(r), ClampTo32(b));
}

bool HostPlanesValid(const HostImageFields& fields, std::int32_t firstPlane, std::int32_t lastPlane,
                     std::int32_t* planes)
{
    if (!fields.level || firstPlane < 0 || lastPlane < firstPlane)
        return false;
    const std::int64_t first = static_cast<std::int64_t>(firstPlane) + fields.planeOffset;
    const std::int64_t last = static_cast<std::int64_t>(lastPlane) + fields.planeOffset;
    if (first < 0 || last >= fields.level->GetPlaneCount())
        return false;
    *planes = lastPlane - firstPlane + 1;
    return true;
}

std::int64_t HostBlockBytes(std::int64_t rows, std::int64_t rowBytes, std::int64_t rowLength)
{
    if (rows < 0 || rowBytes < 0 || rowLength < 0)
        return -1;
    if (rows == 0)
        return 0;
    return (rows - 1) * rowBytes + rowLength;
}

int ReadHostPixelRows(const HostImageFields& fields, const CIntRect& clipped,
                      std::int32_t firstPlane, std::int32_t planes, std::uint8_t* block,
                      std::int64_t rowBytes)
{
    const int width = clipped.Width();
    for (int y = clipped.top; y < clipped.bottom; ++y)
    {
        std::uint8_t* row = block + (y - clipped.top) * rowBytes;
        if (!fields.level->GetInterleavedRowSegment(
                CIntPoint(clipped.left, y), width, firstPlane + fields.planeOffset, planes, row, 0))
            return 0;
    }
    return 1;
}

int WriteHostPixelRows(const HostImageFields& fields, const CIntRect& clipped,
                       std::int32_t firstPlane, std::int32_t planes, const std::uint8_t* block,
                       std::int64_t rowBytes)
{
    const int width = clipped.Width();
    for (int y = clipped.top; y < clipped.bottom; ++y)
    {
        const std::uint8_t* row = block + (y - clipped.top) * rowBytes;
        if (!fields.level->PutInterleavedRowSegment(CIntPoint(clipped.left, y), width,
                                                    firstPlane + fields.planeOffset, planes, row, 0,
                                                    0, 0))
            return 0;
    }
    return 1;
}

int ReadHostMaskRows(const HostImageFields& fields, const CIntRect& clipped, std::uint8_t* block)
{
    const int width = clipped.Width();
    for (int y = clipped.top; y < clipped.bottom; ++y)
    {
        std::uint8_t* row = block + static_cast<std::int64_t>(y - clipped.top) * width;
        if (!fields.level->GetEffectiveMaskRowSegment(CIntPoint(clipped.left, y), width, row, 0))
            return 0;
    }
    return 1;
}

void StampHostRect(const HostImageFields& fields, const CIntRect& clipped)
{
    if (!fields.level || clipped.IsEmpty())
        return;
    const CIntRect range = fields.level->TileRangeOfRect(clipped);
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            fields.level->SetTileStampAt(column, row, fields.historyPosition + 1);
}

void StampAllHostTiles(const HostImageFields& fields)
{
    if (!fields.level)
        return;
    for (int row = 0; row < fields.level->GetTileRows(); ++row)
        for (int column = 0; column < fields.level->GetTileColumns(); ++column)
            fields.level->SetTileStampAt(column, row, fields.historyPosition + 1);
}

void FillHostImageInfo(const HostImageFields& fields, HostImageInfo* info)
{
    CIntPoint size;
    if (fields.maskFlag)
        size = fields.filterRect.GetSize();
    else if (fields.level)
        size = fields.level->GetPixelSize();
    info->width = size.x;
    info->height = size.y;
    info->horizontalResolution = fields.resolution;
    info->verticalResolution = fields.resolution;
    if (const std::int16_t channels = InfoChannels(fields.colorMode))
    {
        info->channels = channels;
        info->bitsPerChannel = 8;
        info->channelsAgain = channels;
    }
    info->zero[0] = 0;
    info->zero[1] = 0;
}
