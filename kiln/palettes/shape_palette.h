// The Shape palette: size, soft edge, aspect, angle, square tip and anti-aliasing of the
// application's current brush, a 60 x 60 preview of the tip and six size presets.
#pragma once

#include "kiln/palettes/placed_palette.h"

class CBrushDescriptor;

constexpr int SHAPE_PALETTE_WIDTH = 210;
constexpr int SHAPE_PALETTE_HEIGHT = 205;
constexpr int SHAPE_PALETTE_FOLDED_HEIGHT = 111;
constexpr int SHAPE_PRESET_COUNT = 6;

class CBrushShapePalette : public CPlacedPalette
{
public:
    explicit CBrushShapePalette(int commandId);
    // Writes the presets to their keys.
    ~CBrushShapePalette() override;

    // The brush edited from now on (the application's; never owned).
    void SetBrush(CBrushDescriptor* brush);
    CBrushDescriptor* GetBrush() const { return m_brush; }
    // Size in the brush's units (before its size scale); nothing without a brush.
    void SetSize(int size);
    using CPaletteBase::SetSize;
    void ShowSizeInPixels();
    // 0 when the preview cannot be drawn; 1 without a brush.
    int RedrawPreview();

    int GetPreset(int i) const { return m_presets[i]; }
    // The pressed preset (0 .. 5), or -1.
    int GetPressedPreset() const { return m_pressedPreset; }
    int GetPreviewReduction() const { return m_reduction; }

    void OnControlNotify(int id) override;
    void Paint(const CIntRect& update) override;
    CIntPoint GetSize() const override;

protected:
    void TakeSavedSize(CIntPoint size) override;

private:
    int DrawPresetPicture(int i);
    int SizeScale() const;
    CBrushDescriptor* m_brush = nullptr;
    int m_pressedPreset = -1;
    int m_reduction = 1;
    int m_presets[SHAPE_PRESET_COUNT] = {};
};
