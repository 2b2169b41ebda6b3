// The Mask palette: the mask colours, Tolerance and Feather of colour-range selection (the
// record of OP_SELECT_COLOR_RANGE that Select > Auto and the mask brush take), and the colour
// and opacity the fast-mask mode shows the selection mask with.
#pragma once

#include <cstdint>

#include "kiln/palettes/placed_palette.h"

class CColorSwatch;
class COptionButton;

constexpr int MASK_COLOR_COUNT = 7;
// The record of OP_SELECT_COLOR_RANGE: seven 8-byte colours, then the int16 count, Tolerance
// and Feather, little-endian.
constexpr int MASK_SETTINGS_SIZE = 62;
constexpr int MASK_SETTINGS_COUNT_OFFSET = 56;
constexpr int MASK_SETTINGS_TOLERANCE_OFFSET = 58;
constexpr int MASK_SETTINGS_FEATHER_OFFSET = 60;

// The palette's controls.
enum MaskPaletteControl
{
    MASK_TITLE_BAR = 1,
    MASK_TAB = 4,
    MASK_TOLERANCE_SLIDER = 5,
    MASK_TOLERANCE_FIELD = 6,
    MASK_TOLERANCE_LABEL = 7,
    MASK_FEATHER_SLIDER = 8,
    MASK_FEATHER_FIELD = 9,
    MASK_FEATHER_LABEL = 10,
    MASK_OPACITY_SLIDER = 11,
    MASK_OPACITY_FIELD = 12,
    MASK_OPACITY_LABEL = 13,
    MASK_SELECTION_SWATCH = 14,
    MASK_FIRST_SWATCH = 15,  // mask colour i + 1 is 15 + i
    MASK_FIRST_CHECK = 22,   // its check box 22 + i
};

class CMaskPalette : public CPlacedPalette
{
public:
    explicit CMaskPalette(int commandId);
    ~CMaskPalette() override;

    void OnControlNotify(int id) override;
    void Paint(const CIntRect& update) override;
    CIntPoint GetSize() const override;

    // Fills the 62-byte record for a colour mode: the switched-on mask colours converted into
    // it, packed from the start, their count, Tolerance and Feather; every other byte zero.
    void GetMaskSettings(int colorMode, std::uint8_t* record) const;
    // At least one mask colour is switched on.
    bool HasMaskColors() const;
    // The selection-colour swatch and the opacity become the fast-mask display's colour; the
    // windows in fast-mask mode show it at once.
    void ApplySelectionColor();

    // Mask colour i (0..6) and its check box.
    CColorSwatch* GetMaskSwatch(int i) const;
    COptionButton* GetMaskCheck(int i) const;

protected:
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;
    void TakeSavedSize(CIntPoint size) override;

private:
    void CopyToField(int sliderId, int fieldId);
    void CopyToSlider(int fieldId, int sliderId);
    CColorSwatch* m_swatches[MASK_COLOR_COUNT] = {};
    COptionButton* m_checks[MASK_COLOR_COUNT] = {};
    CColorSwatch* m_selectionSwatch = nullptr;
};
