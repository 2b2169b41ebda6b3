// CBrushNib: the render-side form of a brush. It owns a copy of the descriptor, the two dab
// caches with the brush's pre-rendered coverage and the fringe and texture tables; the dab core,
// the kernels and the stroke replay are operations on it. Also the four dab coverage functions,
// the falloff table of soft round edges and the painting engine's scratch tiles.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>

class CBrushDescriptor;
class CColor;
class CComposition;
class CDabCache;
class CMatrix2x2;
class CTexturePattern;
class CTileChannelSet;
class CTiledImage;
struct CDabPiece;
struct CMaskBrushSettings;
class CObjectBrushTable;
class CObjectLayer;
class CRgbaBitmap;
struct CStrokeSample;
class CTile;

// entry i = min(255, trunc(exp(-4.5 i / 255) x 255)); built by BuildFalloffTable.
extern std::uint8_t g_falloffTable[256];
void BuildFalloffTable();

// A tile of zeros standing in for the texture under an untextured dab, and the tile the Stamp
// copies a piece's source pixels into. Both stay locked from their creation to their freeing;
// null while they do not exist.
extern CTile* g_zeroTile;
extern CTile* g_stampSourceTile;
// 1 when both tiles exist and are locked; on a failure nothing is kept.
int CreateDabScratchTiles();
void FreeDabScratchTiles();
// The destination of every sub-pixel placement: the tile memory's brush work tile.
CTile* GetSubpixelDabTile();

// Coverage 0-255 of a dab at an offset from its centre. Doubles: radius or half-size in pixels,
// softness 0..1. Fixed point: lengths in 1/16 pixel, softness 0..256.
int RoundDabCoverage(double dx, double dy, double r, double s, int useFalloff);
int SquareDabCoverage(double dx, double dy, double r, double s);
int RoundDabCoverageFixed(int dx, int dy, int r, int s, int useFalloff);
int SquareDabCoverageFixed(int dx, int dy, int r, int s);

// The anchor level of a texture selector sits above this bit (the other selector bits are the
// texture set's).
constexpr int TEXTURE_SELECTOR_LEVEL_SHIFT = 26;

// The fields of one replayed dab, as the journal's stroke records give them.
struct CDabReplayRequest
{
    CObjectLayer* object;
    CIntPoint tile;
    // Top-left corner of the dab's footprint in pixels of the level.
    CRealPoint position;
    std::uint8_t variant;
    std::uint16_t color[4];
    int level;
    int colorMode;
    std::int32_t textureSelector;
    std::uint8_t concentration;
    std::uint8_t opacity;
    std::uint8_t blackness;
    int maskMode;
    int paintMode; // PaintMode of dab_core.h
    CIntPoint stampOffset;
    int shiftFlag;
    // The mask brush's colours, tolerance and feather; paint mode 2 fails without them. The
    // argument form of ReplayDab takes them from the object's stroke state.
    const CMaskBrushSettings* maskSettings;
};

class CBrushNib : public CCountedAllocation
{
public:
    CBrushNib(const CBrushDescriptor& descriptor, int kilnMode);
    ~CBrushNib();
    CBrushNib(const CBrushNib&) = delete;
    CBrushNib& operator=(const CBrushNib&) = delete;

    // Upkeep. SetDescriptor drops the dab caches when the dab shape changes and rebuilds the
    // tables when Fringe or Texture changes.
    void SetDescriptor(const CBrushDescriptor& descriptor);
    // Creates the missing caches and renders every cell of the size-scale level of both.
    int EnsureDabCaches();
    // New empty caches (cells rendered on demand); on a failure neither is kept.
    int RebuildDabCaches();
    void FreeDabCaches();
    void BuildTables();
    // The replay takes the tables of its own nib at every dab, so a stroke needs nothing copied
    // anywhere: this only makes sure the tables exist. 1 when they do.
    int PrepareStroke();

    // Places cell (column, row, variant) of a level of the cache into the destination, shifted
    // by the fraction of p (bilinear). The run (x0, y0, w, h) lies inside the cell; pixels of
    // column or row 128 come from the neighbouring cells. 0 when a needed cell is missing or
    // does not lock. The destination must be locked.
    int RenderSubpixelDab(CDabCache* cache, CTile* destination, int level, int column, int row,
                          int variant, int x0, int y0, int w, int h, CRealPoint p);

    // Accessors.
    const CBrushDescriptor* GetDescriptor() const { return m_descriptor; }
    // For an object transform of the brush table; the caller rebuilds the dab caches after it.
    CBrushDescriptor* EditDescriptor() { return m_descriptor; }
    int GetParam(int index) const;
    int GetDynamics(int target, int source) const;
    int GetSizeScale() const;
    CIntPoint GetFootprint(int level) const;
    CIntPoint GetFootprintWith(const CMatrix2x2& matrix, int level) const;
    std::uint8_t GetVariationFlags() const;
    int HasColorDynamics() const;
    int HasDirectionDynamics() const;
    int IsAntiAliased() const;
    int GetStyle() const;
    int IsStyleBrush() const;
    int HasStyle() const { return IsStyleBrush(); }
    int IsOptionA() const;
    int IsOptionB() const;
    int GetFlow() const;
    int GetCacheLevelCount() const { return m_kilnMode ? 7 : 1; }
    double GetBaseSpacing() const;
    double GetVariantScale(int k) const;
    // array[k] for k < Num Sizes; returns Num Sizes.
    int GetVariantSpacings(double* array) const;
    long GetCacheCellCount(int level) const;
    long GetCacheCellCount() const;
    CIntRect GetFootprintRect(int level) const;
    static CIntPoint PixelToTile(CIntPoint point);
    static CIntRect TileRangeOfRect(const CIntRect& rect);
    int IsValid() const;
    int IsKilnMode() const { return m_kilnMode; }
    int IsArtistic() const { return GetStyle() == 0; }
    int SameDescriptor(const CBrushDescriptor& descriptor) const;

