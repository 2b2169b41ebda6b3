// CDabCache: a brush's dab coverage pre-rendered per pyramid level and per variant into 128 x 128
// cells, so that painting and replay only copy and mix bytes.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CBrushDescriptor;
class CMatrix2x2;
class CTile;

// The smallest size factor of a variant: a factor of 0 would make the dab transform singular.
constexpr double MIN_VARIANT_FACTOR = 0.01;

// Scale factor of size variant k of n (n = Num Sizes) with the given Minimum Size percent.
double VariantSizeFactor(int k, int n, int minSizePercent);

class CDabCache : public CCountedAllocation
{
public:
    // The geometry is the descriptor's at construction; the descriptor is not owned and must
    // outlive the cache.
    CDabCache(const CBrushDescriptor* descriptor, int softness, int useFalloff, int levelCount);
    ~CDabCache();
    CDabCache(const CDabCache&) = delete;
    CDabCache& operator=(const CDabCache&) = delete;

    int EnsureLevel(int level);
    int EnsureCell(int level, int column, int row, int variant);
    int RenderCell(int level, int column, int row, int variant);
    // Null for a cell not made yet or outside the grid.
    CTile* GetTile(int level, int column, int row, int variant) const;
    // The cache takes ownership of the tile.
    void SetTile(int level, int column, int row, int variant, CTile* tile);
    CIntPoint GetAreaSize(int level) const;
    CIntPoint GetTileGrid(int level) const;
    int GetVariantCount() const { return m_variantCount; }
    int GetLevelCount() const { return m_levelCount; }
    int LockLevel(int level);
    void UnlockLevel(int level);
    long GetCellCount() const;
    long GetCellCountAtLevel(int level) const;
    int IsValid() const { return m_valid; }

    // The whole transform of variant k: own transform x variant rotation x shape x variant
    // scale.
    CMatrix2x2 GetVariantTransform(int variant) const;

private:
    int CellIndex(int level, int column, int row, int variant) const;

    // [level] -> cells of the level, row-major by row, column, variant.
    CTile*** m_cells;
    const CBrushDescriptor* m_descriptor;
    int m_useFalloff;
    int m_levelCount;
    int m_softness;
    int m_valid;
    int m_variantCount;
    CIntPoint* m_grids;
    CIntPoint* m_areas;
};
