#include "kiln/palettes/info_palette.h"

#include <new>

#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr int PALETTE_WIDTH = 115;
constexpr int PALETTE_HEIGHT = 224;
constexpr int FOLDED_HEIGHT = 28;
constexpr int LABEL_X = 8;
constexpr int INDENTED_LABEL_X = 15;
constexpr int FIELD_X = 63;
// The labels' ids start after the value fields.
constexpr int FIRST_LABEL_ID = 20;

struct InfoRow
{
    int y;
    int labelId;
    int fieldId;
    int labelX;
};

const InfoRow ROWS[] = {
    {30, IDS_INFO_LABEL_RED, INFO_FIELD_RED, LABEL_X},
    {42, IDS_INFO_LABEL_GREEN, INFO_FIELD_GREEN, LABEL_X},
    {54, IDS_INFO_LABEL_BLUE, INFO_FIELD_BLUE, LABEL_X},
    {78, IDS_INFO_LABEL_CYAN, INFO_FIELD_CYAN, LABEL_X},
    {90, IDS_INFO_LABEL_MAGENTA, INFO_FIELD_MAGENTA, LABEL_X},
    {102, IDS_INFO_LABEL_YELLOW, INFO_FIELD_YELLOW, LABEL_X},
    {114, IDS_INFO_LABEL_BLACK, INFO_FIELD_BLACK, LABEL_X},
    {138, IDS_INFO_LABEL_X, INFO_FIELD_X, LABEL_X},
    {150, IDS_INFO_LABEL_Y, INFO_FIELD_Y, LABEL_X},
    {174, IDS_INFO_LABEL_X, INFO_FIELD_DELTA_X, INDENTED_LABEL_X},
    {186, IDS_INFO_LABEL_Y, INFO_FIELD_DELTA_Y, INDENTED_LABEL_X},
    {198, IDS_INFO_LABEL_ANGLE, INFO_FIELD_ANGLE, LABEL_X},
    {210, IDS_INFO_LABEL_FREE_DISK, INFO_FIELD_FREE_DISK, LABEL_X},
};

const int SEPARATOR_Y[] = {71, 134, 166};

// The Δ in front of an indented label at (x, y): apex 4 left of it and 3 below its top.
void DrawDelta(CWindow* host, int x, int y)
{
    const int cx = x - 4;
    const int top = y + 3;
    const COLORREF black = RGB(0, 0, 0);
    host->DrawPixel(CIntPoint(cx, top), black);
    host->DrawPixel(CIntPoint(cx, top + 1), black);
    for (int row = 2; row < 4; ++row)
    {
        host->DrawPixel(CIntPoint(cx - 1, top + row), black);
        host->DrawPixel(CIntPoint(cx + 1, top + row), black);
    }
    host->DrawPixel(CIntPoint(cx - 2, top + 4), black);
    host->DrawPixel(CIntPoint(cx + 2, top + 4), black);
    host->FillRectColor(CIntRect(cx - 2, top + 5, cx + 3, top + 6), black);
}

} // namespace

PalettePlace GetInfoPalettePlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_INFORMATION_PLACE;
    place.window = 2;
    place.visible = true;
    place.front = true;
    place.index = 0;
    place.size = CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT);
    return place;
}

void ComputeInfoValues(int mode, const CColor& sample, int values[7])
{
    std::uint16_t r = 0;
    std::uint16_t g = 0;
    std::uint16_t b = 0;
    std::uint16_t cmyk[4] = {0, 0, 0, 0};
    if (mode == COLOR_MODE_CMYK)
    {
        for (int i = 0; i < 4; ++i)
            cmyk[i] = sample.m_values[i];
        CmykToRgb(cmyk[0], cmyk[1], cmyk[2], cmyk[3], &r, &g, &b);
    }
    else
    {
        if (mode == COLOR_MODE_GRAY)
            r = g = b = sample.m_values[0];
        else
        {
            r = sample.m_values[0];
            g = sample.m_values[1];
            b = sample.m_values[2];
        }
        RgbToCmyk(r, g, b, &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
    }
    values[0] = r;
    values[1] = g;
    values[2] = b;
    for (int i = 0; i < 4; ++i)
        values[3 + i] = cmyk[i] * 100 / 255;
}

CInfoPalette::CInfoPalette(int commandId)
    : CPlacedPalette(commandId, GetInfoPalettePlace(), CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT),
                     g_uiFaceColor)
{
    if (!m_container)
        return;
    CControlContainer* c = m_container.get();
    auto* title = new CPaletteTitleBar(c, INFO_TITLE_BAR, CIntPoint(PALETTE_WIDTH, 13), commandId,
                                       true, true);
    title->SetFoldedRect(CIntRect(0, 0, PALETTE_WIDTH, FOLDED_HEIGHT));
    new CPaletteTab(c, INFO_TAB, IDS_INFO_CAPTION, CIntPoint(5, 14), CIntPoint(50, 14),
                    g_uiFaceColor, RGB(0, 0, 0));
    int labelId = FIRST_LABEL_ID;
    for (const InfoRow& row : ROWS)
    {
        new CLabel(c, labelId++, CIntPoint(row.labelX, row.y), CIntPoint(60, 9), row.labelId);
        new CNumberField(c, row.fieldId, CIntPoint(FIELD_X, row.y), CIntPoint(30, 11), 0, 0, 0,
                         0);
    }
    new CLabel(c, labelId, CIntPoint(95, 210), CIntPoint(12, 9), IDS_INFO_LABEL_MEGABYTES);
    // Free Disk shows from the start; the readout waits for the pointer.
    for (int id = INFO_FIELD_RED; id <= INFO_FIELD_ANGLE; ++id)
        if (CControl* field = GetControl(id))
            field->Hide();
}

