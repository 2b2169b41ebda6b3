#include "kiln/palettes/mask_palette.h"

#include <algorithm>
#include <cstring>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/font_measure.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr int MASK_WIDTH = 210;
constexpr int MASK_HEIGHT = 142;
// The height of the palette folded to its colours and sliders.
constexpr int MASK_FOLDED_HEIGHT = 113;
constexpr int DEFAULT_TOLERANCE = 50;
constexpr int DEFAULT_FEATHER = 100;
constexpr int FONT_SIZE = 9;
// The tab's caption is drawn at 10 pixels inside a margin of 2 each side.
constexpr int TAB_FONT_SIZE = 10;
// The slider and number-field help that names the range.
constexpr int RANGE_HELP = -1;

const PalettePlace& MaskPlace()
{
    static const PalettePlace place{IDS_KEY_RETOUCH_PLACE, 7, true, true, 0,
                                    CIntPoint(MASK_WIDTH, MASK_HEIGHT)};
    return place;
}

void PutInt16(std::uint8_t* at, int value)
{
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    at[0] = static_cast<std::uint8_t>(v & 0xFF);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

int Clamp100(int value)
{
    return std::clamp(value, 0, 100);
}

} // namespace

CMaskPalette::CMaskPalette(int commandId)
    : CPlacedPalette(commandId, MaskPlace(), CIntPoint(MASK_WIDTH, MASK_HEIGHT), g_uiFaceColor)
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    const int fh = GetFontHeight(0, FONT_SIZE);
    auto* title = new CPaletteTitleBar(c, MASK_TITLE_BAR, CIntPoint(MASK_WIDTH, 13), commandId,
                                       true, true);
    title->SetFoldedRect(CIntRect(0, 0, MASK_WIDTH, MASK_FOLDED_HEIGHT));
    new CPaletteTab(c, MASK_TAB, IDS_MASK_CAPTION, CIntPoint(5, 14),
                    CIntPoint(GetStringWidth(IDS_MASK_CAPTION, 0, TAB_FONT_SIZE) + 6, 14), g_uiFaceColor,
                    g_uiTextColor);
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
    {
        m_swatches[i] =
            new CColorSwatch(c, MASK_FIRST_SWATCH + i, CIntPoint(28 * i + 10, 35), CIntPoint(20, 20));
        m_swatches[i]->SetRole(1);
        m_swatches[i]->SetColor(COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB));
        m_checks[i] = new COptionButton(c, MASK_FIRST_CHECK + i, CIntPoint(28 * i + 15, 60), 0, 0);
    }
    new CSliderControl(c, MASK_TOLERANCE_SLIDER, CIntPoint(10, 96), CIntPoint(84, 8), 0, 100,
                       DEFAULT_TOLERANCE, RANGE_HELP);
    new CNumberField(c, MASK_TOLERANCE_FIELD, CIntPoint(64, 77), CIntPoint(30, 12),
                     DEFAULT_TOLERANCE, 3, 0, RANGE_HELP);
    new CLabel(c, MASK_TOLERANCE_LABEL, CIntPoint(11, 81), CIntPoint(50, fh), IDS_MASK_TOLERANCE);
    new CSliderControl(c, MASK_FEATHER_SLIDER, CIntPoint(118, 96), CIntPoint(84, 8), 0, 100,
                       DEFAULT_FEATHER, RANGE_HELP);
    new CNumberField(c, MASK_FEATHER_FIELD, CIntPoint(172, 77), CIntPoint(30, 12),
                     DEFAULT_FEATHER, 3, 0, RANGE_HELP);
    new CLabel(c, MASK_FEATHER_LABEL, CIntPoint(119, 81), CIntPoint(50, fh), IDS_MASK_FEATHER);
    m_selectionSwatch =
        new CColorSwatch(c, MASK_SELECTION_SWATCH, CIntPoint(10, 120), CIntPoint(25, 15));
    m_selectionSwatch->SetRole(1);
    new CLabel(c, MASK_OPACITY_LABEL, CIntPoint(41, 120), CIntPoint(34, fh), IDS_MASK_OPACITY);
    const int opacity = GetSelectionColorOpacity() * 100 / 255;
    new CSliderControl(c, MASK_OPACITY_SLIDER, CIntPoint(83, 120), CIntPoint(84, 12), 0, 100,
                       opacity, RANGE_HELP);
    new CNumberField(c, MASK_OPACITY_FIELD, CIntPoint(175, 120), CIntPoint(28, fh), opacity, 3, 0,
                     RANGE_HELP);
    CColor selection;
    GetSelectionColor(&selection);
    m_selectionSwatch->SetColor(GetSelectionColorModel(), selection);
}

