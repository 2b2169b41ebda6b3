// The dab coverage functions, the falloff table and the painting engine's scratch tiles.
#include "kiln/paint/brush_nib.h"

#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cmath>

std::uint8_t g_falloffTable[256];
CTile* g_zeroTile = nullptr;
CTile* g_stampSourceTile = nullptr;

void BuildFalloffTable()
{
    for (int i = 0; i < 256; ++i)
    {
        const int v = static_cast<int>(std::exp(-4.5 * i / 255.0) * 255.0);
        g_falloffTable[i] = static_cast<std::uint8_t>(std::min(255, v));
    }
}

int CreateDabScratchTiles()
{
    if (g_zeroTile && g_stampSourceTile)
        return 1;
    FreeDabScratchTiles();
    CTile* zero = NewLockedTile();
    if (!zero)
        return 0;
    CTile* stamp = NewLockedTile();
    if (!stamp || !zero->Clear() || !stamp->Clear())
    {
        zero->Unlock();
        delete zero;
        if (stamp)
        {
            stamp->Unlock();
            delete stamp;
        }
        return 0;
    }
    g_zeroTile = zero;
    g_stampSourceTile = stamp;
    return 1;
}

void FreeDabScratchTiles()
{
    for (CTile** tile : {&g_zeroTile, &g_stampSourceTile})
    {
        if (!*tile)
            continue;
        while ((*tile)->IsLocked())
            (*tile)->Unlock();
        delete *tile;
        *tile = nullptr;
    }
}

CTile* GetSubpixelDabTile()
{
    return GetBrushWorkTile();
}

int RoundDabCoverage(double dx, double dy, double r, double s, int useFalloff)
{
    const double d2 = dx * dx + dy * dy;
    const double outer2 = (r + 1.0) * (r + 1.0);
    if (s > 0.001)
    {
        if (outer2 < d2)
            return 0;
        const double inner = std::max(r - 1.0, 0.0);
        const double core2 = (1.0 - s) * inner * inner;
        if (core2 >= d2)
            return 255;
        const int t = static_cast<int>((d2 - core2) / (outer2 - core2) * 255.0);
        const int ti = std::clamp(t, 0, 255);
        return useFalloff ? g_falloffTable[ti] : 255 - ti;
    }
    if (r * r >= d2)
        return 255;
    if (outer2 < d2)
        return 0;
    return 255 - static_cast<int>((std::sqrt(d2) - r) * 255.0);
}

int SquareDabCoverage(double dx, double dy, double r, double s)
{
    const double m = std::max(std::fabs(dx), std::fabs(dy));
    if (m <= r)
    {
        if (s == 0.0)
            return 255;
        const double inner = (1.0 - s) * r;
        if (m <= inner)
            return 255;
        return static_cast<int>((1.0 - (m - inner) / (r - inner)) * 255.0);
    }
    if (s != 0.0 || m > r + 1.0)
        return 0;
    if (dy < -r || dy > r)
        return 255 - static_cast<int>((std::fabs(dy) - r) * 255.0);
    return 255 - static_cast<int>((std::fabs(dx) - r) * 255.0);
}

int RoundDabCoverageFixed(int dx, int dy, int r, int s, int useFalloff)
{
    const int e = ((dx * dx) >> 4) + ((dy * dy) >> 4);
    const int outer = ((r + 16) * (r + 16)) >> 4;
    if (s != 0)
    {
        if (e > outer)
            return 0;
        const int c = std::max(r - 16, 0);
        const int core = ((256 - s) * ((c * c) >> 4)) >> 8;
        if (core >= e)
            return 255;
        const int t = static_cast<int>(static_cast<long long>(e - core) * 255 / (outer - core));
        const int ti = std::clamp(t, 0, 255);
        return useFalloff ? g_falloffTable[ti] : 255 - ti;
    }
    if (((r * r) >> 4) >= e)
        return 255;
    if (e > outer)
        return 0;
    const int v = 255 - static_cast<int>((std::sqrt(e / 16.0) - r / 16.0) * 255.0);
    return std::clamp(v, 0, 255);
}

int SquareDabCoverageFixed(int dx, int dy, int r, int s)
{
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    const int m = std::max(ax, ay);
    if (m <= r)
    {
        if (s == 0)
            return 255;
        const int inner = ((256 - s) * r) >> 8;
        if (m <= inner)
            return 255;
        return 255 - (m - inner) * 255 / (r - inner);
    }
    if (s != 0 || m > r + 16)
        return 0;
    const double x = (dy < -r || dy > r) ? (ay - r) / 16.0 : (ax - r) / 16.0;
    return 255 - static_cast<int>(x * 255.0);
}
