// The Ribbon: 24 picture buttons across the top of the frame, each running the application
// command of the menu entry it stands for. Docked: its group window starts at x = -1 and is as
// wide as the screen.
#pragma once

#include "kiln/palettes/placed_palette.h"

// The View-menu command that toggles the Ribbon.
constexpr int RIBBON_COMMAND = 10204;
constexpr int RIBBON_BUTTON_COUNT = 24;

// The palette's row of the palette table.
PalettePlace GetRibbonPlace();

// The application command button id (1 to 24) runs; 0 for other ids.
int GetRibbonButtonCommand(int id);

class CRibbon : public CPlacedPalette
{
public:
    explicit CRibbon(int commandId);
    ~CRibbon() override;

    // The host group window's position, as large as the palette.
    CIntRect GetOuterRect() const;
    bool IsDocked() const { return m_docked; }

    void RestorePlace(CPaletteGroupWindow* const* groups, int count) override;
    void OnControlNotify(int id) override;
    void Paint(const CIntRect& update) override;
    void SetSize(CIntPoint size) override;

private:
    bool m_docked = true;
};

