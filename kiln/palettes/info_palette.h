// The Info palette: the colour under the pointer as R, G, B and C, M, Y, K, its image position,
// a tool drag's extent, the rotate tool's angle and the free swap space. Passive: the document
// window, the canvas tools and the application write into it.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/palettes/placed_palette.h"

// The Window-menu command of the palette.
constexpr int INFO_PALETTE_COMMAND = 11354;

// Control ids: the title bar, the tab and the value fields.
constexpr int INFO_TITLE_BAR = 1;
constexpr int INFO_TAB = 4;
constexpr int INFO_FIELD_RED = 5;
constexpr int INFO_FIELD_GREEN = 6;
constexpr int INFO_FIELD_BLUE = 7;
constexpr int INFO_FIELD_CYAN = 8;
constexpr int INFO_FIELD_MAGENTA = 9;
constexpr int INFO_FIELD_YELLOW = 10;
constexpr int INFO_FIELD_BLACK = 11;
constexpr int INFO_FIELD_X = 12;
constexpr int INFO_FIELD_Y = 13;
constexpr int INFO_FIELD_DELTA_X = 14;
constexpr int INFO_FIELD_DELTA_Y = 15;
constexpr int INFO_FIELD_ANGLE = 16;
constexpr int INFO_FIELD_FREE_DISK = 17;

// The palette's row of the palette table.
PalettePlace GetInfoPalettePlace();

// The readout of a sample in a document's colour mode (indexed samples come as RGB): R, G, B,
// then C, M, Y, K in percent.
void ComputeInfoValues(int mode, const CColor& sample, int values[7]);

class CInfoPalette : public CPlacedPalette
{
public:
    explicit CInfoPalette(int commandId);
    ~CInfoPalette() override;

    // The colour and position under the pointer: the first nine value fields.
    void SetPixelValues(int r, int g, int b, int c, int m, int y, int k, int x, int yPosition);
    void SetDelta(int dx, int dy);
    // Radians; shown in whole degrees, truncated toward zero.
    void SetAngle(double angle);
    void SetFreeDisk(int megabytes);
    // Shows or hides the twelve value fields R to Angle; Free Disk stays.
    void ShowFields(bool show);
    bool AreFieldsShown() const { return m_fieldsShown; }
    // The value a field shows (for the readers of the palette).
    int GetFieldValue(int id) const;

    void OnControlNotify(int id) override;
    void Paint(const CIntRect& update) override;
    CIntPoint GetSize() const override;

protected:
    void TakeSavedSize(CIntPoint size) override;
    void SaveFurtherKeys() override;

private:
    bool m_fieldsShown = false;
};

