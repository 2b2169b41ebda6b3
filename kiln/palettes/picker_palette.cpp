#include "kiln/palettes/picker_palette.h"

#include <win32.h>

#include <cstring>

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr int LABEL_FONT_HEIGHT = 9;
// The edit child windows draw their digits in the system face, taller than the 9-pixel one.
constexpr int FIELD_HEIGHT = 13;
constexpr CIntPoint AWAY(400, 400);
constexpr int ROW_AREA_TOP = 119;
constexpr int ROW_AREA_BOTTOM = 200;

struct ModelRow
{
    ColorMode mode;
    int rows;
    int letters[4];
    int minimum[4];
    int maximum[4];
};

const ModelRow MODELS[PICKER_MODEL_COUNT] = {
    {COLOR_MODE_RGB, 3, {IDS_PICKER_LETTER_R, IDS_PICKER_LETTER_G, IDS_PICKER_LETTER_B, 0},
     {0, 0, 0, 0}, {255, 255, 255, 0}},
    {COLOR_MODE_CMYK, 4,
     {IDS_PICKER_LETTER_C, IDS_PICKER_LETTER_M, IDS_PICKER_LETTER_Y, IDS_PICKER_LETTER_K},
     {0, 0, 0, 0}, {100, 100, 100, 100}},
    {COLOR_MODE_HSB, 3, {IDS_PICKER_LETTER_H, IDS_PICKER_LETTER_S, IDS_PICKER_LETTER_B, 0},
     {0, 0, 0, 0}, {359, 100, 100, 0}},
    {COLOR_MODE_HLS, 3, {IDS_PICKER_LETTER_H, IDS_PICKER_LETTER_L, IDS_PICKER_LETTER_S, 0},
     {0, 0, 0, 0}, {359, 100, 100, 0}},
    {COLOR_MODE_YIQ, 3, {IDS_PICKER_LETTER_Y, IDS_PICKER_LETTER_I, IDS_PICKER_LETTER_Q, 0},
     {0, -153, -132, 0}, {255, 153, 132, 0}},
    {COLOR_MODE_GRAY, 1, {IDS_PICKER_LETTER_K, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}},
};

const int MODEL_ITEMS[] = {IDS_MODE_RGB, IDS_MODE_CMYK, IDS_MODE_HSB, IDS_MODE_HLS,
                           IDS_MODE_YIQ, IDS_MODE_GRAY, IDS_CUSTOM_COLORS};

// The width of a caption in the 9-pixel face, as the toolkit measures its labels.
int CaptionWidth(int stringId)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(stringId), text, sizeof(text));
    return static_cast<int>(std::strlen(text)) * 6;
}

CColor ColorOfValues(const int values[4])
{
    return CColor(values[0], values[1], values[2], values[3]);
}

} // namespace

CPickerPalette* CreatePickerPalette(int commandId)
{
    return new CPickerPalette(commandId);
}

ColorMode CPickerPalette::ModelColorMode(int model)
{
    return model >= 0 && model < PICKER_MODEL_COUNT ? MODELS[model].mode : COLOR_MODE_RGB;
}

int CPickerPalette::ModelRowCount(int model)
{
    return model >= 0 && model < PICKER_MODEL_COUNT ? MODELS[model].rows : 0;
}

int CPickerPalette::RowTop(int rowCount, int row)
{
    int spacing = 81 / (rowCount + 1);
    return ROW_AREA_TOP + spacing / 2 + row * (spacing + 2);
}

