// CPaddedTile: a 128 x 128 working plane with a border of N pixels on every side, filled from a
// tile and its eight neighbours, for the kernels that read beyond a tile's edges.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/tile.h"

#include <cstdint>

class CPointBuffer;

// The planes a tile's padded neighbourhood is gathered from, resolved and locked by the thread
// that owns the tiles (CTiledImage::LockPaddedSources), so that the gather itself may run on a
// worker: nothing but these planes' pixels is read then.
struct CPaddedSources
{
    // [j + 1][i + 1]: the plane at neighbour offset (i, j); null outside the grid.
    CTile* m_planes[3][3] = {};
    // Which of them are held locked; a solid plane is read by its value and never locked, as a
    // lock would turn it into pixels.
    bool m_locked[3][3] = {};
    // How far beyond the tile the gather fills, at most the padded tile's border.
    int m_reach = 0;
};

class CPaddedTile : public CCountedAllocation
{
public:
    // Allocates and locks (128 + 2N)^2 bytes of movable memory; IsValid tells whether it could.
    // The contents are undefined until filled.
    explicit CPaddedTile(int border);
    ~CPaddedTile();
    CPaddedTile(const CPaddedTile&) = delete;
    CPaddedTile& operator=(const CPaddedTile&) = delete;

    bool IsValid() const { return m_memory.IsAllocated() && m_data != nullptr; }
    std::uint8_t* GetData() const { return m_data; }
    int GetBorder() const { return m_border; }
    int GetStride() const { return TILE_SIZE + 2 * m_border; }
    int GetSize() const { return GetStride() * GetStride(); }

    // Pixel (x, y) for -N <= x, y < 128 + N; not range-tested.
    std::uint8_t* GetPixelPtr(int x, int y) const
    {
        return m_data + (y + m_border) * GetStride() + (x + m_border);
    }
    std::uint8_t* GetPixelPtrAt(CIntPoint p) const { return GetPixelPtr(p.x, p.y); }
    std::uint8_t GetPixel(int x, int y) const { return *GetPixelPtr(x, y); }

    void Clear();
    void FillWhite();
    // 0 when the other has another border.
    int CopyFrom(const CPaddedTile& other);
    bool IsUniform(std::uint8_t* value) const;
    bool IsInteriorUniform(std::uint8_t* value) const;

    // The tile placed at neighbour position (i, j), i and j in -1..1, within a rectangle of it.
    int CopyTileRegion(int i, int j, CTile* tile, const CIntRect& rect);
    int CopyTileAt(int i, int j, CTile* tile);
    void FillRegion(int i, int j, std::uint8_t value, const CIntRect& rect);
    void FillTileAt(int i, int j, std::uint8_t value);
    int ReplicateRowFromTile(int i, int j, CTile* tile, int row);
    int ReplicateColumnFromTile(int i, int j, CTile* tile, int column);
    // The ring of sources.m_reach pixels around the tile and the tile itself from the sources,
    // with the image's edge pixels repeated where a neighbour lies outside the grid; the rest of
    // the border is left undefined. Any thread; 0 when the reach exceeds the border or the
    // centre is missing.
    int GatherFrom(const CPaddedSources& sources);
    // The interior into a locked tile, unless it is all one value: then true, that value in
    // *value and the tile untouched. Any thread.
    bool StoreInteriorInto(CTile* tile, std::uint8_t* value) const;

    // Grey of the colour planes (one padded tile per colour channel of the mode) within a
    // margin of the interior.
    int FillFromColorPlanes(CPaddedTile* const* planes, int colorMode, int margin);
    // Separable box blur of radius r (0..127, at most the source's border) into the interior.
    int BoxBlurFrom(const CPaddedTile& source, int radius);
    // The same one pixel after another, kept as the reference of the fast form.
    int BoxBlurFromScalar(const CPaddedTile& source, int radius);
    // Emboss into the interior; the offsets must lie within the source's border.
    int EmbossFrom(const CPaddedTile& source, int dx, int dy, int amount);
    // The same blended with the source by a locked mask tile (255 everywhere without one).
    int EmbossMaskedFrom(const CPaddedTile& source, CTile* mask, int dx, int dy, int amount);
    // Appends every interior pixel of 128 or more with a 4-neighbour below 128, with its edge
    // bits (1 above, 2 below, 4 left, 8 right), at origin + (x, y). The border must be at
    // least 1.
    int TraceEdges(CIntPoint origin, CPointBuffer* buffer);

private:
    // The part of the buffer that rectangle r of the tile at position (i, j) covers, in padded
    // coordinates.
    CIntRect AreaOf(int i, int j, const CIntRect& r) const;

    std::uint8_t* m_data;
    CMovableBlock m_memory;
    std::int32_t m_border;
};
