#include "kiln/palettes/shape_palette.h"

#include <cstdio>

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/palettes/label_width.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/ready_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

const PalettePlace SHAPE_PLACE = {IDS_KEY_BRUSH_SHAPE_PLACE,
                                  5,
                                  true,
                                  false,
                                  1,
                                  CIntPoint(SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_HEIGHT),
                                  true};

// Control ids. The group window finds every palette's tab at 4, so the preview takes 20.
enum
{
    ID_TITLE = 1,
    ID_TAB = 4,
    ID_SIZE_SLIDER = 5,
    ID_SOFT_SLIDER = 6,
    ID_ASPECT_SLIDER = 7,
    ID_ANGLE_SLIDER = 8,
    ID_SIZE_FIELD = 11,
    ID_SOFT_FIELD = 12,
    ID_ASPECT_FIELD = 13,
    ID_ANGLE_FIELD = 14,
    ID_SQUARE = 17,
    ID_ANTI_ALIAS = 18,
    ID_REDUCTION = 19,
    ID_PREVIEW = 20,
    ID_PRESET_FIRST = 21,
};

constexpr int PREVIEW_SIZE = 60;
constexpr int PRESET_PICTURE = 32;

int PresetDefault(int i)
{
    return i == 0 ? 1 : 5 * i;
}

CBrushSetManager* BrushSets()
{
    IPaletteApplication* app = g_paletteApplicationService.Get();
    return app ? app->GetBrushSetManager() : nullptr;
}

void MarkBrushSetsChanged()
{
    if (CBrushSetManager* sets = BrushSets())
        sets->SetModified(1);
}

} // namespace

CBrushShapePalette::CBrushShapePalette(int commandId)
    : CPlacedPalette(commandId, SHAPE_PLACE, CIntPoint(SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_HEIGHT),
                     g_uiFaceColor)
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    auto* title = new CPaletteTitleBar(c, ID_TITLE, CIntPoint(SHAPE_PALETTE_WIDTH, 13), commandId,
                                       true, true);
    title->SetFoldedRect(CIntRect(0, 0, SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_FOLDED_HEIGHT));
    new CPaletteTab(c, ID_TAB, IDS_SHAPE_TAB, CIntPoint(5, 14),
                    CIntPoint(LabelStringWidth(IDS_SHAPE_TAB), 14), RGB(255, 255, 255),
                    RGB(0, 0, 0));
    new CPictureControl(c, ID_PREVIEW, CIntPoint(10, 38), CIntPoint(PREVIEW_SIZE, PREVIEW_SIZE));
    new CLabel(c, ID_REDUCTION, CIntPoint(32, 99), CIntPoint(40, 9), 0, DT_CENTER);
    new CSliderControl(c, ID_SIZE_SLIDER, CIntPoint(90, 53), CIntPoint(100, 12), 1, 100, 1, -1);
    new CNumberField(c, ID_SIZE_FIELD, CIntPoint(156, 34), CIntPoint(34, 12), 1, 4, 0, -1);
    new CLabel(c, 0, CIntPoint(91, 38), CIntPoint(50, 9), IDS_SHAPE_SIZE);
    new CSliderControl(c, ID_SOFT_SLIDER, CIntPoint(90, 87), CIntPoint(100, 12), 0, 100, 0, -1);
    new CNumberField(c, ID_SOFT_FIELD, CIntPoint(160, 68), CIntPoint(30, 12), 0, 3, 0, -1);
    new CLabel(c, 0, CIntPoint(91, 72), CIntPoint(65, 9), IDS_SHAPE_SOFT_EDGE);
    new CSliderControl(c, ID_ASPECT_SLIDER, CIntPoint(10, 134), CIntPoint(84, 12), 1, 100, 100, -1);
    new CNumberField(c, ID_ASPECT_FIELD, CIntPoint(64, 115), CIntPoint(30, 12), 100, 3, 0, -1);
    new CLabel(c, 0, CIntPoint(11, 119), CIntPoint(50, 9), IDS_SHAPE_ASPECT);
    new CSliderControl(c, ID_ANGLE_SLIDER, CIntPoint(116, 134), CIntPoint(84, 12), 0, 180, 0, -1);
    new CNumberField(c, ID_ANGLE_FIELD, CIntPoint(170, 115), CIntPoint(30, 12), 0, 3, 0, -1);
    new CLabel(c, 0, CIntPoint(117, 119), CIntPoint(50, 9), IDS_SHAPE_ANGLE);
    new CCheckBox(c, ID_SQUARE, CIntPoint(20, 152), IDS_SHAPE_SQUARE, 0);
    new CCheckBox(c, ID_ANTI_ALIAS, CIntPoint(120, 152), IDS_ANTI_ALIASING, 0);
    for (int i = 0; i < SHAPE_PRESET_COUNT; ++i)
    {
        new CBitmapButton(c, ID_PRESET_FIRST + i, CIntPoint(10 + 31 * i, 168),
                          CIntPoint(PRESET_PICTURE, PRESET_PICTURE));
        m_presets[i] = ReadSettingInt(IDS_KEY_PRESET_ONE + i, PresetDefault(i));
        DrawPresetPicture(i);
    }
    auto* preview = static_cast<CPictureControl*>(GetControl(ID_PREVIEW));
    // Not ready when the (empty) preview cannot be drawn.
    if (!preview->GetBitmap() || !preview->GetBitmap()->Fill(255, 255, 255))
        m_container.reset();
}