CPickerPalette::CPickerPalette(int commandId)
    : CPlacedPalette(commandId, GetDefaultPalettePlace(PALETTE_ROW_PICKER), CIntPoint(PICKER_WIDTH, PICKER_HEIGHT),
                     g_uiFaceColor)
{
    CControlContainer* c = m_container.get();
    auto* title = new CPaletteTitleBar(c, 1, CIntPoint(PICKER_WIDTH, 13), commandId, true, true);
    title->SetFoldedRect(CIntRect(0, 0, PICKER_WIDTH, PICKER_COLLAPSED_HEIGHT));
    new CPaletteTab(c, 70, IDS_PICKER_CAPTION, CIntPoint(5, 14),
                    CIntPoint(CaptionWidth(IDS_PICKER_CAPTION), 14), g_uiFaceColor,
                    g_uiTextColor);
    m_modelButton = new CPopupMenuButton(c, PICKER_ID_MODEL_BUTTON, CIntPoint(2, 123),
                                         CIntPoint(48, 15), MODEL_ITEMS,
                                         static_cast<int>(std::size(MODEL_ITEMS)));
    for (int i = 0; i < 4; ++i)
    {
        int y = 139 + 20 * i;
        bool away = i == 3;
        if (i < 3)
            m_axisBoxes[i] = new CCheckBox(c, PICKER_ID_AXIS_BOX + i, CIntPoint(56, y + 3), 0, 0);
        m_labels[i] = new CLabel(c, 0, away ? AWAY : CIntPoint(67, y + 1),
                                 CIntPoint(15, LABEL_FONT_HEIGHT), 0);
        m_sliders[i] = new CSliderControl(c, PICKER_ID_SLIDER + i, away ? AWAY : CIntPoint(82, y),
                                          CIntPoint(84, 12), 1, 100, 1, -1);
        m_fields[i] = new CNumberField(c, PICKER_ID_FIELD + i, away ? AWAY : CIntPoint(173, y - 2),
                                       CIntPoint(34, FIELD_HEIGHT), 1, 4, 0, -1);
    }
    m_axisBoxes[0]->SetValue(1, false);
    m_checkedBox = PICKER_ID_AXIS_BOX;
    m_sample = new CColorSwatch(c, PICKER_ID_SAMPLE, CIntPoint(2, 142), CIntPoint(40, 36));
    m_sample->SetRole(2);
    m_plane = new CColorPlane(c, PICKER_ID_PLANE, CIntPoint(0, 29), PICKER_WIDTH, 90, true);
    m_strip = new CColorPlane(c, PICKER_ID_STRIP, CIntPoint(0, 200), PICKER_WIDTH, 30, false);

    m_sample->SetFocusable(true);
    m_ready = true;
    ApplyModel(PICKER_MODEL_RGB);
    SetColor(COLOR_MODE_RGB, MakeBlackColor(COLOR_MODE_RGB));
    RedrawPlane();
    RenderStrip();
    UpdateFieldsFromPlane();
}

CPickerPalette::~CPickerPalette() = default;

ColorMode CPickerPalette::GetColorModel() const
{
    return ModelColorMode(m_model);
}

int CPickerPalette::GetAxis(int model) const
{
    return model >= 0 && model < PICKER_MODEL_COUNT ? m_axes[model] : 0;
}

bool CPickerPalette::Redraws() const
{
    return m_container && m_container->IsFront();
}

void CPickerPalette::GetSliderValues(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_sliders[i] ? m_sliders[i]->GetValue() : 0;
}

void CPickerPalette::GetColor(ColorMode mode, CColor* color) const
{
    if (!color)
        return;
    std::int32_t values[4];
    int ints[4];
    GetSliderValues(ints);
    for (int i = 0; i < 4; ++i)
        values[i] = ints[i];
    ColorMode own = GetColorModel();
    UiUnitsToColor(own, values);
    // Rows the model does not show take no part in the colour.
    for (int i = GetModeChannelCount(own); i < 4; ++i)
        values[i] = 0;
    CColor held(static_cast<int>(values[0]), static_cast<int>(values[1]),
                static_cast<int>(values[2]), static_cast<int>(values[3]));
    CColor converted;
    ConvertColor(own, held, mode, &converted);
    *color = converted;
}

void CPickerPalette::GetColorForMode(ColorMode mode, CColor* color, const CColorTable* table) const
{
    if (!color)
        return;
    if (mode != COLOR_MODE_INDEXED)
    {
        GetColor(mode, color);
        return;
    }
    CColor rgb;
    GetColor(COLOR_MODE_RGB, &rgb);
    RgbColorForMode(rgb, COLOR_MODE_INDEXED, table, color);
}

void CPickerPalette::SetAllValues(const int values[4])
{
    bool redraw = Redraws();
    for (int i = 0; i < 4; ++i)
    {
        m_sliders[i]->SetValue(values[i], redraw);
        m_fields[i]->SetValue(values[i], redraw);
    }
}

void CPickerPalette::ShowColorOnSliders(ColorMode mode, const CColor& color)
{
    ColorMode own = GetColorModel();
    CColor converted;
    GetColor(own, &converted);
    ConvertColor(mode, color, own, &converted);
    std::int32_t values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = converted.GetChannel(i);
    ColorToUiUnits(own, values);
    int ints[4] = {values[0], values[1], values[2], values[3]};
    SetAllValues(ints);
}

void CPickerPalette::SetColor(ColorMode mode, const CColor& color)
{
    ShowColorOnSliders(mode, color);
    ApplyColor();
}

void CPickerPalette::ApplyColor()
{
    ColorMode own = GetColorModel();
    CColor color;
    GetColor(own, &color);
    if (m_sample)
        m_sample->SetColor(own, color);
    if (CToolsPalette* tools = GetPalettes().tools)
        tools->SetForegroundColor(own, color);
}

