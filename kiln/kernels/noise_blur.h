// The filters that draw random numbers or look beyond the pixel: Add Noise, HLS Noise, the two
// Gaussian passes, Diffuse, Emboss, Glowing Edge, the Cylinder and Fish Eye lenses and the two
// mirrors. Also what every filter kernel shares: the job's values gathered once per call, the
// random generator and the halving of distances per resolution level.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/kernels/channel_cursors.h"

#include <cstdint>

class CPaddedTile;
class CTile;
class CTileJob;
class CTiledImage;

// What a kernel reads of its job, gathered once per call so that the pixel loops (and the
// tests) do not depend on the engine.
struct CFilterTileContext
{
    static constexpr int PARAM_COUNT = 8;

    int m_level = 0;
    CIntPoint m_tilePos;
    // The part of the tile inside the level, in tile coordinates.
    CIntRect m_validRect = CIntRect(0, 0, 128, 128);
    CIntPoint m_levelSize = CIntPoint(128, 128);
    int m_colorMode = 0;
    std::int32_t m_params[PARAM_COUNT] = {};

    std::int32_t Param(int i) const { return i >= 0 && i < PARAM_COUNT ? m_params[i] : 0; }
    CIntRect TilePixelRect() const
    {
        return CIntRect(m_tilePos.x * 128, m_tilePos.y * 128, m_tilePos.x * 128 + 128,
                        m_tilePos.y * 128 + 128);
    }
};

CFilterTileContext MakeFilterContext(const CTileJob* job);

// The calling thread's generator: state = state * 214013 + 2531011, draws (state >> 16) & 0x7FFF.
// Each thread starts at state 1.
void SeedFilterRandom(std::uint32_t seed);
int DrawFilterRandom();
// One draw modulo n; n must be positive.
inline int DrawFilterRandomBelow(int n)
{
    return DrawFilterRandom() % n;
}
std::uint32_t GetFilterRandomState();

// A distance given at full resolution on level `level`: shifted right once per level while it
// is above 1.
int HalveForLevel(int value, int level);

// The mask mix of a new value into an old one; a null mask row means 255.
inline std::uint8_t MaskMix(int oldValue, int newValue, const std::uint8_t* mask, int i)
{
    return mask ? MixThroughMask(oldValue, newValue, mask[i]) : static_cast<std::uint8_t>(newValue);
}

// --- pieces the filter kernels share ---

inline std::uint8_t ClampFilterByte(int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline int ClampFilterWord(int v)
{
    return v < 0 ? 0 : (v > 65535 ? 65535 : v);
}

// Row y of a locked mask tile, or null without a mask.
const std::uint8_t* GetFilterMaskRow(CTile* mask, int y);

// The source's 128 x 128 centre into the destination, so that pixels a kernel does not compute
// keep their values when the operation stores the destination back.
void CopyPaddedCenter(CPaddedTile* destination, const CPaddedTile* source);

// Whether the point lies on the job's level, and the level's centre (size / 2).
bool IsInsideJobLevel(CTileJob* job, CIntPoint p);
CIntPoint GetJobLevelCenter(CTileJob* job);

// The planes of a model kernel locked for one call; marked dirty and released at the end.
class CLockedPlanes
{
public:
    CLockedPlanes(CTile* const* tiles, int count);
    ~CLockedPlanes();
    CLockedPlanes(const CLockedPlanes&) = delete;
    CLockedPlanes& operator=(const CLockedPlanes&) = delete;
    bool IsLocked() const { return m_locked; }

private:
    CTile* const* m_tiles;
    int m_count;
    bool m_locked;
};

// The grey of the colour planes (3 RGB, 4 CMYK) into a padded tile within a margin of the
// interior: the grey conversion of each pixel's colour, RGB computed in place.
int FillGrayPadded(CPaddedTile* gray, CPaddedTile* const* sources, int count, int margin);

// --- kernels on a context (the job forms below gather it and call these) ---

int AddNoiseTile(CTile* tile, CTile* mask, const CFilterTileContext& context);
// tiles: 3 (RGB) or 4 (CMYK) planes.
int HlsNoiseColorTiles(CTile* const* tiles, int count, CTile* mask,
                       const CFilterTileContext& context);
int HlsNoiseChannelTile(CTile* tile, CTile* mask, const CFilterTileContext& context);
// vertical = 1 for the first (column) pass.
int GaussianPassPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                       const CFilterTileContext& context, int vertical);
// The same one pixel after another, kept as the reference of the fast pass.
int GaussianPassPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                             const CFilterTileContext& context, int vertical);
int DiffusePadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context);
// The offsets of Emboss for depth p0 and angle p1, kept inside the padded border.
void EmbossOffsets(int depth, int angle, int* dx, int* dy);
int EmbossChannelPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context);
int EmbossColorPadded(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                      CTile* mask, const CFilterTileContext& context);
// How far Emboss reads beyond the tile, and the borders of the scratch tiles of the forms
// below (the grey picture; the second is unused).
int EmbossReach(const CFilterTileContext& context);
void EmbossScratchBorders(const CFilterTileContext& context, int borders[2]);
// The forms above in scratch tiles made by the caller, so that they allocate nothing and may
// run on a worker.
int EmbossChannelScratch(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                         const CFilterTileContext& context, CPaddedTile* const* scratch);
int EmbossColorScratch(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                       CTile* mask, const CFilterTileContext& context, CPaddedTile* const* scratch);
int GlowingEdgePadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                      const CFilterTileContext& context);