CBrushShapePalette::~CBrushShapePalette()
{
    for (int i = 0; i < SHAPE_PRESET_COUNT; ++i)
        WriteSettingInt(IDS_KEY_PRESET_ONE + i, m_presets[i]);
}

int CBrushShapePalette::SizeScale() const
{
    return m_brush ? m_brush->GetSizeScale() : 0;
}

int CBrushShapePalette::DrawPresetPicture(int i)
{
    auto* button = static_cast<CBitmapButton*>(GetControl(ID_PRESET_FIRST + i));
    if (!button || !button->GetBitmap())
        return 0;
    CBrushDescriptor tip;
    tip.SetParam(BRUSH_PARAM_SIZE, m_presets[i]);
    tip.SetParam(BRUSH_PARAM_ASPECT, 100);
    int factor = 1;
    if (!button->GetBitmap()->Fill(255, 255, 255))
        return 0;
    return DrawBrush(button->GetBitmap(), tip, &factor, PRESET_PICTURE, 255, 255, 255);
}

static void SetControl(CPaletteBase* palette, int id, int value, bool repaint)
{
    if (CControl* control = palette->GetControl(id))
        control->SetValue(value, repaint);
}

void CBrushShapePalette::SetBrush(CBrushDescriptor* brush)
{
    m_brush = brush;
    if (!brush || !IsReady())
        return;
    const int pixels = brush->GetParam(BRUSH_PARAM_SIZE) << brush->GetSizeScale();
    if (m_pressedPreset >= 0 && pixels != GetControl(ID_SIZE_FIELD)->GetValue())
    {
        static_cast<CBitmapButton*>(GetControl(ID_PRESET_FIRST + m_pressedPreset))
            ->SetState(0, true);
        m_pressedPreset = -1;
    }
    const bool repaint = m_container->IsFront();
    SetControl(this, ID_SIZE_SLIDER, brush->GetParam(BRUSH_PARAM_SIZE), repaint);
    SetControl(this, ID_SIZE_FIELD, pixels, repaint);
    SetControl(this, ID_SOFT_SLIDER, brush->GetParam(BRUSH_PARAM_SOFT_EDGE), repaint);
    SetControl(this, ID_SOFT_FIELD, brush->GetParam(BRUSH_PARAM_SOFT_EDGE), repaint);
    SetControl(this, ID_ASPECT_SLIDER, brush->GetParam(BRUSH_PARAM_ASPECT), repaint);
    SetControl(this, ID_ASPECT_FIELD, brush->GetParam(BRUSH_PARAM_ASPECT), repaint);
    SetControl(this, ID_ANGLE_SLIDER, brush->GetParam(BRUSH_PARAM_ANGLE), repaint);
    SetControl(this, ID_ANGLE_FIELD, brush->GetParam(BRUSH_PARAM_ANGLE), repaint);
    SetControl(this, ID_SQUARE, brush->GetParam(BRUSH_PARAM_SHAPE) == 1 ? 1 : 0, repaint);
    SetControl(this, ID_ANTI_ALIAS, brush->GetParam(BRUSH_PARAM_ANTI_ALIASING) != 0 ? 1 : 0,
               repaint);
    if (!RedrawPreview())
        ReportSystemError();
}