namespace
{

void ChannelValues(const CPickerPalette& picker, ColorMode mode, int values[4])
{
    CColor color;
    picker.GetColor(mode, &color);
    for (int i = 0; i < 4; ++i)
        values[i] = color.GetChannel(i);
}

} // namespace

void CPickerPalette::RedrawPlane()
{
    if (!m_plane)
        return;
    ColorMode own = GetColorModel();
    int values[4];
    ChannelValues(*this, own, values);
    if (!m_plane->Render(own, GetAxis(m_model), values))
        ReportSystemError();
}

void CPickerPalette::MoveMarkerOnly()
{
    ColorMode own = GetColorModel();
    int values[4];
    ChannelValues(*this, own, values);
    m_plane->MoveMarker(own, GetAxis(m_model), values);
}

void CPickerPalette::RenderStrip()
{
    std::int32_t units[4] = {0, 0, 100, 0};
    UiUnitsToColor(COLOR_MODE_HLS, units);
    int values[4] = {units[0], units[1], units[2], units[3]};
    if (!m_strip->Render(COLOR_MODE_HLS, 2, values))
        ReportSystemError();
}

void CPickerPalette::UpdateFieldsFromPlane()
{
    ColorMode own = GetColorModel();
    int axis = GetAxis(m_model);
    int sliders[4];
    GetSliderValues(sliders);
    int channels[4];
    ChannelValues(*this, own, channels);
    int point[4] = {channels[0], channels[1], channels[2], channels[3]};
    m_plane->GetPoint(own, axis, point);
    std::int32_t values[4] = {point[0], point[1], point[2], point[3]};
    ColorToUiUnits(own, values);
    int result[4] = {values[0], values[1], values[2], sliders[3]};
    // Dialog units do not survive the trip through channel units exactly: a component the
    // marker does not change keeps its slider value.
    for (int i = 0; i < 3; ++i)
        if (point[i] == channels[i])
            result[i] = sliders[i];
    if (GetModeChannelCount(own) > 1)
        result[axis] = sliders[axis];
    SetAllValues(result);
}

void CPickerPalette::TakeStripColor()
{
    int hls[4] = {0, 0, 65535, 0};
    m_strip->GetPoint(COLOR_MODE_HLS, 2, hls);
    hls[2] = 65535;
    ShowColorOnSliders(COLOR_MODE_HLS, ColorOfValues(hls));
}

void CPickerPalette::LayoutRows(int rowCount)
{
    for (int i = 0; i < 4; ++i)
    {
        bool shown = i < rowCount;
        int y = shown ? RowTop(rowCount, i) : 0;
        if (i < 3)
            m_axisBoxes[i]->MoveTo(shown ? CIntPoint(56, y + 3) : AWAY);
        m_labels[i]->MoveTo(shown ? CIntPoint(67, y + 1) : AWAY);
        m_sliders[i]->MoveTo(shown ? CIntPoint(82, y) : AWAY);
        m_fields[i]->MoveTo(shown ? CIntPoint(173, y - 2) : AWAY);
    }
}

void CPickerPalette::ApplyModel(int model)
{
    if (model == m_model)
        return;
    int oldModel = m_model;
    CColor oldColor;
    ColorMode oldMode = ModelColorMode(oldModel);
    if (oldModel >= 0)
        GetColor(oldMode, &oldColor);
    if (model < 0 || model >= PICKER_MODEL_COUNT)
        return;
    m_model = model;
    const ModelRow& row = MODELS[model];
    for (int i = 0; i < row.rows; ++i)
    {
        m_sliders[i]->SetRange(row.minimum[i], row.maximum[i]);
        m_labels[i]->SetTextFromString(row.letters[i]);
        m_labels[i]->Repaint();
    }
    LayoutRows(row.rows);
    if (oldModel >= 0)
        SetColor(oldMode, oldColor);
}

void CPickerPalette::SetModel(int model)
{
    if (model == m_model || model < 0 || model >= PICKER_MODEL_COUNT)
        return;
    bool redraw = Redraws();
    if (CControl* checked = GetControl(m_checkedBox))
        checked->SetValue(0, redraw);
    m_axisBoxes[0]->SetValue(1, redraw);
    m_checkedBox = PICKER_ID_AXIS_BOX;
    ApplyModel(model);
    m_axes[m_model] = 0;
    if (redraw)
    {
        RedrawPlane();
        UpdateFieldsFromPlane();
        if (CWindow* host = GetHostWindow())
            host->InvalidateRect(CIntRect(0, ROW_AREA_TOP, PICKER_WIDTH, ROW_AREA_BOTTOM));
    }
    if (m_modelButton->GetValue() != m_model + 1)
        m_modelButton->SetValue(m_model + 1, redraw);
}