// --- job forms ---

int AddNoiseKernel(CTile* tile, CTile* mask, CTileJob* job, int channel);
int HlsNoiseKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int HlsNoiseKernelRgb(CTile** tiles, CTile* mask, CTileJob* job);
int HlsNoiseKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job);
int GaussianPass1Kernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
int GaussianPass2Kernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
// How far the Gaussian passes read beyond the tile.
int GaussianReach(CTileJob* job);
// How far Diffuse and Emboss read beyond the tile.
int DiffuseReach(CTileJob* job);
int EmbossJobReach(CTileJob* job);
int DiffuseKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
int EmbossKernelChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
int EmbossKernelColor(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                      CTileJob* job);
int GlowingEdgeKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);

// --- lens and mirror mappings ---

// Source tiles read by the mappings of one job, kept locked between the pixels of the job and
// released once the last pixel of the valid rectangle has been read, or at the first failure:
// the distort operation calls the mapping for every pixel of the valid rectangle in row order
// and stops at the first failure, so one of the two always ends the job. The record lives in
// the job's parameter block, which the operation frees with MemFree, and holds no pointer that
// needs freeing.
struct CDistortSourceCache
{
    static constexpr int ENTRIES = 32;

    struct Entry
    {
        CIntPoint m_tile;
        std::int32_t m_channel;
        std::int32_t m_used;
        // Locked plane, or null with m_value for a solid or missing plane.
        CTile* m_plane;
        std::uint8_t m_value;
    };

    CTiledImage* m_level;
    std::int32_t m_stamp;
    CIntPoint m_lastPixel;
    std::int32_t m_count;
    std::int32_t m_next;
    Entry m_entries[ENTRIES];

    void Begin(CTileJob* job);
    void Begin(CTiledImage* level, int stamp, CIntPoint lastPixel);
    // Channel c of the level at the point as of the stamp; 0 outside the grid or where no plane
    // exists. 0 result when a plane cannot be locked.
    int Read(CIntPoint point, int c, std::uint8_t* value);
    void ReleaseAll();
    // Stores the channels at the source point under the cursors, or 0 in every one when
    // `inside` is false; releases the cache at the job's last pixel or on a failure.
    int StoreSource(CIntPoint destination, CIntPoint source, bool inside,
                    CChannelCursors<CTile>* cursors, const int* indexes);
};

struct CylinderParams
{
    CDistortSourceCache m_cache;
    double m_k;
    CIntPoint m_center;
};

struct FishEyeParams
{
    CDistortSourceCache m_cache;
    double m_k;
    CIntPoint m_center;
    double m_centerXSquared;
    double m_centerYSquared;
};

// The lens exponent of an amount: 1 + a / 30 above 0, 1 / (1 - a / 30) otherwise.
double LensExponent(int amount);
// Source points of a destination pixel; a centre coordinate of 0 (a level one pixel wide or
// high) maps that axis to itself.
CIntPoint CylinderSourcePoint(CIntPoint p, double k, CIntPoint center);
CIntPoint FishEyeSourcePoint(CIntPoint p, double k, CIntPoint center);

int CylinderPrepare(CTileJob* job, void** data);
int CylinderMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                     CTileJob* job, void* data);
int FishEyePrepare(CTileJob* job, void** data);
int FishEyeMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                    CTileJob* job, void* data);
int MirrorPrepare(CTileJob* job, void** data);
int MirrorHorizontalMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                             CTileJob* job, void* data);
int MirrorVerticalMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                           CTileJob* job, void* data);
