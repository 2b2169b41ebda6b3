// What a live stroke needs of the palettes: the Tools palette's paint colour and the Stamp
// page's "Aligned" check box. The palettes install it; without it live strokes do not start.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/service_slot.h"

class CColorTable;

class IStrokePalettes
{
public:
    // The background colour while the Tools palette's erase flag is set, else the foreground
    // colour, in the colour mode; for the indexed mode the nearest entry of the table.
    virtual void GetPaintColorForMode(int colorMode, const CColorTable* table, CColor* color) = 0;
    virtual int IsStampAligned() = 0;
    // The Tools palette's paint-with-background flag: the Eraser and the inverted stylus set
    // it, every press clears it first.
    virtual void SetPaintWithBackground(int flag) = 0;

protected:
    ~IStrokePalettes() = default;
};

extern CServiceSlot<IStrokePalettes> g_strokePalettesService;
