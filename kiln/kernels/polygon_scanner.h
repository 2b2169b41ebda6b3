// CPolygonScanner: antialiased scan conversion of a polygon into one 128 x 128 mask tile. The
// polygon is painted twice, as row spans whose ends carry the horizontal coverage and as column
// spans whose ends carry the vertical coverage, the two combined by keeping the larger value.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/memory.h"

#include <cstdint>

class CPolygon;
class CTile;

// One edge of the polygon in 24.8 fixed point, start before end along the scan direction.
struct CPolygonEdge
{
    CIntPoint m_start;
    CIntPoint m_end;
    // Change of the cross coordinate per unit of the scan coordinate, 24.8; kept wide so that
    // very long, nearly parallel edges do not overflow.
    std::int64_t m_slope;
    std::int32_t m_parallel;
};

class CPolygonScanner : public CCountedAllocation
{
public:
    CPolygonScanner() = default;
    ~CPolygonScanner();
    CPolygonScanner(const CPolygonScanner&) = delete;
    CPolygonScanner& operator=(const CPolygonScanner&) = delete;

    // Room for one edge per polygon point; 0 when the block cannot be had.
    int Allocate(int count);
    int Lock();
    void Unlock();
    int GetCount() const { return m_count; }

    // Paints the polygon (points in 24.8 at the level being rendered) into a locked tile whose
    // origin is given in 24.8, with value v. combine 1 keeps the larger of old and new in the
    // row pass, 0 overwrites; the column pass always keeps the larger. 0 when the crossing
    // buffer cannot be had (nothing painted), or when the polygon has more points than the
    // edge table holds.
    int FillPolygon(const CPolygon& polygon, CTile* tile, CIntPoint origin, std::uint8_t v,
                    int combine);

private:
    void BuildEdges(const CPolygon& polygon, bool columns);
    void PaintRows(int n, CTile* tile, CIntPoint origin, int v, int combine,
                   std::int32_t* crossings);
    void PaintColumns(int n, CTile* tile, CIntPoint origin, int v, std::int32_t* crossings);

    CMovableBlock m_block;
    CPolygonEdge* m_edges = nullptr;
    std::int32_t m_count = 0;
};