CMaskPalette::~CMaskPalette() = default;

CIntPoint CMaskPalette::GetSize() const
{
    return CIntPoint(MASK_WIDTH, MASK_HEIGHT);
}

CColorSwatch* CMaskPalette::GetMaskSwatch(int i) const
{
    return i >= 0 && i < MASK_COLOR_COUNT ? m_swatches[i] : nullptr;
}

COptionButton* CMaskPalette::GetMaskCheck(int i) const
{
    return i >= 0 && i < MASK_COLOR_COUNT ? m_checks[i] : nullptr;
}

void CMaskPalette::CopyToField(int sliderId, int fieldId)
{
    CopyControlValue(sliderId, fieldId);
}

void CMaskPalette::CopyToSlider(int fieldId, int sliderId)
{
    CControl* field = GetControl(fieldId);
    CControl* slider = GetControl(sliderId);
    if (!field || !slider)
        return;
    slider->SetValue(Clamp100(field->GetValue()), true);
}

void CMaskPalette::OnControlNotify(int id)
{
    if (id >= MASK_FIRST_SWATCH && id < MASK_FIRST_SWATCH + MASK_COLOR_COUNT)
    {
        // A new mask colour is meant to be used.
        COptionButton* check = m_checks[id - MASK_FIRST_SWATCH];
        check->SetValue(1, false);
        check->Repaint();
        return;
    }
    switch (id)
    {
    case MASK_TOLERANCE_SLIDER:
        CopyToField(MASK_TOLERANCE_SLIDER, MASK_TOLERANCE_FIELD);
        break;
    case MASK_TOLERANCE_FIELD:
        CopyToSlider(MASK_TOLERANCE_FIELD, MASK_TOLERANCE_SLIDER);
        break;
    case MASK_FEATHER_SLIDER:
        CopyToField(MASK_FEATHER_SLIDER, MASK_FEATHER_FIELD);
        break;
    case MASK_FEATHER_FIELD:
        CopyToSlider(MASK_FEATHER_FIELD, MASK_FEATHER_SLIDER);
        break;
    case MASK_OPACITY_SLIDER:
        CopyToField(MASK_OPACITY_SLIDER, MASK_OPACITY_FIELD);
        ApplySelectionColor();
        break;
    case MASK_OPACITY_FIELD:
        CopyToSlider(MASK_OPACITY_FIELD, MASK_OPACITY_SLIDER);
        ApplySelectionColor();
        break;
    case MASK_SELECTION_SWATCH:
        ApplySelectionColor();
        break;
    default:
        break;
    }
}

void CMaskPalette::Paint(const CIntRect& update)
{
    CPaletteBase::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    host->BeginDraw();
    host->IntersectClip(update);
    host->DrawLine(CIntPoint(0, MASK_FOLDED_HEIGHT), CIntPoint(MASK_WIDTH, MASK_FOLDED_HEIGHT),
                   g_uiShadowColor);
    host->DrawLine(CIntPoint(0, MASK_FOLDED_HEIGHT + 1),
                   CIntPoint(MASK_WIDTH, MASK_FOLDED_HEIGHT + 1), g_uiHighlightColor);
    host->EndDraw();
}

