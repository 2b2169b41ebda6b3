// The Picker palette: the colour the user composes in one of six models (RGB, CMYK, HSB, HLS,
// YIQ, Grayscale) with a colour plane, a hue strip and a slider and a number field a component.
// Its colour is at once the Tools palette's foreground colour.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/palettes/placed_palette.h"

class CCheckBox;
class CColorPlane;
class CColorSwatch;
class CColorTable;
class CLabel;
class CNumberField;
class CPopupMenuButton;
class CSliderControl;

// The models in the order of the model button (its value is the model + 1).
enum PickerModel
{
    PICKER_MODEL_RGB = 0,
    PICKER_MODEL_CMYK = 1,
    PICKER_MODEL_HSB = 2,
    PICKER_MODEL_HLS = 3,
    PICKER_MODEL_YIQ = 4,
    PICKER_MODEL_GRAY = 5,
    PICKER_MODEL_COUNT = 6,
};

// Control ids of the palette.
enum PickerControlId
{
    PICKER_ID_SLIDER = 4,      // 4..7, one a row
    PICKER_ID_FIELD = 8,       // 8..11
    PICKER_ID_AXIS_BOX = 12,   // 12..14, rows 0..2
    PICKER_ID_PLANE = 20,
    PICKER_ID_SAMPLE = 21,
    PICKER_ID_MODEL_BUTTON = 22,
    PICKER_ID_STRIP = 23,
};

constexpr int PICKER_WIDTH = 210;
constexpr int PICKER_HEIGHT = 230;
constexpr int PICKER_COLLAPSED_HEIGHT = 119;
constexpr int PICKER_PALETTE_COMMAND = 11307;

class CPickerPalette : public CPlacedPalette
{
public:
    explicit CPickerPalette(int commandId);
    ~CPickerPalette() override;

    // The colour of the four slider values in the model's colour mode, converted into the mode.
    void GetColor(ColorMode mode, CColor* color) const;
    // As GetColor; for the indexed mode the RGB bytes' nearest entry of the table in channel 0.
    void GetColorForMode(ColorMode mode, CColor* color, const CColorTable* table) const;
    // Shows the colour in the current model and applies it; the plane is not drawn again.
    void SetColor(ColorMode mode, const CColor& color);
    // Renders the plane for the current model, axis and values.
    void RedrawPlane();
    void SetModel(int model);
    // The current model (-1 before the first) and the colour mode its values are held in.
    int GetModel() const { return m_model; }
    ColorMode GetColorModel() const;
    int GetAxis(int model) const;
    // Dialog units of the four sliders.
    void GetSliderValues(int values[4]) const;

    // The colour mode and row count of a model (0 rows outside 0..5).
    static ColorMode ModelColorMode(int model);
    static int ModelRowCount(int model);
    // Top of row i of n rows.
    static int RowTop(int rowCount, int row);

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;
    void Paint(const CIntRect& update) override;
    CIntPoint GetSize() const override;

protected:
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;
    void TakeSavedSize(CIntPoint size) override;

private:
    void ApplyModel(int model);
    void LayoutRows(int rowCount);
    void ApplyColor();
    void SetAllValues(const int values[4]);
    // The colour converted into the model's mode shown on the sliders; channels the colour's
    // mode does not have keep what the sliders hold.
    void ShowColorOnSliders(ColorMode mode, const CColor& color);
    void MoveMarkerOnly();
    void UpdateFieldsFromPlane();
    void TakeStripColor();
    void RenderStrip();
    bool IsAxisRow(int row) const;
    bool Redraws() const;

    int m_model = -1;
    int m_axes[PICKER_MODEL_COUNT] = {0, 0, 0, 0, 0, 0};
    int m_checkedBox = PICKER_ID_AXIS_BOX;
    CColorSwatch* m_sample = nullptr;
    CColorPlane* m_plane = nullptr;
    CColorPlane* m_strip = nullptr;
    CPopupMenuButton* m_modelButton = nullptr;
    CSliderControl* m_sliders[4] = {};
    CNumberField* m_fields[4] = {};
    CLabel* m_labels[4] = {};
    CCheckBox* m_axisBoxes[3] = {};
    bool m_ready = false;
};
