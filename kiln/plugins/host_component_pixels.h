// The pixel side of the host's image-access component: what an instance knows of the level
// being filtered, the rows and mask bytes moved between that level and a component's blocks,
// the tile stamps and the image-info record.
//
// Rule for callers: every rectangle a component names is first moved into level coordinates
// (by the filter rectangle's top-left when the level has a selection mask) and clipped to the
// filter rectangle; a block always holds the clipped part, rows row-bytes apart. A component
// can therefore never read or write outside what it was given to filter.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CTiledImage;

// The fields of an image-access instance after its header, as SetParams stores them.
struct HostImageFields
{
    CTiledImage* level;
    std::int32_t maskFlag;
    CIntRect filterRect;
    std::int32_t historyPosition;
    std::int32_t colorMode;
    std::int32_t planeOffset;
    std::int32_t resolution;
};

// The record GetImageInfo fills: 28 bytes; the first field is the caller's and never written.
struct HostImageInfo
{
    std::int32_t callerField;
    std::int32_t width;
    std::int32_t height;
    std::int32_t horizontalResolution;
    std::int32_t verticalResolution;
    std::int16_t channels;
    std::int16_t bitsPerChannel;
    std::int16_t channelsAgain;
    std::uint8_t zero[2];
};
static_assert(sizeof(HostImageInfo) == 28, "the image-info record is 28 bytes");

// Stores what SetParams receives; the rectangle is clipped to the level's pixel rectangle.
void SetHostImageFields(HostImageFields* fields, CTiledImage* level, std::int32_t maskFlag,
                        const CIntRect& rect, std::int32_t historyPosition, std::int32_t colorMode,
                        std::int32_t planeOffset, std::int32_t resolution);

// The asked rectangle in level coordinates, clipped to the filter rectangle (see the rule
// above); empty (all zero) when nothing of it is left. Edges that would pass 32 bits when moved
// are clipped as well.
CIntRect ClipHostRect(const HostImageFields& fields, std::int32_t left, std::int32_t top,
                      std::int32_t right, std::int32_t bottom);

// Planes first..last (before the plane offset) all lie in the level; the count in *planes.
bool HostPlanesValid(const HostImageFields& fields, std::int32_t firstPlane, std::int32_t lastPlane,
                     std::int32_t* planes);

// Bytes of a block of `rows` rows, row-bytes apart, whose last row holds rowLength bytes; -1
// when a size is negative.
std::int64_t HostBlockBytes(std::int64_t rows, std::int64_t rowBytes, std::int64_t rowLength);

// The clipped rectangle's rows of planes (first + plane offset) on into `block`, rowBytes
// apart; 0 when a row cannot be read.
int ReadHostPixelRows(const HostImageFields& fields, const CIntRect& clipped,
                      std::int32_t firstPlane, std::int32_t planes, std::uint8_t* block,
                      std::int64_t rowBytes);
// The same the other way, unmasked; 0 when a row cannot be written.
int WriteHostPixelRows(const HostImageFields& fields, const CIntRect& clipped,
                       std::int32_t firstPlane, std::int32_t planes, const std::uint8_t* block,
                       std::int64_t rowBytes);
// One mask byte per pixel of the clipped rectangle, rows (width) apart; 0 when a row cannot be
// read.
int ReadHostMaskRows(const HostImageFields& fields, const CIntRect& clipped, std::uint8_t* block);

// Every tile the (clipped, level-coordinate) rectangle touches gets the stamp history position
// + 1; an empty rectangle touches none.
void StampHostRect(const HostImageFields& fields, const CIntRect& clipped);
// Every tile of the level gets the stamp history position + 1.
void StampAllHostTiles(const HostImageFields& fields);

// Writes the record's fields from the second on: the level's size (the filter rectangle's
// when the level has a mask), the resolution twice and, for RGB, CMYK and grey, the channel
// counts and depth; the two last bytes are always cleared.
void FillHostImageInfo(const HostImageFields& fields, HostImageInfo* info);
