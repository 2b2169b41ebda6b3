// What an object's brushed strokes along paths and lines need of the painting engine and the
// palettes: the application's current brush, the brush's dab spacing and variation, the current
// texture and the Picker's colour. The painting engine installs it; the dab footprint comes
// through IBrushFootprint.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/service_slot.h"

class CBrushDescriptor;
class CBrushNib;
class CPointerList;

class IStrokeBrushes
{
public:
    // The application's current brush; null when there is none.
    virtual const CBrushDescriptor* GetCurrentBrush() = 0;
    // Bits 1 colour, 2 size or angle, 4 concentration, 8 blackness.
    virtual int GetVariationFlags(CBrushNib* nib) = 0;
    // The distance between two dabs at the level, at least 1 / 2^level.
    virtual double GetSpacingAtLevel(CBrushNib* nib, int level) = 0;
    // The reference of the current texture in the object's texture names (entered there when
    // absent) with bit 30 for its first switch and bit 31 for its second; -1 for none.
    virtual int GetTextureReference(CPointerList* textureNames) = 0;
    // The Picker's colour in the colour mode.
    virtual void GetPickerColor(int colorMode, CColor* color) = 0;

protected:
    ~IStrokeBrushes() = default;
};

extern CServiceSlot<IStrokeBrushes> g_strokeBrushesService;
