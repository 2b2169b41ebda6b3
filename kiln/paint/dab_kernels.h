// The dab compositing kernels: one piece of one dab tile composited into one channel plane of
// one target tile. Live painting and stroke replay both end here, so a stroke replayed at the
// level it was painted gives the pixels the painter saw.
//
// A kernel reads everything from one piece record that its caller fills per piece and channel
// (the dab core from its stroke state, the replay from its request); nothing is kept between
// calls. Every tile named in the piece is locked by the caller for the call.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/paint/mask_brush_settings.h"

#include <cstdint>

class CTile;

// Families: what a dab lays down.
enum DabFamily
{
    DAB_FAMILY_BRUSH = 0,              // the paint value
    DAB_FAMILY_TRANSPARENCY_BRUSH = 1, // the paint value into a tile with a transparency channel
    DAB_FAMILY_ERASE = 2,              // the tile's previous state (restore tile)
    DAB_FAMILY_STAMP = 3,              // the stamp source tile
    DAB_FAMILY_COUNT = 4
};

// Colour-mode groups: CMYK planes hold ink (0 no ink), indexed planes hold palette indexes
// (never blended), every other mode holds light.
enum DabGroup
{
    DAB_GROUP_CMYK = 0,
    DAB_GROUP_COLOR = 1,
    DAB_GROUP_INDEXED = 2,
    DAB_GROUP_COUNT = 3
};

// Variants in the order of the kernel table.
enum DabVariant
{
    DAB_VARIANT_MASKED_TEXTURED = 0,
    DAB_VARIANT_MASKED_INV_TEXTURED = 1,
    DAB_VARIANT_MASKED = 2,
    DAB_VARIANT_TEXTURED = 3,
    DAB_VARIANT_INV_TEXTURED = 4,
    DAB_VARIANT_PLAIN = 5,
    DAB_VARIANT_COUNT = 6
};

// One piece: m_width x m_height pixels starting at (m_dabX, m_dabY) in the dab's coverage and
// fringe-profile tiles and at (m_tileX, m_tileY) in the target tile and the tiles laid out like
// it (mask, texture, transparency, restore, colour planes). The stamp family works on
// m_stampRect only (piece coordinates); its source tile is read at piece coordinates.
struct CDabPiece
{
    CTile* m_channelTile = nullptr;      // target plane, read and written
    CTile* m_coverageTile = nullptr;     // dab coverage
    CTile* m_fringeTile = nullptr;       // fringe profile (textured variants)
    CTile* m_maskTile = nullptr;         // selection mask (masked variants)
    CTile* m_textureTile = nullptr;      // texture values (textured variants)
    CTile* m_transparencyTile = nullptr; // transparency channel (transparency family)
    CTile* m_restoreTile = nullptr;      // previous state's plane (erase family)
    CTile* m_sourceTile = nullptr;       // stamp source (stamp family)
    CTile* m_colorPlanes[4] = {nullptr, nullptr, nullptr, nullptr}; // mask brush
    int m_dabX = 0;
    int m_dabY = 0;
    int m_tileX = 0;
    int m_tileY = 0;
    int m_width = 0;
    int m_height = 0;
    CIntRect m_stampRect;
    // The paint value of the brush families (ResolveDabPaintValue) and the blackness of this
    // channel (ResolveDabBlackness).
    std::uint8_t m_value = 0;
    std::uint8_t m_blackness = 0;
    std::uint8_t m_concentration = 0;
    // 256 entries each, indexed by the texture value (textured variants).
    const std::uint8_t* m_fringeTable = nullptr;
    const std::uint8_t* m_textureTable = nullptr;
    // Mask brush: Shift lets a pixel's mask only fall.
    int m_shiftDown = 0;
    const CMaskBrushSettings* m_maskSettings = nullptr;
};

using DabKernel = void (*)(const CDabPiece& piece);

// The decisions live painting and replay share, one function each.

// The paint value of the brush families for channel `channel` (-1 the mask plane): the carried
// colour's channel byte for a colour channel while every colour channel is selected, else the
// single-channel value (255 for the transparency channel, the grey value otherwise).
std::uint8_t ResolveDabPaintValue(int channel, int channelCount, int allColorSelected,
                                  std::uint8_t colorChannelValue, std::uint8_t otherValue);
// The blackness a family applies to a channel: the brush families darken colour channels only;
// the stamp darkens every channel it copies, the mask and extra channels included; erase none.
std::uint8_t ResolveDabBlackness(DabFamily family, int channel, int channelCount,
                                 std::uint8_t blackness);
// The fringe gate of the textured variants: the pixel is painted where the fringe profile
// reaches the threshold of its texture value (equal included).
inline bool PassesFringeGate(std::uint8_t profile, std::uint8_t threshold)
{
    return profile >= threshold;
}
// Indexed pieces take the index where the (masked, textured) coverage is above one half; the
// concentration plays no part.
inline bool PaintsIndexedPixel(std::uint8_t coverage)
{
    return coverage > 128;
}
// The mask brush's distance to one mask colour scaled by the tolerance: D x 50 / tolerance, so
// 50 keeps the distance and 100 halves it (0 read as 1).
int ScaleMaskDistance(int distance, int tolerance);
// The mask value of the smallest scaled distance: feather percent of it below 255, else 255;
// with Shift the pixel keeps its own value when that is lower.
std::uint8_t MaskBrushValue(int smallestDistance, int feather, std::uint8_t old, int shiftDown);

// The blend of the shared scheme: the old value moved towards v by strength a against the
// reference darkened by blackness b (ink: more ink; light: lower value).
std::uint8_t MoveTowardsPaint(std::uint8_t old, std::uint8_t v, std::uint8_t a, std::uint8_t b,
                              bool ink);
