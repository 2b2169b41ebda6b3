// The 64 x 64 colour picture of a brush set, a texture or an object: three planes in one tile of
// the tile memory, so that pictures swap and collapse like image tiles. Main thread only.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CRealPoint;
class CRealRect;
class CTile;

constexpr int THUMBNAIL_SIZE = 64;
constexpr std::uint8_t THUMBNAIL_LINE_VALUE = 64;
constexpr int THUMBNAIL_PLANE_BYTES = THUMBNAIL_SIZE * THUMBNAIL_SIZE;
// The stream form: the red, green and blue planes, 64 rows of 64 bytes each, no header.
constexpr int THUMBNAIL_STREAM_BYTES = 3 * THUMBNAIL_PLANE_BYTES;

// The one transfer buffer of every stream read and write; 0 when it cannot be allocated.
int AllocThumbnailBuffer();
void FreeThumbnailBuffer();

class CThumbnail : public CBaseObject
{
public:
    // A new tile, uniform 0: black until filled or cleared.
    CThumbnail();
    ~CThumbnail() override;
    CThumbnail(const CThumbnail&) = delete;
    CThumbnail& operator=(const CThumbnail&) = delete;

    int IsValid() const { return m_tile != nullptr; }
    int Lock();
    void Unlock();
    // White.
    int Clear();
    int CopyFrom(const CThumbnail& other);
    void MarkChanged();

    // On a locked thumbnail; rows of a plane are 128 bytes apart.
    std::uint8_t* GetRedPixel(int x, int y) const;
    std::uint8_t* GetGreenPixel(int x, int y) const;
    std::uint8_t* GetBluePixel(int x, int y) const;
    // Null for a plane other than 0, 1, 2.
    std::uint8_t* GetPlanePixel(int x, int y, int plane) const;

    CIntPoint GetSize() const { return CIntPoint(THUMBNAIL_SIZE, THUMBNAIL_SIZE); }
    CIntRect GetBounds() const { return CIntRect(0, 0, THUMBNAIL_SIZE, THUMBNAIL_SIZE); }

    // On a locked thumbnail; outside the picture nothing.
    void DrawPixel(int x, int y);
    // Neither the start pixel nor anything of a line of length 0 is plotted; the end pixel is.
    int DrawLine(int x0, int y0, int x1, int y1);
    // Into a size x size picture with a 4-pixel margin, the axes scaled independently.
    static CIntPoint MapToThumbnail(const CRealPoint& p, const CRealRect& bounds, int size);

    // Into the band buffer of a bottom-up DIB; `bandOrigin` is the thumbnail point at the band's
    // top-left pixel, `ditherOrigin` that pixel's place in the dither pattern.
    int DrawToDib(std::uint8_t* dst, int stride, CIntPoint size, CIntPoint ditherOrigin,
                  CIntPoint bandOrigin, int eightBit, int skip);

    // A new thumbnail (the caller owns it) read from the stream form, or null.
    static CThumbnail* Read(int file);
    int Write(int file);

    CTile* GetTile() const { return m_tile; }

private:
    void DrawToDib24(std::uint8_t* dst, int stride, CIntPoint size, const CIntRect& r,
                     CIntPoint d);
    void DrawToDib8(std::uint8_t* dst, int stride, CIntPoint size, CIntPoint ditherOrigin,
                    const CIntRect& r, CIntPoint d);

    CTile* m_tile;
};

// The thumbnail services of the tile memory and of the PXD object records.
void InstallThumbnailServices();
void RemoveThumbnailServices();