void CBrushShapePalette::SetSize(int size)
{
    if (!m_brush || !IsReady())
        return;
    m_brush->SetParam(BRUSH_PARAM_SIZE, size);
    if (!RedrawPreview())
        ReportSystemError();
    SetControl(this, ID_SIZE_SLIDER, size, true);
    SetControl(this, ID_SIZE_FIELD, size << SizeScale(), true);
}

void CBrushShapePalette::ShowSizeInPixels()
{
    if (!m_brush || !IsReady())
        return;
    SetControl(this, ID_SIZE_FIELD, m_brush->GetParam(BRUSH_PARAM_SIZE) << SizeScale(), true);
}

int CBrushShapePalette::RedrawPreview()
{
    if (!m_brush || !IsReady())
        return 1;
    auto* preview = static_cast<CPictureControl*>(GetControl(ID_PREVIEW));
    CRgbaBitmap* picture = preview->GetBitmap();
    int factor = 1;
    if (!picture || !picture->Fill(255, 255, 255) ||
        !DrawBrush(picture, *m_brush, &factor, PREVIEW_SIZE, 255, 255, 255))
        return 0;
    const bool front = m_container->IsFront();
    if (factor != m_reduction)
    {
        auto* label = static_cast<CLabel*>(GetControl(ID_REDUCTION));
        if (factor == 1)
            label->SetText("");
        else
        {
            char text[32];
            std::snprintf(text, sizeof(text), "1: %d", factor);
            label->SetText(text);
        }
        // Growing reduction: the tip shrank on screen, so the outline closes in.
        if (front)
            preview->AnimateZoom(true, factor > m_reduction);
        m_reduction = factor;
    }
    if (front)
        preview->Repaint();
    return 1;
}