// The transparency family's old value before the blend: the colour under a transparency of
// alpha weighs in by alpha against paint of strength a.
std::uint8_t ReweightUnderTransparency(std::uint8_t old, std::uint8_t v, std::uint8_t a,
                                       std::uint8_t alpha);

// The group of a document colour mode.
DabGroup GetDabGroup(int colorMode);
// The variant of a piece by selection mask and texture.
DabVariant GetDabVariant(bool masked, bool textured, bool inverted);
// The kernel of a family, group and variant; null for the transparency family's indexed group
// (indexed pieces with a transparency channel take the brush family).
DabKernel GetDabKernel(DabFamily family, DabGroup group, DabVariant variant);
// The mask-brush kernel of a colour mode: RGB, CMYK and grey; null for the others.
DabKernel GetMaskBrushKernel(int colorMode);

// The members, family x group x variant.
void BrushDabCmykMaskedTextured(const CDabPiece& piece);
void BrushDabCmykMaskedInvTextured(const CDabPiece& piece);
void BrushDabCmykMasked(const CDabPiece& piece);
void BrushDabCmykTextured(const CDabPiece& piece);
void BrushDabCmykInvTextured(const CDabPiece& piece);
void BrushDabCmyk(const CDabPiece& piece);
void BrushDabColorMaskedTextured(const CDabPiece& piece);
void BrushDabColorMaskedInvTextured(const CDabPiece& piece);
void BrushDabColorMasked(const CDabPiece& piece);
void BrushDabColorTextured(const CDabPiece& piece);
void BrushDabColorInvTextured(const CDabPiece& piece);
void BrushDabColor(const CDabPiece& piece);
void BrushDabIndexedMaskedTextured(const CDabPiece& piece);
void BrushDabIndexedMaskedInvTextured(const CDabPiece& piece);
void BrushDabIndexedMasked(const CDabPiece& piece);
void BrushDabIndexedTextured(const CDabPiece& piece);
void BrushDabIndexedInvTextured(const CDabPiece& piece);
void BrushDabIndexed(const CDabPiece& piece);
void TransparencyBrushDabCmykMaskedTextured(const CDabPiece& piece);
void TransparencyBrushDabCmykMaskedInvTextured(const CDabPiece& piece);
void TransparencyBrushDabCmykMasked(const CDabPiece& piece);
void TransparencyBrushDabCmykTextured(const CDabPiece& piece);
void TransparencyBrushDabCmykInvTextured(const CDabPiece& piece);
void TransparencyBrushDabCmyk(const CDabPiece& piece);
void TransparencyBrushDabColorMaskedTextured(const CDabPiece& piece);
void TransparencyBrushDabColorMaskedInvTextured(const CDabPiece& piece);
void TransparencyBrushDabColorMasked(const CDabPiece& piece);
void TransparencyBrushDabColorTextured(const CDabPiece& piece);
void TransparencyBrushDabColorInvTextured(const CDabPiece& piece);
void TransparencyBrushDabColor(const CDabPiece& piece);
void EraseDabCmykMaskedTextured(const CDabPiece& piece);
void EraseDabCmykMaskedInvTextured(const CDabPiece& piece);
void EraseDabCmykMasked(const CDabPiece& piece);
void EraseDabCmykTextured(const CDabPiece& piece);
void EraseDabCmykInvTextured(const CDabPiece& piece);
void EraseDabCmyk(const CDabPiece& piece);
void EraseDabColorMaskedTextured(const CDabPiece& piece);
void EraseDabColorMaskedInvTextured(const CDabPiece& piece);
void EraseDabColorMasked(const CDabPiece& piece);
void EraseDabColorTextured(const CDabPiece& piece);
void EraseDabColorInvTextured(const CDabPiece& piece);
void EraseDabColor(const CDabPiece& piece);
void EraseDabIndexedMaskedTextured(const CDabPiece& piece);
void EraseDabIndexedMaskedInvTextured(const CDabPiece& piece);
void EraseDabIndexedMasked(const CDabPiece& piece);
void EraseDabIndexedTextured(const CDabPiece& piece);
void EraseDabIndexedInvTextured(const CDabPiece& piece);
void EraseDabIndexed(const CDabPiece& piece);
void StampDabCmykMaskedTextured(const CDabPiece& piece);
void StampDabCmykMaskedInvTextured(const CDabPiece& piece);
void StampDabCmykMasked(const CDabPiece& piece);
void StampDabCmykTextured(const CDabPiece& piece);
void StampDabCmykInvTextured(const CDabPiece& piece);
void StampDabCmyk(const CDabPiece& piece);
void StampDabColorMaskedTextured(const CDabPiece& piece);
void StampDabColorMaskedInvTextured(const CDabPiece& piece);
void StampDabColorMasked(const CDabPiece& piece);
void StampDabColorTextured(const CDabPiece& piece);
void StampDabColorInvTextured(const CDabPiece& piece);
void StampDabColor(const CDabPiece& piece);
void StampDabIndexedMaskedTextured(const CDabPiece& piece);
void StampDabIndexedMaskedInvTextured(const CDabPiece& piece);
void StampDabIndexedMasked(const CDabPiece& piece);
void StampDabIndexedTextured(const CDabPiece& piece);
void StampDabIndexedInvTextured(const CDabPiece& piece);
void StampDabIndexed(const CDabPiece& piece);
// Mask brush: the target is the mask plane; pixels the dab covers at all take the value of their
// colour distance to the mask colours.
void MaskBrushDabRgb(const CDabPiece& piece);
void MaskBrushDabCmyk(const CDabPiece& piece);
void MaskBrushDabGray(const CDabPiece& piece);