    CDabCache* GetCoverageCache() const { return m_coverageCache; }
    CDabCache* GetFringeProfileCache() const { return m_fringeProfileCache; }
    const std::uint8_t* GetFringeTable() const { return m_fringeTable; }
    const std::uint8_t* GetTextureTable() const { return m_textureTable; }
    // Fringe or Texture is non-zero: the tables take part in painting.
    int UsesTables() const;

    // Dynamics of one dab from one stroke sample.
    int DynamicSizeVariant(int pressure, int speed, int horizontal, int vertical, int pressureRange,
                           int rawPressure);
    std::uint8_t DynamicConcentration(int pressure, int speed, int horizontal, int vertical,
                                      int pressureRange, int rawPressure);
    std::uint8_t DynamicBlackness(int pressure, int speed, int horizontal, int vertical,
                                  int pressureRange, int rawPressure);
    CRealPoint DynamicScatter(int pressure, int speed, int horizontal, int vertical,
                              int pressureRange, int range, int rawPressure);
    void DynamicColor(std::uint16_t* out, const CColor& strokeColor, int colorMode, int pressure,
                      int speed, int horizontal, int vertical, int pressureRange, int rawPressure);

    // The live stroke (the dab core).
    int BeginDabStroke(CObjectBrushTable* brushes, CObjectLayer* target, CObjectLayer* source,
                       int level, const CColor* color, int colorMode, std::uint16_t greyValue,
                       const CStrokeSample* first, const CIntRect* tileRange, int paintMode,
                       int maskMode, int aligned);
    int StampSample(const CStrokeSample* sample, int* sizeVariant);
    void GetSampleBounds(CIntRect* bounds) const;
    int EndDabStroke(CComposition* composition, const CIntRect* refresh);

    // Replay of one recorded dab into one job tile of one level.
    int ReplayDab(CObjectLayer* object, CIntPoint tile, CRealPoint position, std::uint8_t variant,
                  const std::uint16_t* color, int level, int colorMode,
                  std::int32_t textureSelector, std::uint8_t concentration, std::uint8_t opacity,
                  std::uint8_t blackness, int maskMode, int paintMode, CIntPoint stampOffset,
                  int shiftFlag);
    int ReplayDab(const CDabReplayRequest& request);
    // The coverage of one dab cell for a piece, and when needed the fringe-profile cell.
    // Anti-aliased untextured dabs come shifted by the position's fraction in the sub-pixel dab
    // tile; the others are the cache's own cells, the fraction dropped. The tiles handed out
    // are not locked.
    int FetchDabCell(CTile** coverage, CTile** fringeProfile, int level, int column, int row,
                     int variant, int pieceX, int pieceY, int width, int height,
                     CRealPoint position, int textured, int antiAliased, int styled);
    // Coverage of a piece added into a coverage plane (pixels at 254 and 255 stay).
    static int AccumulateCoverageWords(int width, int height, CTile* coverage, CTile* mask,
                                       int pieceX, int pieceY, CTile* plane, int tileX, int tileY,
                                       std::uint8_t concentration);
    static int AccumulateCoverage(int width, int height, CTile* coverage, CTile* mask, int pieceX,
                                  int pieceY, CTile* plane, int tileX, int tileY,
                                  std::uint8_t concentration);

    // One piece of one channel through the dab kernel of its paint mode, colour mode, mask and
    // texture; the tiles of the piece must be locked.
    static int RenderPiece(const CDabPiece& piece, int colorMode, int paintMode, int textured,
                           int inverted);

    // The recorded stroke renderer of the stroke operations: the record's values at the job
    // level, replayed into the tile (see ReplayDab). strokeMode is the mask mode, strokeKind the
    // paint mode, finalFlag the Shift flag of the mask brush.
    int RenderDab(CObjectLayer* object, CIntPoint tile, CRealPoint point, std::uint8_t variant,
                  const std::uint16_t* color, int level, int colorMode,
                  std::int32_t textureSelector, std::uint8_t concentration, std::uint8_t opacity,
                  std::uint8_t blackness, int strokeMode, int strokeKind, CIntPoint sourceOffset,
                  int finalFlag);

    // Means under a dab, for recorded strokes that pick up the canvas colour.
    int SampleMeanUnderDab(CObjectLayer* object, CIntPoint tile, CRealPoint position,
                           std::int16_t* out, int level, int colorMode);
    static void MeanOfTileRect(std::int16_t* out, int width, int height, CTile* tile, int x, int y);

private:
    int ReplayChannels(const CDabReplayRequest& request, CTiledImage* image,
                       CTileChannelSet* current, const CIntRect& r, CIntPoint base,
                       CIntPoint tileOrigin, const CIntRect& affected);

    int m_kilnMode;
    CBrushDescriptor* m_descriptor;
    CDabCache* m_coverageCache = nullptr;
    CDabCache* m_fringeProfileCache = nullptr;
    std::uint8_t* m_fringeTable = nullptr;
    std::uint8_t* m_textureTable = nullptr;
};

// The descriptor's tip centred on a background colour in the bitmap; while the tip is larger
// than limit pixels it is halved and *factor (starting at 1) doubled. 0 when the bitmap does not
// lock or the dab cannot be rendered. The tip is drawn in black.
int DrawBrush(CRgbaBitmap* bitmap, const CBrushDescriptor& descriptor, int* factor, int limit,
              std::uint8_t red, std::uint8_t green, std::uint8_t blue);