void CBrushShapePalette::OnControlNotify(int id)
{
    if (!IsReady())
        return;
    CControl* control = GetControl(id);
    if (!control)
        return;
    const int value = control->GetValue();
    if (id >= ID_PRESET_FIRST && id < ID_PRESET_FIRST + SHAPE_PRESET_COUNT)
    {
        const int i = id - ID_PRESET_FIRST;
        auto* button = static_cast<CBitmapButton*>(control);
        if (IsAltDown())
        {
            if (m_pressedPreset >= 0)
                static_cast<CBitmapButton*>(GetControl(ID_PRESET_FIRST + m_pressedPreset))
                    ->SetState(0, true);
            m_presets[i] = GetControl(ID_SIZE_FIELD)->GetValue() >> SizeScale();
            DrawPresetPicture(i);
            button->SetState(0, true);
            button->Repaint();
            m_pressedPreset = -1;
            return;
        }
        if (m_pressedPreset >= 0 && m_pressedPreset != i)
            static_cast<CBitmapButton*>(GetControl(ID_PRESET_FIRST + m_pressedPreset))
                ->SetState(0, true);
        SetControl(this, ID_SIZE_SLIDER, m_presets[i], true);
        SetControl(this, ID_SIZE_FIELD, m_presets[i] << SizeScale(), true);
        if (m_brush)
        {
            if (CBrushSetManager* sets = BrushSets())
                sets->SetSavedSize(m_brush->GetParam(BRUSH_PARAM_SIZE));
            m_brush->SetParam(BRUSH_PARAM_SIZE, m_presets[i]);
            if (!RedrawPreview())
                ReportSystemError();
        }
        button->SetState(1, true);
        m_pressedPreset = i;
        return;
    }
    auto releasePreset = [this]()
    {
        if (m_pressedPreset >= 0)
            static_cast<CBitmapButton*>(GetControl(ID_PRESET_FIRST + m_pressedPreset))
                ->SetState(0, true);
        m_pressedPreset = -1;
    };
    int param = -1;
    int paramValue = value;
    switch (id)
    {
    case ID_SIZE_SLIDER:
        SetControl(this, ID_SIZE_FIELD, value << SizeScale(), true);
        param = BRUSH_PARAM_SIZE;
        releasePreset();
        if (CBrushSetManager* sets = BrushSets())
            sets->SetSavedSize(-1);
        break;
    case ID_SOFT_SLIDER:
    case ID_ASPECT_SLIDER:
    case ID_ANGLE_SLIDER:
        SetControl(this, id + (ID_SOFT_FIELD - ID_SOFT_SLIDER), value, true);
        param = id == ID_SOFT_SLIDER     ? BRUSH_PARAM_SOFT_EDGE
                : id == ID_ASPECT_SLIDER ? BRUSH_PARAM_ASPECT
                                         : BRUSH_PARAM_ANGLE;
        break;
    case ID_SIZE_FIELD:
        paramValue = value >> SizeScale();
        SetControl(this, ID_SIZE_SLIDER, paramValue, true);
        param = BRUSH_PARAM_SIZE;
        releasePreset();
        break;
    case ID_SOFT_FIELD:
    case ID_ASPECT_FIELD:
    case ID_ANGLE_FIELD:
        SetControl(this, id - (ID_SOFT_FIELD - ID_SOFT_SLIDER), value, true);
        param = id == ID_SOFT_FIELD     ? BRUSH_PARAM_SOFT_EDGE
                : id == ID_ASPECT_FIELD ? BRUSH_PARAM_ASPECT
                                        : BRUSH_PARAM_ANGLE;
        break;
    case ID_SQUARE:
        param = BRUSH_PARAM_SHAPE;
        paramValue = value ? 1 : 0;
        break;
    case ID_ANTI_ALIAS:
        param = BRUSH_PARAM_ANTI_ALIASING;
        paramValue = value ? 1 : 0;
        break;
    default:
        return;
    }
    if (m_brush)
    {
        m_brush->SetParam(param, paramValue);
        if (!RedrawPreview())
            ReportSystemError();
    }
    MarkBrushSetsChanged();
}

void CBrushShapePalette::Paint(const CIntRect& update)
{
    CPaletteBase::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !IsReady() || !m_container->IsFront())
        return;
    // The preview's frame with its bevel just outside.
    host->FrameRectBlack(CIntRect(9, 37, 71, 99));
    host->FillRectColor(CIntRect(8, 36, 72, 37), g_uiShadowColor);
    host->FillRectColor(CIntRect(8, 36, 9, 100), g_uiShadowColor);
    host->FillRectColor(CIntRect(8, 99, 72, 100), g_uiHighlightColor);
    host->FillRectColor(CIntRect(71, 36, 72, 100), g_uiHighlightColor);
    host->FillRectColor(CIntRect(0, 111, SHAPE_PALETTE_WIDTH, 112), g_uiDarkShadowColor);
    host->FillRectColor(CIntRect(0, 112, SHAPE_PALETTE_WIDTH, 113), g_uiHighlightColor);
}

CIntPoint CBrushShapePalette::GetSize() const
{
    return CIntPoint(SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_HEIGHT);
}

void CBrushShapePalette::TakeSavedSize(CIntPoint size)
{
    if (size.x != SHAPE_PALETTE_WIDTH)
        size.x = SHAPE_PALETTE_WIDTH;
    if (size.y != SHAPE_PALETTE_FOLDED_HEIGHT && size.y != SHAPE_PALETTE_HEIGHT)
        size.y = SHAPE_PALETTE_HEIGHT;
    CPaletteBase::SetSize(size);
    if (auto* group = dynamic_cast<CPaletteGroupWindow*>(GetHostWindow()))
        group->FitToSize(size);
}

CBrushShapePalette* CreateBrushShapePalette(int commandId)
{
    return MakeReadyPalette<CBrushShapePalette>(commandId);
}