bool CPickerPalette::IsAxisRow(int row) const
{
    if (m_model == PICKER_MODEL_CMYK && row == 3)
        return true;
    return row == GetAxis(m_model);
}

void CPickerPalette::OnControlNotify(int id)
{
    if (!m_ready || m_model < 0)
        return;
    if (id >= PICKER_ID_SLIDER && id < PICKER_ID_SLIDER + 4)
    {
        int row = id - PICKER_ID_SLIDER;
        m_fields[row]->SetValue(m_sliders[row]->GetValue(), Redraws());
        ApplyColor();
        if (!IsAxisRow(row))
            MoveMarkerOnly();
        else if (!m_sliders[row]->IsTracking())
            RedrawPlane();
    }
    else if (id >= PICKER_ID_FIELD && id < PICKER_ID_FIELD + 4)
    {
        int row = id - PICKER_ID_FIELD;
        m_sliders[row]->SetValue(m_fields[row]->GetValue(), Redraws());
        ApplyColor();
        if (!IsAxisRow(row))
            MoveMarkerOnly();
        else
            RedrawPlane();
    }
    else if (id >= PICKER_ID_AXIS_BOX && id < PICKER_ID_AXIS_BOX + 3)
    {
        int row = id - PICKER_ID_AXIS_BOX;
        if (id != m_checkedBox)
        {
            if (CControl* checked = GetControl(m_checkedBox))
                checked->SetValue(0, true);
            m_checkedBox = id;
        }
        // The axis is always one of the boxes: a press on the checked one keeps it checked.
        m_axisBoxes[row]->SetValue(1, true);
        m_axes[m_model] = row;
        RedrawPlane();
    }
    else if (id == PICKER_ID_PLANE)
    {
        UpdateFieldsFromPlane();
        ApplyColor();
    }
    else if (id == PICKER_ID_MODEL_BUTTON)
    {
        SetModel(m_modelButton->GetValue() - 1);
    }
    else if (id == PICKER_ID_STRIP)
    {
        TakeStripColor();
        ApplyColor();
        if (m_container->GetSize() != CIntPoint(PICKER_WIDTH, PICKER_COLLAPSED_HEIGHT))
            RedrawPlane();
    }
}

void CPickerPalette::OnMenuCommand(int commandId)
{
    if (commandId == IDS_CUSTOM_COLORS)
    {
        m_modelButton->SetValue(m_model + 1, true);
        CColor rgb;
        GetColor(COLOR_MODE_RGB, &rgb);
        if (IPaletteDialogs* dialogs = GetPaletteDialogs())
            dialogs->ShowCustomColorsDialog(this, rgb);
        return;
    }
    const int first = static_cast<int>(IDS_MODE_RGB);
    if (commandId >= first && commandId <= static_cast<int>(IDS_MODE_GRAY))
        m_modelButton->SelectItem(commandId - (first - 1));
}

void CPickerPalette::Paint(const CIntRect& update)
{
    CPaletteBase::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !m_container->BeginDraw())
        return;
    host->DrawLine(CIntPoint(0, ROW_AREA_TOP), CIntPoint(PICKER_WIDTH, ROW_AREA_TOP), RGB(0, 0, 0));
    host->DrawLine(CIntPoint(0, ROW_AREA_BOTTOM), CIntPoint(PICKER_WIDTH, ROW_AREA_BOTTOM),
                   RGB(0, 0, 0));
    m_container->EndDraw();
}

CIntPoint CPickerPalette::GetSize() const
{
    return CIntPoint(PICKER_WIDTH, PICKER_HEIGHT);
}

void CPickerPalette::TakeSavedSize(CIntPoint size)
{
    int height = size.y == PICKER_COLLAPSED_HEIGHT ? PICKER_COLLAPSED_HEIGHT : PICKER_HEIGHT;
    SetSize(CIntPoint(PICKER_WIDTH, height));
}

void CPickerPalette::RestoreFurtherKeys()
{
    SetModel(ReadSettingInt(IDS_KEY_COLOR_SELECTOR_MODE, PICKER_MODEL_RGB));
    ColorMode own = GetColorModel();
    SetColor(own, ReadSettingColor(IDS_KEY_COLOR_SELECTOR_COLOR, MakeBlackColor(own)));
    RedrawPlane();
    UpdateFieldsFromPlane();
}

void CPickerPalette::SaveFurtherKeys()
{
    WriteSettingInt(IDS_KEY_COLOR_SELECTOR_MODE, m_model);
    CColor color;
    GetColor(GetColorModel(), &color);
    WriteSettingColor(IDS_KEY_COLOR_SELECTOR_COLOR, color);
}
