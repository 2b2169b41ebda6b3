// The Swatches palette's colours: a list that owns its RGB colours (channels 0..255), the
// default swatches made when no palette file can be read, and the custom colour table built
// from them for the indexed mode.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/pointer_list.h"

class CColorTable;

// Hue steps, brightness steps and saturation steps of the default swatches.
constexpr int DEFAULT_SWATCH_COUNT = 36 * 3 * 3;

class CColorList : public CPointerList
{
public:
    CColorList() = default;
    // Frees the colours.
    ~CColorList() override;

    // A copy of the colour at the end or at position i (0..count); 0 when memory runs out.
    int AppendColor(const CColor& color);
    int InsertColor(const CColor& color, int i);
    // Removes and frees colour i; 0 for an index outside the list.
    int RemoveColor(int i);
    // Removes and frees every colour.
    void RemoveAllColors();
    // Colour i, or null outside the list.
    const CColor* GetColor(int i) const;
    // Copies of the other list's colours after this list's own; when memory runs out none is
    // added and 0 is returned.
    int AppendColorsOf(const CColorList& other);
};

// Appends the default swatches: hue by hue (0, 10, ..., 350 degrees), then brightness 50, 75,
// 100 % and inside that saturation 50, 75, 100 %, as RGB. 0 (nothing added) when memory runs
// out.
int AppendDefaultSwatches(CColorList& list);

// The lists an indexed document's swatches show: the table's 256 colours in order, or each
// swatch replaced by the table's nearest entry. Appended; when memory runs out none is added and
// 0 is returned.
int AppendColorTableColors(CColorList& list, const CColorTable& table);
int AppendNearestTableColors(CColorList& list, const CColorList& swatches,
                             const CColorTable& table);

// Clears the table and writes the first min(256, count) swatches into its entries. Nothing
// happens without a table.
void BuildColorTable(const CColorList& swatches, CColorTable* table);
