// The dab core: paints a live brush stroke into an object's tiles while the button is down. One
// stroke at a time shares the module state g_dabStroke; the entry points are members of CBrushNib
// (brush_nib.h): BeginDabStroke, StampSample, GetSampleBounds, EndDabStroke. Per sample it stamps
// a dab per tip, journals the dab in Kiln mode and composites the cached dab tiles into every
// target tile and channel they touch; style brushes only gather coverage for the style kernels.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/paint/dab_kernels.h"

#include <cstdint>

class CBrushNib;
class CObjectLayer;
class CPointerList;
class CTexturePattern;
class CTile;
class CTiledImage;
struct CLiveDabRecord;
struct CStrokeSample;

// The kind of live stroke.
using PaintMode = std::int32_t;
constexpr PaintMode PAINT_BRUSH = 0;
constexpr PaintMode PAINT_ERASE_FROM_UNDO = 1;
constexpr PaintMode PAINT_MASK_BRUSH = 2;
constexpr PaintMode PAINT_STAMP = 3;

// Mask mode of the composition: in quick mask only the mask plane is painted, unlimited by any
// selection mask.
constexpr int MASK_MODE_NORMAL = 0;
constexpr int MASK_MODE_QUICK = 1;

constexpr int DAB_MAX_TIPS = 32;
constexpr int MASK_SETTINGS_BYTES = 62;
// The channel index that stands for the mask plane.
constexpr int DAB_MASK_CHANNEL = -1;

// Coverage-plane values of the style brushes: 255 has had its full effect applied by the style
// kernels and never changes; 254 is the ceiling of accumulation, full but still pending.
constexpr std::uint8_t COVERAGE_FULL_APPLIED = 255;
constexpr std::uint8_t COVERAGE_FULL_PENDING = 254;

// Where a stroke's records go: the target object's journal in normal use. Append answers the
// history step of the new record, or -1; RecordDab takes the dab (the journal drops its Shift
// bit, 0x10 of the flags).
class IStrokeRecordSink
{
public:
    virtual int Append(int id, const void* data, int length) = 0;
    virtual int Rewrite(int step, const void* data, int length) = 0;
    virtual int RecordDab(const CLiveDabRecord& dab) = 0;

protected:
    ~IStrokeRecordSink() = default;
};

// The record sink of the next strokes; null restores the target object's journal. Kept for the
// tests, which watch the records without a registered operation set.
void SetStrokeRecordSink(IStrokeRecordSink* sink);

// What a live stroke needs of the application: the MinTabletPressure preference and the texture
// set. Without the service the minimum is 0 and strokes have no texture.
class IDabStrokeShell
{
public:
    virtual int GetMinTabletPressure() = 0;
    // The current texture of the application's texture set, entered into an object's texture
    // names, with its selector for a stroke at the level (a texture with its own levels
    // carries the level) and whether it is inverted; null, and the selector -1, without one.
    virtual CTexturePattern* FindStrokeTexture(CPointerList* textureNames, int level,
                                               std::int32_t* selector, int* inverted) = 0;
    // The texture values of the pixel rectangle (origin, size) of the stroke level, at the
    // positions of that rectangle inside its target tile; null when they cannot be made.
    virtual CTile* GetTexturePiece(CTexturePattern* texture, std::int32_t selector,
                                   CIntPoint origin, CIntPoint size) = 0;

protected:
    ~IDabStrokeShell() = default;
};

extern CServiceSlot<IDabStrokeShell> g_dabStrokeShellService;

// The module state of the live stroke. Zero at program start; each stroke sets what it reads.
struct CDabStrokeState
{
    // Stroke identity and targets.
    PaintMode m_paintMode;
    std::int32_t m_maskMode;
    std::int32_t m_recording;
    CObjectLayer* m_target;
    CObjectLayer* m_source;
    CTiledImage* m_targetLevel;
    CTiledImage* m_sourceLevel;
    std::int32_t m_level;
    std::int32_t m_sizeScale;
    std::int32_t m_startStep;
    CIntRect m_tileRange; // inclusive columns and rows
    CBrushNib* m_nib;
    std::int32_t m_cachesLocked;

    // Colour.
    std::int32_t m_colorMode;
    std::int32_t m_channelCount;
    CColor m_baseColor;
    std::uint16_t m_greyValue;
    std::uint8_t m_channelValue;
    std::uint16_t m_tipColor[DAB_MAX_TIPS][4];
    std::uint16_t m_carriedColor[DAB_MAX_TIPS][4];
    std::int32_t m_bleed;
    std::int32_t m_bleedBaseWeight;
    std::uint32_t m_smudgeSum[4];
    std::uint32_t m_smudgeCount[4];
    std::uint16_t m_smudgeAverage[4];

    // Tips, dab shape and dynamics.
    std::int32_t m_tipCount;
    CRealPoint m_tipOffset[DAB_MAX_TIPS];
    std::int32_t m_tip;
    CRealPoint m_scatter;
    std::int32_t m_scatterRange;
    std::int32_t m_antiAlias;
    std::int32_t m_isStyle;
    std::int32_t m_dabWidth;
    std::int32_t m_dabHeight;
    std::int32_t m_dabTilesX;
    std::int32_t m_dabTilesY;
    CIntRect m_dabRect;
    CRealRect m_dabRealRect;
    std::int32_t m_sizeVariant;
    std::uint8_t m_concentration;
    std::uint8_t m_blackness;
    std::uint8_t m_variationFlags;
    std::int32_t m_shiftDown;
    const CStrokeSample* m_sample;
    std::int32_t m_maxPressure;
    std::int32_t m_minPressure;
    std::int32_t m_pressureRange;