CInfoPalette::~CInfoPalette() = default;

void CInfoPalette::SetPixelValues(int r, int g, int b, int c, int m, int y, int k, int x,
                                  int yPosition)
{
    const int values[] = {r, g, b, c, m, y, k, x, yPosition};
    for (int i = 0; i < 9; ++i)
        if (CControl* field = GetControl(INFO_FIELD_RED + i))
            field->SetValue(values[i], true);
}

void CInfoPalette::SetDelta(int dx, int dy)
{
    if (CControl* field = GetControl(INFO_FIELD_DELTA_X))
        field->SetValue(dx, true);
    if (CControl* field = GetControl(INFO_FIELD_DELTA_Y))
        field->SetValue(dy, true);
}

void CInfoPalette::SetAngle(double angle)
{
    // 3.14 as the readout always had it: pi shows 180, not 179.
    if (CControl* field = GetControl(INFO_FIELD_ANGLE))
        field->SetValue(static_cast<int>(angle * 180.0 / 3.14), true);
}

void CInfoPalette::SetFreeDisk(int megabytes)
{
    if (CControl* field = GetControl(INFO_FIELD_FREE_DISK))
        field->SetValue(megabytes, true);
}

void CInfoPalette::ShowFields(bool show)
{
    CWindow* host = IsFrontTab() ? GetHostWindow() : nullptr;
    for (int id = INFO_FIELD_RED; id <= INFO_FIELD_ANGLE; ++id)
    {
        CControl* field = GetControl(id);
        if (!field)
            continue;
        if (show)
            field->Show();
        else
        {
            field->Hide();
            if (host)
                host->FillRectColor(field->GetBounds(), g_uiFaceColor);
        }
    }
    m_fieldsShown = show;
}

int CInfoPalette::GetFieldValue(int id) const
{
    CControl* field = GetControl(id);
    return field ? field->GetValue() : 0;
}

void CInfoPalette::OnControlNotify(int) {}

void CInfoPalette::Paint(const CIntRect& update)
{
    CPlacedPalette::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !IsFrontTab() || !host->BeginDraw())
        return;
    host->PushDC();
    host->IntersectClip(update);
    DrawDelta(host, INDENTED_LABEL_X, 174);
    DrawDelta(host, INDENTED_LABEL_X, 186);
    const int width = m_container ? m_container->GetSize().x : PALETTE_WIDTH;
    for (int y : SEPARATOR_Y)
    {
        host->DrawLine(CIntPoint(0, y), CIntPoint(width - 1, y), g_uiShadowColor);
        host->DrawLine(CIntPoint(0, y + 1), CIntPoint(width - 1, y + 1), g_uiHighlightColor);
    }
    host->PopDC();
    host->EndDraw();
}

CIntPoint CInfoPalette::GetSize() const
{
    return CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT);
}

void CInfoPalette::TakeSavedSize(CIntPoint size)
{
    int height = size.y == FOLDED_HEIGHT ? FOLDED_HEIGHT : PALETTE_HEIGHT;
    SetSize(CIntPoint(PALETTE_WIDTH, height));
    if (auto* group = dynamic_cast<CPaletteGroupWindow*>(GetHostWindow()))
        if (IsFrontTab())
            group->FitToSize(CIntPoint(PALETTE_WIDTH, height));
}

void CInfoPalette::SaveFurtherKeys()
{
    // A folded palette comes back folded: the size written is the container's.
    if (!m_container)
        return;
    CIntPoint size = m_container->GetSize();
    WriteSettingLong(GetPlace().firstKeyId + PLACE_KEY_SIZE_X, size.x);
    WriteSettingLong(GetPlace().firstKeyId + PLACE_KEY_SIZE_Y, size.y);
}

CInfoPalette* CreateInfoPalette(int commandId)
{
    auto* palette = new (std::nothrow) CInfoPalette(commandId);
    if (palette && !palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
