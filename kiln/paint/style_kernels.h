// The brush-style kernels: a styled stroke only gathers coverage in the tile's coverage plane;
// these recompute the covered pixels of a rectangle of one tile from the tile's previous state
// (the tile before the stroke's step) into the current state, so overlapping dabs never go past
// the full effect of the opacity.
//
// Each returns 1 (also when nothing needed doing) or 0 when a tile cannot be locked. Pixels of
// coverage 0 are never written, not even inside a partly covered group of four.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"

#include "kiln/tiles/tile_services.h"

#include <cstdint>

class CTileChannelSet;

// The style parameter's values; 0 is the Artistic style, which paints dab by dab.
enum BrushStyle
{
    BRUSH_STYLE_ARTISTIC = 0,
    BRUSH_STYLE_FAST = 1,
    BRUSH_STYLE_SHADING = 2,
    BRUSH_STYLE_SPONGE = 3,
    BRUSH_STYLE_NOISE = 4,
    BRUSH_STYLE_TINT = 5,
    BRUSH_STYLE_CONTRAST = 6,
};

// The four tables of Contrast.tbl by their use (index for GetContrastTable).
constexpr int CONTRAST_TABLE_BURN = 0;
constexpr int CONTRAST_TABLE_DODGE = 1;
constexpr int CONTRAST_TABLE_INCREASE = 2;
constexpr int CONTRAST_TABLE_DECREASE = 3;

// The strength of a pixel of coverage c at an opacity: pending full coverage counts as full.
std::uint8_t StyleStrength(std::uint8_t opacity, std::uint8_t coverage);

// The rectangle is in tile coordinates (clipped to the tile). `color` is in `colorMode`.
int ApplyFastStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                       std::uint8_t opacity, const CColor& color, ColorMode colorMode,
                       std::uint8_t grey);
int ApplyShadingStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                          std::uint8_t opacity, int dodge);
int ApplySpongeStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                         std::uint8_t opacity, int saturate);
int ApplyNoiseStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                        std::uint8_t opacity, int level);
int ApplyNoiseStyleTileHueProtected(CTileChannelSet* current, CTileChannelSet* previous,
                                    const CIntRect& rect, std::uint8_t opacity, int level);
int ApplyTintStyleTile(CTileChannelSet* current, CTileChannelSet* previous, const CIntRect& rect,
                       std::uint8_t opacity, const CColor& color, ColorMode colorMode);
int ApplyContrastStyleTile(CTileChannelSet* current, CTileChannelSet* previous,
                           const CIntRect& rect, std::uint8_t opacity, int increase);

// The kernels for the tiled image's level-wide style operations (the style service). The
// parameters, by style number: [0] the opacity, then 1 Fast: [1] the paint colour
// (PackStyleColor), [2] its colour mode, [3] the grey value; 2 Shading: [1] Dodge; 3 Sponge:
// [1] Saturate; 4 Noise and 0 Noise Hue Protected: [1] the level; 5 Tint: [1] the paint colour,
// [2] its colour mode; 6 Contrast: [1] Increase. Other styles do nothing.
class CBrushStyleKernels : public IBrushStyleKernels
{
public:
    int ApplyStyle(int style, CTileChannelSet* current, CTileChannelSet* previous,
                   const CIntRect& rect, const int* parameters) override;
};

// The four 0-255 channel values of a colour in one parameter, channel 0 in the low byte.
int PackStyleColor(const CColor& color);
CColor UnpackStyleColor(int packed);

// The one style service of the program.
CBrushStyleKernels* GetBrushStyleKernels();