    // Texture. The tables are the live stroke's own copies; replay keeps its own.
    std::int32_t m_hasTexture;
    std::int32_t m_textureSelector;
    std::int32_t m_textureInverted;
    CTexturePattern* m_texture;
    std::uint8_t m_fringeTable[256];
    std::uint8_t m_textureTable[256];

    // Recording (Kiln mode).
    std::int32_t m_brushIndex;
    std::int32_t m_extentStep;
    std::int32_t m_paramsStep;
    std::int32_t m_boundsStep;
    std::int32_t m_groupDabs;
    std::int32_t m_strokeRecords;
    CRealRect m_groupBounds;

    // Bounds and stamp.
    CIntRect m_sampleBounds;
    CRealRect m_strokeBounds;
    CIntPoint m_sourceAnchor;
    CIntPoint m_dabAnchor;
    CIntRect m_stampRect;
    std::uint8_t m_maskSettings[MASK_SETTINGS_BYTES];

    // The current piece: the part of one dab tile in one target tile.
    std::int32_t m_dabTileCol;
    std::int32_t m_dabTileRow;
    std::int32_t m_pieceWidth;
    std::int32_t m_pieceHeight;
    std::int32_t m_dabX;
    std::int32_t m_dabY;
    std::int32_t m_tileX;
    std::int32_t m_tileY;
    std::int32_t m_channel;
    CTile* m_channelTile;
    CTile* m_coverageTile;
    CTile* m_fringeTile;
    CTile* m_maskTile;
    CTile* m_textureTile;
    CTile* m_transparencyTile;
    std::int32_t m_transparencyIndex;
    CTile* m_restoreTile;
    CTile* m_colorPlanes[4];
    std::int32_t m_notAllColorSelected;
};

extern CDabStrokeState g_dabStroke;

// --- the parts of the core that need no tiles ---

// One part of a dab tile: the target tile it falls into, its origin in the dab tile and in the
// target tile, and its size (zero or negative when the part is empty).
struct CDabPiecePart
{
    CIntPoint m_tile;
    CIntPoint m_dabOrigin;
    CIntPoint m_tileOrigin;
    std::int32_t m_width;
    std::int32_t m_height;
};

// The parts A, B, C, D (those that exist, in that order) of dab tile (c, r) of a dab of
// width x height pixels whose top-left pixel is p; the count.
int CutDabTile(CIntPoint p, int width, int height, int c, int r, CDabPiecePart parts[4]);

// Tips of a stroke: P[15] within 1..32, and one for a style brush.
int ClampTipCount(int tips, int isStyle);

// Tablet pressure above the MinTabletPressure preference, rescaled to 0..maximum.
int ScalePressure(int raw, int minimum, int maximum, int range);

// The bleed byte and the weight of the tip colour in the smudge mix, from P[13].
int BleedByte(std::int32_t bleed);
int BleedBaseWeight(std::int32_t bleed);
// The 8-bit fringe and texture bytes from P[11] and P[12].
int PercentByte(std::int32_t value);

// The smudge mix of one tip: carried becomes the weighted mean of the tip colour, the carried
// colour and the average under the dab; a carried colour darker than the pixels under the dab
// (more ink in CMYK) weighs more, so it persists longer.
void MixCarriedColor(std::uint16_t carried[4], const std::uint16_t tip[4],
                     const std::uint16_t average[4], int bleed, int baseWeight, int colorMode,
                     int channelCount);

// The kernel of a piece and channel, by paint mode and what the piece has: none, one of the
// shared scheme's kernels (family, group, variant) or the mask brush of the colour mode.
constexpr int DAB_PAINTS_NOTHING = 0;
constexpr int DAB_PAINTS_SCHEME = 1;
constexpr int DAB_PAINTS_MASK_BRUSH = 2;

struct CDabKernelChoice
{
    std::int32_t m_kind;
    DabFamily m_family;
    DabGroup m_group;
    DabVariant m_variant;
};

// What the piece offers the choice.
struct CDabPieceFacts
{
    PaintMode m_paintMode;
    std::int32_t m_colorMode;
    std::int32_t m_maskMode;
    std::int32_t m_hasTransparency;
    std::int32_t m_isTransparencyChannel;
    std::int32_t m_hasRestore;
    std::int32_t m_stampRectEmpty;
    std::int32_t m_hasMask;
    std::int32_t m_textured;
    std::int32_t m_inverted;
};

CDabKernelChoice ChooseDabKernel(const CDabPieceFacts& facts);
// The kernel of a choice, or null when the piece paints nothing: the one selection that live
// painting and the replay both make.
DabKernel SelectDabKernel(const CDabKernelChoice& choice, int colorMode);

// A stroke-level rectangle at level 0, widened to whole pixels.
CIntRect StrokeBoundsAtLevel0(const CRealRect& r, int sizeScale);