void CMaskPalette::GetMaskSettings(int colorMode, std::uint8_t* record) const
{
    std::memset(record, 0, MASK_SETTINGS_SIZE);
    int count = 0;
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
    {
        if (!m_checks[i] || !m_checks[i]->GetValue())
            continue;
        CColor converted;
        ConvertColor(static_cast<ColorMode>(m_swatches[i]->GetMode()), m_swatches[i]->GetColor(),
                     static_cast<ColorMode>(colorMode), &converted);
        for (int k = 0; k < 4; ++k)
            PutInt16(record + count * 8 + k * 2, converted.m_values[k]);
        ++count;
    }
    PutInt16(record + MASK_SETTINGS_COUNT_OFFSET, count);
    const CControl* tolerance = GetControl(MASK_TOLERANCE_SLIDER);
    const CControl* feather = GetControl(MASK_FEATHER_SLIDER);
    PutInt16(record + MASK_SETTINGS_TOLERANCE_OFFSET, tolerance ? tolerance->GetValue() : 0);
    PutInt16(record + MASK_SETTINGS_FEATHER_OFFSET, feather ? feather->GetValue() : 0);
}

bool CMaskPalette::HasMaskColors() const
{
    for (const COptionButton* check : m_checks)
        if (check && check->GetValue())
            return true;
    return false;
}

void CMaskPalette::ApplySelectionColor()
{
    if (!m_selectionSwatch)
        return;
    SetSelectionColor(m_selectionSwatch->GetColor(), m_selectionSwatch->GetMode());
    const CControl* opacity = GetControl(MASK_OPACITY_SLIDER);
    SetSelectionColorOpacity(
        static_cast<std::uint8_t>(Clamp100(opacity ? opacity->GetValue() : 0) * 255 / 100));
    if (IPaletteApplication* app = GetPaletteApplication())
        app->RedrawFastMaskWindows();
}

void CMaskPalette::TakeSavedSize(CIntPoint size)
{
    // Only the folded and the full height are sizes of this palette.
    const int height = size.y == MASK_FOLDED_HEIGHT ? MASK_FOLDED_HEIGHT : MASK_HEIGHT;
    SetSize(CIntPoint(MASK_WIDTH, height));
}

void CMaskPalette::RestoreFurtherKeys()
{
    const CColor white = MakeWhiteColor(COLOR_MODE_RGB);
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
    {
        const CColor color = ReadSettingColor(IDS_KEY_RETOUCH_MASK_1 + i, white);
        const int mode = ReadSettingInt(IDS_KEY_RETOUCH_MODE_1 + i, COLOR_MODE_RGB);
        m_swatches[i]->SetColor(mode, color);
    }
    const int bits = ReadSettingInt(IDS_KEY_RETOUCH_CHECK, 0);
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
        m_checks[i]->SetValue((bits >> (7 - i)) & 1, false);
    const int tolerance = Clamp100(ReadSettingInt(IDS_KEY_RETOUCH_TOLERANCE, DEFAULT_TOLERANCE));
    const int feather = Clamp100(ReadSettingInt(IDS_KEY_RETOUCH_FEATHER, DEFAULT_FEATHER));
    GetControl(MASK_TOLERANCE_SLIDER)->SetValue(tolerance, false);
    CopyToField(MASK_TOLERANCE_SLIDER, MASK_TOLERANCE_FIELD);
    GetControl(MASK_FEATHER_SLIDER)->SetValue(feather, false);
    CopyToField(MASK_FEATHER_SLIDER, MASK_FEATHER_FIELD);
}

void CMaskPalette::SaveFurtherKeys()
{
    int bits = 0;
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
    {
        WriteSettingColor(IDS_KEY_RETOUCH_MASK_1 + i, m_swatches[i]->GetColor());
        WriteSettingInt(IDS_KEY_RETOUCH_MODE_1 + i, m_swatches[i]->GetMode());
        bits += (m_checks[i]->GetValue() ? 1 : 0) << (7 - i);
    }
    WriteSettingInt(IDS_KEY_RETOUCH_CHECK, bits);
    WriteSettingInt(IDS_KEY_RETOUCH_TOLERANCE, GetControl(MASK_TOLERANCE_SLIDER)->GetValue());
    WriteSettingInt(IDS_KEY_RETOUCH_FEATHER, GetControl(MASK_FEATHER_SLIDER)->GetValue());
}

CMaskPalette* CreateMaskPalette(int commandId)
{
    auto* palette = new CMaskPalette(commandId);
    if (!palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
