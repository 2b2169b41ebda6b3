// What an object's brushed strokes along paths and lines need of the painting engine and the
// palettes: the application's current brush, the brush's dab spacing and variation, the current
// texture and the Picker's colour. The painting engine installs it; the dab footprint comes
// through IBrushFootprint.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/service_slot.h"

class CBrushDescriptor;
class CBrushNib;

// Room for a texture name with its NUL.
constexpr int STROKE_TEXTURE_NAME_BYTES = 60;
// Bits of the texture reference a stroke's set-up record carries beside the name index.
constexpr int STROKE_TEXTURE_SWITCH_A = 1 << 30;
constexpr int STROKE_TEXTURE_SWITCH_B = static_cast<int>(1u << 31);

class IStrokeBrushes
{
public:
    // The application's current brush; null when there is none.
    virtual const CBrushDescriptor* GetCurrentBrush() = 0;
    // Bits 1 colour, 2 size or angle, 4 concentration, 8 blackness.
    virtual int GetVariationFlags(CBrushNib* nib) = 0;
    // The distance between two dabs at the level, at least 1 / 2^level.
    virtual double GetSpacingAtLevel(CBrushNib* nib, int level) = 0;
    // The current texture's name (NUL-terminated, at most STROKE_TEXTURE_NAME_BYTES with the
    // NUL) and its two switches (bit 0 the first, bit 1 the second); 0 when there is none.
    virtual int GetCurrentTexture(char* name, int* switches) = 0;
    // The Picker's colour in the colour mode.
    virtual void GetPickerColor(int colorMode, CColor* color) = 0;

protected:
    ~IStrokeBrushes() = default;
};

extern CServiceSlot<IStrokeBrushes> g_strokeBrushesService;
