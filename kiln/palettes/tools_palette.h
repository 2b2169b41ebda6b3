// The Tools palette: the canvas-tool buttons, the foreground and background colour swatches
// and the two mask-mode buttons. It holds the current tool button, the current colours that
// painting and filling read, and the status help of each tool button.
#pragma once

#include <vector>

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/palettes/placed_palette.h"

class CColorTable;
class CColorSwatch;

// Control ids of the palette.
constexpr int TOOLS_TITLE_BAR = 1;
constexpr int TOOLS_FIRST_BUTTON = 16;
constexpr int TOOLS_LAST_BUTTON = 35;
constexpr int TOOLS_FOREGROUND_SWATCH = 37;
constexpr int TOOLS_BACKGROUND_SWATCH = 38;
constexpr int TOOLS_NORMAL_MASK = 39;
constexpr int TOOLS_FAST_MASK = 40;
constexpr int TOOLS_SWAP_COLORS = 41;
constexpr int TOOLS_DEFAULT_COLORS = 42;

// The Window-menu command of the palette.
constexpr int TOOLS_PALETTE_COMMAND = 11301;

// Key states of the status help.
constexpr int TOOL_HELP_NO_KEY = 1;
constexpr int TOOL_HELP_CTRL = 2;
constexpr int TOOL_HELP_SHIFT = 3;
constexpr int TOOL_HELP_ALT = 4;

// The palette's row of the palette table.
PalettePlace GetToolsPalettePlace();

class IStrokePalettes;
// What painting asks of the palettes, answered from the set's Tools palette; the start-up
// colours while there is none.
IStrokePalettes& GetToolsPaletteStrokeColors();

class CToolsPalette : public CPlacedPalette
{
public:
    explicit CToolsPalette(int commandId);
    ~CToolsPalette() override;

    void OnControlNotify(int id) override;
    void Paint(const CIntRect& update) override;
    // The background colour and its mode are written hosted or not.
    void SavePlace() override;

    // Presses the button of the tool as if it had been pressed, with the tool made current and
    // its Tool Options page shown; nothing when no button carries the tool.
    void SelectTool(int tool);
    // Shows the control as the pressed tool button without changing the current tool; an id
    // outside the tool buttons releases the pressed one.
    void SetCurrentButton(int id);
    int GetCurrentButton() const { return m_currentButton; }
    CControl* GetButton(int id) const { return GetControl(id); }
    // The status help string id of the current button for a key state (1 no key, 2 Ctrl,
    // 3 Shift, 4 Alt); -1 when there is none.
    int GetToolHelpId(int keyState) const;
    // The palette's rectangle in the frame's client coordinates.
    CIntRect GetFrameRect() const;

    // The colours, converted into a colour mode.
    void GetForegroundColor(int model, CColor* out) const;
    void GetColor(int model, CColor* out) const;
    // As GetColor; for Indexed 256 the nearest entry of the table into channel 0 only.
    void GetColorForMode(int mode, CColor* out, const CColorTable* table) const;
    // The background colour while painting with the background, else the foreground colour.
    void GetPaintColor(int model, CColor* out) const;
    void GetPaintColorForMode(int mode, CColor* out, const CColorTable* table) const;
    void GetBackgroundColorAndMode(CColor* out, int* mode) const;
    // Clears the default-colours flag.
    void SetForegroundColor(int mode, const CColor& color);
    void SetPaintWithBackground(int flag) { m_paintWithBackground = flag ? 1 : 0; }
    int GetPaintWithBackground() const { return m_paintWithBackground; }
    void SwapColors();
    void ToggleDefaultColors();
    void SaveColorsAndSetDefaults();
    void RestoreSavedColors();
    int IsShowingDefaultColors() const { return m_defaultColorsShown; }
    // 0 presses Normal Mask, 1 Fast Mask; any other value changes nothing.
    void SetMaskMode(int mode);

    CColorSwatch* GetForegroundSwatch() const;
    CColorSwatch* GetBackgroundSwatch() const;

protected:
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;

private:
    void ShowForegroundInPicker();
    // The application's current tool and the Tool Options page follow a pressed button.
    void MakeToolCurrent(int tool);
    void SetButtonState(int id, int state);
    int IsImageButtonPressed(int id) const;
    void SetImageButtonPressed(int id, bool pressed);

    int m_currentButton = -1;
    int m_paintWithBackground = 0;
    int m_defaultColorsShown = 0;
    CColor m_savedForeground;
    CColor m_savedBackground;
    std::vector<int> m_heldPictures;
};
