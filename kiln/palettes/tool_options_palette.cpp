#include "kiln/palettes/tool_options_palette.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kiln/color/color_modes.h"
#include "kiln/document/gradient.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/palettes/label_width.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/ready_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

const PalettePlace TOOL_OPTIONS_PLACE = {
    IDS_KEY_BRUSH_OPTIONS_PLACE, 5, true, true, 0, CIntPoint(), true};

constexpr int TOOL_COUNT = 22;
constexpr int TOOL_PEN = 4;
constexpr int TOOL_STAMP = 6;
constexpr int TOOL_ERASER = 7;
constexpr int TOOL_RECT_MARQUEE = 2;
constexpr int TOOL_ELLIPSE_MARQUEE = 10;
constexpr int TOOL_EYEDROPPER = 12;
constexpr int TOOL_BRUSH = 14;
constexpr int TOOL_GRADIENT = 16;
constexpr int TOOL_PEN_ADD_NODE = 17;
constexpr int TOOL_PEN_SELECT = 18;
constexpr int TOOL_CROP = 19;
constexpr int TOOL_BUCKET = 20;
constexpr int TOOL_WAND = 21;

enum
{
    ID_TITLE = 1,
    ID_TAB = 4,
    ID_MORE = 5,
    ID_SELECT_OBJECT = 6,
    ID_REAL_TIME = 7,
    ID_STYLE_LABEL = 8,
    ID_STYLE = 9,
    ID_SENSITIVITY = 10,
    ID_OPACITY_LABEL = 17,
    ID_GRADIENT_MENU = 66,
    ID_RANGE = 67,
    ID_COLOR_RAMP = 68,
    ID_OPACITY_RAMP = 69,
    ID_GRADIENT_LIST = 71,
    ID_MODEL = 73,
    ID_SHAPE = 74,
    ID_BLEND = 76,
    ID_STAMP_ALIGNED = 81,
    ID_ERASE_FROM_UNDO = 82,
    ID_RADIUS_LABEL = 83,
    ID_RADIUS_SLIDER = 84,
    ID_RADIUS_FIELD = 85,
};

// The page titles by ToolId.
const int PAGE_TITLES[TOOL_COUNT] = {3471, 3472, 3473, 3489, 3474, 3475, 3476, 3477,
                                     3478, 3479, 3473, 3480, 3481, 3482, 3483, 3484,
                                     3485, 3470, 3474, 3486, 3487, 3488};

struct BrushRow
{
    int label, slider, field, y, text, param, minimum, maximum;
};
const BrushRow BRUSH_ROWS[] = {
    {11, 12, 13, 70, 3512, BRUSH_PARAM_CONCENTRATION, 0, 100},
    {14, 15, 16, 90, 3513, BRUSH_PARAM_FLOW, 0, 100},
    {17, 18, 19, 110, 3520, BRUSH_PARAM_OPACITY, 0, 100},
    {35, 36, 37, 110, 3516, BRUSH_PARAM_TEXTURE, 0, 100},
    {20, 21, 22, 155, 3528, BRUSH_PARAM_SMOOTHING, 1, 100},
    {23, 24, 25, 175, 3527, BRUSH_PARAM_SPACING, 0, 100},
    {26, 27, 28, 195, 3514, BRUSH_PARAM_BLACKNESS, 0, 100},
    {29, 30, 31, 215, 3515, BRUSH_PARAM_BLEED, 0, 100},
    {32, 33, 34, 235, 3517, BRUSH_PARAM_FRINGE, 0, 100},
    {38, 39, 40, 255, 3525, BRUSH_PARAM_TIPS, 1, 32},
    {41, 42, 43, 275, 3526, BRUSH_PARAM_TIP_SPACING, 0, 100},
};

// A pair of check boxes for one option parameter: the first box stands for 1, the second for 0.
struct CheckPair
{
    int first, second, firstText, secondText, param;
};
const CheckPair CHECK_PAIRS[] = {
    {44, 45, 3521, 3522, BRUSH_PARAM_OPTION_A},
    {46, 47, 3523, 3524, BRUSH_PARAM_OPTION_B},
    {93, 94, 3541, 3542, BRUSH_PARAM_OPTION_A},
    {95, 96, 3543, 3544, BRUSH_PARAM_OPTION_A},
};
constexpr int CHECK_PAIR_Y = 230;

// The rows (by label id) and the check-box pair (by first id, 0 for none) of each style beyond
// Concentration and Flow.
struct StyleLayout
{
    int rows[8];
    int pair;
};
const StyleLayout STYLE_LAYOUTS[7] = {
    {{35, 20, 23, 26, 29, 32, 38, 41}, 0},
    {{17, 20, 23}, 0},
    {{17, 20, 23}, 44},
    {{17, 20, 23}, 46},
    {{17, 20, 23}, 95},
    {{17, 20, 23}, 0},
    {{17, 20, 23}, 93},
};

struct MarqueeIds
{
    int typeLabel, type, widthLabel, width, heightLabel, height, pixels;
};
const MarqueeIds ELLIPSE_IDS = {52, 53, 54, 55, 56, 57, 115};
const MarqueeIds RECT_IDS = {58, 59, 60, 61, 62, 63, 114};
const MarqueeIds CROP_IDS = {86, 87, 88, 89, 90, 91, 113};

struct FillIds
{
    int toleranceLabel, tolerance, toleranceField, opacityLabel, opacity, opacityField, antiAlias;
};
const FillIds BUCKET_IDS = {97, 98, 99, 100, 101, 102, 109};
const FillIds WAND_IDS = {103, 104, 105, 106, 107, 108, 110};

const int NO_OPTION_LABELS[][2] = {{1, 92}, {3, 51},   {4, 111}, {5, 65}, {8, 48},
                                   {9, 49}, {11, 112}, {13, 50}, {15, 64}};

const int STYLE_ITEMS[] = {3505, 3506, 3507, 3508, 3509, 3510, 3511};
const int MARQUEE_ITEMS[] = {3553, 3554, 3532};
const int MODEL_ITEMS[] = {3050, 3051};
const int SHAPE_ITEMS[] = {3180, 3181, 3182, 3183, 3184, 3185, 3186, 3187, 3188};
const int BLEND_ITEMS[] = {3201, 3202, 3203, 3204, 3205, 3206, 3207};

constexpr int SENSITIVITY_FIRST = 3030;
constexpr int SIZE_SENSITIVITY = 3266;

std::string LoadText(int id)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(id), text, sizeof(text));
    return text;
}

IPaletteApplication* App()
{
    return g_paletteApplicationService.Get();
}

int PageOf(int tool)
{
    if (tool == TOOL_PEN_SELECT)
        return TOOL_PEN;
    if (tool < 0 || tool >= TOOL_COUNT || tool == TOOL_PEN_ADD_NODE)
        return -1;
    return tool;
}

const MarqueeIds* MarqueeOf(int tool)
{
    switch (tool)
    {
    case TOOL_ELLIPSE_MARQUEE:
        return &ELLIPSE_IDS;
    case TOOL_RECT_MARQUEE:
        return &RECT_IDS;
    case TOOL_CROP:
        return &CROP_IDS;
    default:
        return nullptr;
    }
}

const BrushRow* RowOfControl(int id)
{
    for (const BrushRow& row : BRUSH_ROWS)
        if (id == row.label || id == row.slider || id == row.field)
            return &row;
    return nullptr;
}

const CheckPair* PairOfControl(int id)
{
    for (const CheckPair& pair : CHECK_PAIRS)
        if (id == pair.first || id == pair.second)
            return &pair;
    return nullptr;
}

} // namespace

struct CToolOptionsPalette::Impl
{
    std::vector<CControl*> pages[TOOL_COUNT];
    int building = -1;
    CPopupMenu sensitivityMenu{CIntPoint()};
    CPopupMenu gradientMenu{CIntPoint()};

    template <class T>
    T* Add(T* control)
    {
        if (building >= 0)
            pages[building].push_back(control);
        return control;
    }
};

CToolOptionsPalette::CToolOptionsPalette(int commandId)
    : CPlacedPalette(commandId, TOOL_OPTIONS_PLACE,
                     CIntPoint(TOOL_OPTIONS_WIDTH, TOOL_OPTIONS_HEIGHT), g_uiFaceColor),
      m_impl(new (std::nothrow) Impl)
{
    CControlContainer* c = m_container.get();
    if (!c || !m_impl)
    {
        m_container.reset();
        return;
    }
    Impl& p = *m_impl;
    auto* title =
        new CPaletteTitleBar(c, ID_TITLE, CIntPoint(TOOL_OPTIONS_WIDTH, 13), commandId, true, true);
    title->SetFoldedRect(CIntRect(0, 0, TOOL_OPTIONS_WIDTH, 55));
    new CPaletteTab(c, ID_TAB, IDS_OPTIONS_TAB, CIntPoint(5, 14),
                    CIntPoint(LabelStringWidth(IDS_SENSITIVITY_TAB), 14), RGB(255, 255, 255),
                    RGB(0, 0, 0));
    new COptionButton(c, ID_MORE, CIntPoint(10, 135), LoadText(IDS_MORE_OPTIONS).c_str(),
                      LoadText(IDS_FEWER_OPTIONS).c_str(), 0);

    IPaletteApplication* app = App();
    auto label = [&](int id, CIntPoint at, int width, int text)
    {
        return p.Add(
            new CLabel(c, id, at, CIntPoint(width > 0 ? width : LabelStringWidth(text), 9), text));
    };
    auto noOptions = [&](int tool)
    {
        for (const auto& entry : NO_OPTION_LABELS)
            if (entry[0] == tool)
            {
                p.building = tool;
                label(entry[1], CIntPoint(10, 39), 0, IDS_NO_OPTIONS);
            }
    };
    auto marquee = [&](int tool, const MarqueeIds& ids)
    {
        p.building = tool;
        label(ids.typeLabel, CIntPoint(10, 38), 0, IDS_MARQUEE_TYPE);
        p.Add(new CPopupMenuButton(c, ids.type, CIntPoint(50, 38), CIntPoint(140, 15),
                                   MARQUEE_ITEMS, 3));
        label(ids.widthLabel, CIntPoint(10, 68), 29, IDS_MARQUEE_WIDTH);
        p.Add(new CNumberField(c, ids.width, CIntPoint(42, 66), CIntPoint(36, 12), 128, 5, 0, -1));
        label(ids.heightLabel, CIntPoint(90, 68), 30, IDS_MARQUEE_HEIGHT);
        p.Add(
            new CNumberField(c, ids.height, CIntPoint(122, 66), CIntPoint(36, 12), 128, 5, 0, -1));
        label(ids.pixels, CIntPoint(168, 68), 40, IDS_UNIT_PIXELS_LOWER);
    };
    auto fill = [&](int tool, const FillIds& ids, int tolerance, int opacity, int antiAlias)
    {
        p.building = tool;
        label(ids.toleranceLabel, CIntPoint(13, 34), 44, IDS_TOLERANCE);
        p.Add(new CSliderControl(c, ids.tolerance, CIntPoint(65, 34), CIntPoint(84, 12), 0, 255,
                                 tolerance, -1));
        p.Add(new CNumberField(c, ids.toleranceField, CIntPoint(157, 34), CIntPoint(30, 12),
                               tolerance, 3, 0, -1));
        label(ids.opacityLabel, CIntPoint(13, 70), 44, IDS_OPACITY_LABEL);
        p.Add(new CSliderControl(c, ids.opacity, CIntPoint(65, 70), CIntPoint(84, 12), 1, 100,
                                 opacity, -1));
        p.Add(new CNumberField(c, ids.opacityField, CIntPoint(157, 70), CIntPoint(30, 12), opacity,
                               3, 0, -1));
        p.Add(new CCheckBox(c, ids.antiAlias, CIntPoint(13, 100), IDS_ANTI_ALIASING,
                            antiAlias ? 1 : 0));
    };

    // Select
    p.building = 0;
    p.Add(new CCheckBox(c, ID_SELECT_OBJECT, CIntPoint(10, 39), IDS_ACTIVATES_OBJECTS, 1));
    p.Add(new CCheckBox(c, ID_REAL_TIME, CIntPoint(10, 68), IDS_REAL_TIME_DRAGGING, 0));
    // Brush
    p.building = TOOL_BRUSH;
    p.pages[TOOL_BRUSH].push_back(GetControl(ID_MORE));
    label(ID_STYLE_LABEL, CIntPoint(10, 36), 0, IDS_BRUSH_STYLE);
    p.Add(new CPopupMenuButton(c, ID_STYLE, CIntPoint(90, 36), CIntPoint(70, 15), STYLE_ITEMS, 7));
    for (int i = 0; i < 5; ++i)
        p.sensitivityMenu.AppendItem(
            SENSITIVITY_FIRST + i,
            LoadText(i == 0 ? IDS_PRESSURE_SENSITIVITY : SENSITIVITY_FIRST + i).c_str());
    p.sensitivityMenu.AppendItem(SIZE_SENSITIVITY, LoadText(IDS_SIZE_SENSITIVITY).c_str());
    p.Add(new CMenuArrowButton(c, ID_SENSITIVITY, CIntPoint(195, 28), CIntPoint(16, 27),
                               &p.sensitivityMenu));
    for (const BrushRow& row : BRUSH_ROWS)
    {
        label(row.label, CIntPoint(10, row.y), 65, row.text);
        p.Add(new CSliderControl(c, row.slider, CIntPoint(83, row.y), CIntPoint(84, 12),
                                 row.minimum, row.maximum, row.minimum, -1));
        p.Add(new CNumberField(c, row.field, CIntPoint(175, row.y), CIntPoint(30, 12), row.minimum,
                               3, 0, -1));
    }
    for (const CheckPair& pair : CHECK_PAIRS)
    {
        p.Add(new CCheckBox(c, pair.first, CIntPoint(30, CHECK_PAIR_Y), pair.firstText, 0));
        p.Add(new CCheckBox(c, pair.second, CIntPoint(130, CHECK_PAIR_Y), pair.secondText, 0));
    }
    marquee(TOOL_CROP, CROP_IDS);
    marquee(TOOL_ELLIPSE_MARQUEE, ELLIPSE_IDS);
    // Gradient
    p.building = TOOL_GRADIENT;
    for (int id : {IDS_GRADIENT_SAVE, IDS_GRADIENT_SAVE_TO_FILE, IDS_GRADIENT_ADD,
                   IDS_GRADIENT_NAME, IDS_GRADIENT_DELETE, IDS_GRADIENT_DEFAULT_SET})
        p.gradientMenu.AppendMenuString(id);
    p.Add(new CMenuArrowButton(c, ID_GRADIENT_MENU, CIntPoint(193, 28), CIntPoint(18, 27),
                               &p.gradientMenu));
    p.Add(new CPopupMenuButton(c, ID_GRADIENT_LIST, CIntPoint(10, 37), CIntPoint(105, 15), nullptr,
                               0));
    p.Add(new CPopupMenuButton(c, ID_MODEL, CIntPoint(130, 37), CIntPoint(50, 15), MODEL_ITEMS, 2));
    p.Add(new CColorRamp(c, ID_COLOR_RAMP, CIntPoint(10, 60), CIntPoint(190, 40), COLOR_MODE_RGB,
                         -1));
    const int left = ReadSettingInt(IDS_KEY_GRADIENT_LEFT, 0);
    const int right = ReadSettingInt(IDS_KEY_GRADIENT_RIGHT, 255);
    auto* range = p.Add(
        new CRangeSlider(c, ID_RANGE, CIntPoint(10, 100), CIntPoint(190, 10), 0, 255, left, right));
    p.Add(new CColorRamp(c, ID_OPACITY_RAMP, CIntPoint(10, 111), CIntPoint(190, 10),
                         COLOR_MODE_GRAY, -1));
    p.Add(new CPopupMenuButton(c, ID_SHAPE, CIntPoint(10, 129), CIntPoint(85, 15), SHAPE_ITEMS, 9));
    p.Add(
        new CPopupMenuButton(c, ID_BLEND, CIntPoint(110, 129), CIntPoint(85, 15), BLEND_ITEMS, 7));
    {
        int l = 0, r = 255;
        range->GetValues(&l, &r);
        static_cast<CColorRamp*>(GetControl(ID_COLOR_RAMP))->SetStops(l, r);
        static_cast<CColorRamp*>(GetControl(ID_OPACITY_RAMP))->SetStops(l, r);
    }
    noOptions(5);
    noOptions(3);
    marquee(TOOL_RECT_MARQUEE, RECT_IDS);
    noOptions(1);
    noOptions(8);
    noOptions(9);
    p.building = TOOL_ERASER;
    p.Add(new CCheckBox(c, ID_ERASE_FROM_UNDO, CIntPoint(10, 39), IDS_ERASE_FROM_UNDO, 0));
    p.building = TOOL_STAMP;
    p.Add(new CCheckBox(c, ID_STAMP_ALIGNED, CIntPoint(10, 39), IDS_STAMP_ALIGNED, 1));
    noOptions(15);
    noOptions(11);
    noOptions(TOOL_PEN);
    p.building = TOOL_EYEDROPPER;
    label(ID_RADIUS_LABEL, CIntPoint(13, 34), 40, IDS_EYEDROPPER_RADIUS);
    p.Add(new CSliderControl(c, ID_RADIUS_SLIDER, CIntPoint(61, 34), CIntPoint(84, 12), 1, 32, 1,
                             -1));
    p.Add(new CNumberField(c, ID_RADIUS_FIELD, CIntPoint(153, 34), CIntPoint(28, 12), 1, 2, 0, -1));
    fill(TOOL_WAND, WAND_IDS, app ? app->GetWandTolerance() : 50, app ? app->GetWandOpacity() : 100,
         app ? app->GetWandAntiAlias() : 1);
    fill(TOOL_BUCKET, BUCKET_IDS, app ? app->GetBucketTolerance() : 50,
         app ? app->GetBucketOpacity() : 100, app ? app->GetBucketAntiAlias() : 1);
    noOptions(13);
    p.building = -1;
    for (auto& page : p.pages)
        for (CControl* control : page)
            control->Hide();
    GetControl(ID_MORE)->Hide();
}

CToolOptionsPalette::~CToolOptionsPalette()
{
    // The controls go first: the menu buttons point at the menus.
    m_container.reset();
    delete m_impl;
}

bool CToolOptionsPalette::IsControlShownOnPage(int tool, int id) const
{
    if (PageOf(tool) == TOOL_BRUSH)
    {
        if (id == ID_MORE || id == ID_STYLE_LABEL || id == ID_STYLE || id == ID_SENSITIVITY)
            return true;
        const StyleLayout& layout = STYLE_LAYOUTS[std::clamp(m_styleShown, 0, 6)];
        if (const BrushRow* row = RowOfControl(id))
        {
            if (row->label == 11 || row->label == 14)
                return true;
            if (row->y >= TOOL_OPTIONS_HEIGHT && !m_expanded)
                return false;
            return std::find(std::begin(layout.rows), std::end(layout.rows), row->label) !=
                   std::end(layout.rows);
        }
        if (const CheckPair* pair = PairOfControl(id))
            return m_expanded && layout.pair == pair->first;
        return false;
    }
    if (const MarqueeIds* ids = MarqueeOf(tool))
    {
        const CToolSizeSettings& s = tool == TOOL_CROP           ? m_crop
                                     : tool == TOOL_RECT_MARQUEE ? m_rect
                                                                 : m_ellipse;
        if (id == ids->pixels)
            return s.mode == 2;
        if (id == ids->width || id == ids->widthLabel || id == ids->height ||
            id == ids->heightLabel)
            return s.mode != 0;
    }
    return true;
}

void CToolOptionsPalette::ShowPage(int tool)
{
    const int page = PageOf(tool);
    if (page < 0 || !IsReady())
        return;
    if (page == TOOL_BRUSH)
    {
        auto* style = GetControl(ID_OPACITY_LABEL);
        static_cast<CLabel*>(style)->SetTextFromString(m_styleShown == 1 ? IDS_OPACITY_LABEL
                                                                         : IDS_BRUSH_STRENGTH);
    }
    for (CControl* control : m_impl->pages[page])
    {
        if (IsControlShownOnPage(tool, control->GetId()))
            control->Show();
        else
            control->Hide();
    }
    if (CWindow* host = GetHostWindow())
        if (m_container->IsFront())
            host->InvalidateRect(
                CIntRect(0, PALETTE_CONTENT_TOP - 1, TOOL_OPTIONS_WIDTH, m_container->GetSize().y));
}

void CToolOptionsPalette::ClearArea(int top)
{
    CWindow* host = GetHostWindow();
    if (host && IsReady() && m_container->IsFront())
        host->FillRectColor(CIntRect(0, top, TOOL_OPTIONS_WIDTH, m_container->GetSize().y),
                            g_uiFaceColor);
}

void CToolOptionsPalette::SelectToolPage(int tool, int force)
{
    if (!IsReady())
        return;
    if (!force && tool == m_pageTool)
        return;
    if (m_pageTool >= 0)
        HidePage(m_pageTool);
    if (m_container->IsFront())
    {
        ShowPage(tool);
        m_pageTool = tool;
    }
    const int title = tool >= 0 && tool < TOOL_COUNT ? PAGE_TITLES[tool] : IDS_PAGE_TITLE_OPTIONS;
    static_cast<CPaletteTab*>(GetControl(ID_TAB))->SetCaption(title);
    if (CWindow* host = GetHostWindow())
        host->InvalidateRect(CIntRect(0, 13, m_container->GetSize().x, 29));
}

void CToolOptionsPalette::HidePage(int tool)
{
    if (!IsReady())
        return;
    m_container->SetFocusControl(nullptr);
    const int page = PageOf(tool);
    if (page == TOOL_BRUSH)
    {
        if (m_expanded)
            ToggleExpanded();
        GetControl(ID_MORE)->SetValue(0, false);
    }
    ClearArea(PALETTE_CONTENT_TOP - 1);
    if (page < 0)
        return;
    for (CControl* control : m_impl->pages[page])
        control->Hide();
}

void CToolOptionsPalette::ToggleExpanded()
{
    m_expanded = !m_expanded;
    CIntPoint size(TOOL_OPTIONS_WIDTH, m_expanded ? TOOL_OPTIONS_FULL_HEIGHT : TOOL_OPTIONS_HEIGHT);
    m_container->SetSize(size);
    if (CWindow* host = GetHostWindow())
    {
        if (m_container->IsFront())
            host->SetClientSize(size);
        host->InvalidateRect(
            CIntRect(0, TOOL_OPTIONS_HEIGHT, TOOL_OPTIONS_WIDTH, TOOL_OPTIONS_FULL_HEIGHT));
    }
}

void CToolOptionsPalette::SetBrush(CBrushDescriptor* brush)
{
    m_brush = brush;
    if (!brush || !IsReady())
        return;
    const bool repaint = m_pageTool == TOOL_BRUSH && m_container->IsFront();
    for (const BrushRow& row : BRUSH_ROWS)
    {
        const int value = brush->GetParam(row.param);
        const bool shown = repaint && IsControlShownOnPage(TOOL_BRUSH, row.slider);
        GetControl(row.slider)->SetValue(value, shown);
        GetControl(row.field)->SetValue(value, shown);
    }
    for (const CheckPair& pair : CHECK_PAIRS)
    {
        const int value = brush->GetParam(pair.param);
        const bool shown = repaint && IsControlShownOnPage(TOOL_BRUSH, pair.first);
        GetControl(pair.first)->SetValue(value == 1 ? 1 : 0, shown);
        GetControl(pair.second)->SetValue(value == 0 ? 1 : 0, shown);
    }
    GetControl(ID_STYLE)->SetValue(brush->GetParam(BRUSH_PARAM_STYLE) + 1, repaint);
    SetBrushStyle(brush->GetParam(BRUSH_PARAM_STYLE));
}

void CToolOptionsPalette::SetBrushStyle(int style)
{
    style = std::clamp(style, 0, 6);
    if (style == m_styleShown || !IsReady())
        return;
    if (!m_container->IsFront() || m_pageTool != TOOL_BRUSH)
    {
        if (m_brush)
            m_brush->SetParam(BRUSH_PARAM_STYLE, style);
        // The page lays out this style when it is next shown.
        m_styleShown = style;
        return;
    }
    for (CControl* control : m_impl->pages[TOOL_BRUSH])
        control->Hide();
    ClearArea(150);
    m_styleShown = style;
    if (m_brush)
    {
        m_brush->SetParam(BRUSH_PARAM_STYLE, style);
        SetBrush(m_brush);
    }
    ShowPage(TOOL_BRUSH);
}

void CToolOptionsPalette::GetRectSettings(CToolSizeSettings* settings)
{
    *settings = m_rect;
}

void CToolOptionsPalette::GetEllipseSettings(CToolSizeSettings* settings)
{
    *settings = m_ellipse;
}

void CToolOptionsPalette::GetCropSettings(CToolSizeSettings* settings)
{
    *settings = m_crop;
}

int CToolOptionsPalette::IsEraseFromUndo()
{
    CControl* box = GetControl(ID_ERASE_FROM_UNDO);
    return box && box->GetValue() ? 1 : 0;
}

int CToolOptionsPalette::IsStampAligned() const
{
    CControl* box = GetControl(ID_STAMP_ALIGNED);
    return box && box->GetValue() ? 1 : 0;
}

// ---- the gradient editor ----

void CToolOptionsPalette::GetEditedGradient(CGradient* gradient) const
{
    if (!gradient || !GetGradientSet() || !IsReady())
        return;
    auto* colors = static_cast<CColorRamp*>(GetControl(ID_COLOR_RAMP));
    auto* opacity = static_cast<CColorRamp*>(GetControl(ID_OPACITY_RAMP));
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        gradient->SetColor(i, colors->GetColor(i).m_values);
        gradient->SetOpacity(i,
                             static_cast<std::uint8_t>(opacity->GetColor(i).GetChannel(0) & 0xFF));
    }
    gradient->SetColorMode(colors->GetMode());
    gradient->SetShape(m_gradientShape);
    gradient->SetBlendMode(m_gradientBlend);
}

void CToolOptionsPalette::LoadEditor()
{
    CGradientSet* set = GetGradientSet();
    if (!set || set->GetCount() == 0 || !IsReady())
        return;
    const CGradient* gradient = set->GetGradient(set->GetCurrentIndex());
    if (!gradient)
        return;
    m_gradientBlend = gradient->GetBlendMode();
    m_gradientShape = gradient->GetShape();
    GetControl(ID_BLEND)->SetValue(m_gradientBlend + 1, true);
    GetControl(ID_SHAPE)->SetValue(m_gradientShape + 1, true);
    auto* colors = static_cast<CColorRamp*>(GetControl(ID_COLOR_RAMP));
    auto* opacity = static_cast<CColorRamp*>(GetControl(ID_OPACITY_RAMP));
    colors->SetModeRaw(gradient->GetColorMode());
    GetControl(ID_MODEL)->SetValue(gradient->GetColorMode() == COLOR_MODE_CMYK ? 2 : 1, true);
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        const std::uint16_t* c = gradient->GetColor(i);
        colors->SetColor(i, CColor(c[0], c[1], c[2], c[3]));
        opacity->SetColor(i, CColor(static_cast<int>(gradient->GetOpacity(i)), 0, 0, 0));
    }
    colors->Rebuild();
    opacity->Rebuild();
    colors->Repaint();
    opacity->Repaint();
}

void CToolOptionsPalette::FillGradientList()
{
    CGradientSet* set = GetGradientSet();
    if (!set || !IsReady())
        return;
    auto* list = static_cast<CPopupMenuButton*>(GetControl(ID_GRADIENT_LIST));
    list->RemoveAllItems();
    const CGradient* current = set->GetGradient(set->GetCurrentIndex());
    int chosen = 0;
    for (int i = 0; i < set->GetCount(); ++i)
    {
        const CGradient* gradient = set->GetGradient(i);
        list->AddItem(GRADIENT_LIST_COMMAND_FIRST + i, gradient->GetName());
        if (current && std::strcmp(gradient->GetName(), current->GetName()) == 0)
            chosen = i + 1;
    }
    list->SetValue(chosen, true);
}

void CToolOptionsPalette::SelectGradient(int index)
{
    CGradientSet* set = GetGradientSet();
    if (!set || index == set->GetCurrentIndex())
        return;
    set->SetCurrentIndex(index);
    LoadEditor();
}

// The commands that act on the current gradient have none in an empty set; without a set
// at all they do nothing, and silently.
static CGradient* CurrentGradientOrBeep(CGradientSet* set)
{
    if (!set)
        return nullptr;
    CGradient* gradient = set->GetCount() > 0 ? set->GetGradient(set->GetCurrentIndex()) : nullptr;
    if (!gradient)
        MessageBeep(0);
    return gradient;
}

void CToolOptionsPalette::SaveGradient()
{
    CGradient* current = CurrentGradientOrBeep(GetGradientSet());
    if (!current)
        return;
    CGradient edited;
    GetEditedGradient(&edited);
    current->CopyFrom(edited);
}

void CToolOptionsPalette::SaveGradientsToFile()
{
    CGradientSet* set = GetGradientSet();
    if (!set || !CurrentGradientOrBeep(set))
        return;
    if (!AskOkCancel(IDS_GRADIENT_SAVE_TO_FILE, IDS_GRADIENT_SAVE_QUESTION))
        return;
    SaveGradient();
    set->Save();
}

void CToolOptionsPalette::AddGradient()
{
    CGradientSet* set = GetGradientSet();
    if (!set)
        return;
    char proposed[64] = "";
    set->MakeDefaultName(proposed);
    char name[NAME_ENTRY_BYTES] = "";
    std::strncpy(name, proposed, sizeof(name) - 1);
    if (!AskPaletteName(IDS_GRADIENT_ADD, IDS_NAME_PROMPT, name, sizeof(name)))
        return;
    // CBaseObject's allocation answers null when memory runs out.
    auto* gradient = new CGradient;
    if (!gradient)
    {
        ReportSystemError();
        return;
    }
    GetEditedGradient(gradient);
    gradient->SetName(name);
    if (!set->AddGradient(gradient))
    {
        delete gradient;
        ReportSystemError();
        return;
    }
    FillGradientList();
}

void CToolOptionsPalette::RenameGradient()
{
    CGradient* current = CurrentGradientOrBeep(GetGradientSet());
    if (!current)
        return;
    char name[NAME_ENTRY_BYTES] = "";
    std::strncpy(name, current->GetName(), sizeof(name) - 1);
    if (!AskPaletteName(IDS_GRADIENT_NAME, IDS_NAME_PROMPT, name, sizeof(name)))
        return;
    current->SetName(name);
    FillGradientList();
}

void CToolOptionsPalette::DeleteGradient()
{
    CGradientSet* set = GetGradientSet();
    if (!set || set->GetCount() == 0)
        return;
    const CGradient* current = set->GetGradient(set->GetCurrentIndex());
    if (!current ||
        !AskOkCancel(IDS_GRADIENT_DELETE, IDS_GRADIENT_DELETE_QUESTION, current->GetName()))
        return;
    set->DeleteGradient(set->GetCurrentIndex());
    FillGradientList();
    LoadEditor();
}

void CToolOptionsPalette::RestoreDefaultGradients()
{
    CGradientSet* set = GetGradientSet();
    IPaletteApplication* app = App();
    if (!set || !app)
        return;
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const int index = set->GetCurrentIndex();
    if (app->LoadDefaultGradientSet())
    {
        set = GetGradientSet();
        if (set && index < set->GetCount())
            set->SetCurrentIndex(index);
        FillGradientList();
        LoadEditor();
    }
    SetCursor(old);
}

// ---- notifications and commands ----

void CToolOptionsPalette::OnControlNotify(int id)
{
    if (!IsReady())
        return;
    CControl* control = GetControl(id);
    if (!control)
        return;
    const int value = control->GetValue();
    IPaletteApplication* app = App();
    auto partner = [&](int other)
    {
        if (CControl* c = GetControl(other))
            c->SetValue(value, true);
    };
    if (const BrushRow* row = RowOfControl(id); row && id != row->label)
    {
        partner(id == row->slider ? row->field : row->slider);
        if (m_brush)
            m_brush->SetParam(row->param, value);
        if (CBrushSetManager* sets = app ? app->GetBrushSetManager() : nullptr)
            sets->SetModified(1);
        return;
    }
    if (const CheckPair* pair = PairOfControl(id))
    {
        const int other = id == pair->first ? pair->second : pair->first;
        if (CControl* c = GetControl(other); c && c->GetValue())
            c->SetValue(0, true);
        if (m_brush)
            m_brush->SetParam(pair->param, id == pair->first ? value : 1 - value);
        // Both boxes clear: the option is off.
        if (m_brush && !value)
            m_brush->SetParam(pair->param, 0);
        return;
    }
    switch (id)
    {
    case ID_MORE:
        ToggleExpanded();
        ShowPage(TOOL_BRUSH);
        return;
    case ID_SELECT_OBJECT:
        if (app)
            app->SetSelectObject(value);
        return;
    case ID_REAL_TIME:
        if (app)
            app->SetRealTimeDragging(value);
        return;
    case ID_STYLE:
        SetBrushStyle(value - 1);
        return;
    case ID_RANGE:
    {
        int left = 0, right = 255;
        static_cast<CRangeSlider*>(control)->GetValues(&left, &right);
        static_cast<CColorRamp*>(GetControl(ID_COLOR_RAMP))->SetStops(left, right);
        static_cast<CColorRamp*>(GetControl(ID_OPACITY_RAMP))->SetStops(left, right);
        return;
    }
    case ID_MODEL:
    {
        auto* ramp = static_cast<CColorRamp*>(GetControl(ID_COLOR_RAMP));
        const int mode = value == 2 ? COLOR_MODE_CMYK : COLOR_MODE_RGB;
        if ((value == 1 || value == 2) && ramp->GetMode() != mode)
        {
            ramp->SetMode(mode);
            ramp->Rebuild();
            ramp->Repaint();
        }
        return;
    }
    case ID_SHAPE:
        m_gradientShape = value - 1;
        return;
    case ID_BLEND:
        m_gradientBlend = value - 1;
        return;
    case ID_RADIUS_SLIDER:
    case ID_RADIUS_FIELD:
        partner(id == ID_RADIUS_SLIDER ? ID_RADIUS_FIELD : ID_RADIUS_SLIDER);
        if (app)
            app->SetEyedropperRadius(value);
        return;
    default:
        break;
    }
    for (const MarqueeIds* ids : {&ELLIPSE_IDS, &RECT_IDS, &CROP_IDS})
    {
        CToolSizeSettings& s = ids == &ELLIPSE_IDS ? m_ellipse : ids == &RECT_IDS ? m_rect : m_crop;
        if (id == ids->type)
            s.mode = value - 1;
        else if (id == ids->width)
            s.width = value;
        else if (id == ids->height)
            s.height = value;
    }
    for (const FillIds* ids : {&BUCKET_IDS, &WAND_IDS})
    {
        const bool bucket = ids == &BUCKET_IDS;
        if (id == ids->tolerance || id == ids->toleranceField)
        {
            partner(id == ids->tolerance ? ids->toleranceField : ids->tolerance);
            if (app)
                bucket ? app->SetBucketTolerance(value) : app->SetWandTolerance(value);
        }
        else if (id == ids->opacity || id == ids->opacityField)
        {
            partner(id == ids->opacity ? ids->opacityField : ids->opacity);
            if (app)
                bucket ? app->SetBucketOpacity(value) : app->SetWandOpacity(value);
        }
        else if (id == ids->antiAlias && app)
            bucket ? app->SetBucketAntiAlias(value) : app->SetWandAntiAlias(value);
    }
}

void CToolOptionsPalette::OnMenuCommand(int command)
{
    // The group window passes its children's notifications on as commands too: a number
    // field's focus changes arrive with the field's id, and are no menu's.
    if (!IsReady() || command < 1000)
        return;
    auto choose = [this](int id, int item)
    {
        if (auto* button = dynamic_cast<CPopupMenuButton*>(GetControl(id)))
            button->SelectItem(item);
    };
    CGradientSet* set = GetGradientSet();
    if (command >= 3505 && command <= 3511)
        choose(ID_STYLE, command - 3504);
    else if (command >= SENSITIVITY_FIRST && command < SENSITIVITY_FIRST + DYN_SOURCE_COUNT)
    {
        // The dialogs edit the brush in place; the page shows none of the dynamics table.
        if (IPaletteDialogs* dialogs = m_brush ? GetPaletteDialogs() : nullptr)
            dialogs->ShowSensitivityDialog(m_brush, command - SENSITIVITY_FIRST);
    }
    else if (command == SIZE_SENSITIVITY)
    {
        if (IPaletteDialogs* dialogs = m_brush ? GetPaletteDialogs() : nullptr)
            dialogs->ShowSizeSensitivityDialog(m_brush);
    }
    else if (command == 3553 || command == 3554 || command == 3532)
    {
        const int item = command == 3553 ? 1 : command == 3554 ? 2 : 3;
        choose(m_pageTool == TOOL_ELLIPSE_MARQUEE ? ELLIPSE_IDS.type
               : m_pageTool == TOOL_RECT_MARQUEE  ? RECT_IDS.type
                                                  : CROP_IDS.type,
               item);
    }
    else if (command == 3050 || command == 3051)
        choose(ID_MODEL, command - 3049);
    else if (command >= 3180 && command <= 3188)
        choose(ID_SHAPE, command - 3179);
    else if (command >= 3201 && command <= 3207)
        choose(ID_BLEND, command - 3200);
    else if (command == IDS_GRADIENT_SAVE)
        SaveGradient();
    else if (command == IDS_GRADIENT_SAVE_TO_FILE)
        SaveGradientsToFile();
    else if (command == IDS_GRADIENT_ADD)
        AddGradient();
    else if (command == IDS_GRADIENT_NAME)
        RenameGradient();
    else if (command == IDS_GRADIENT_DELETE)
        DeleteGradient();
    else if (command == IDS_GRADIENT_DEFAULT_SET)
        RestoreDefaultGradients();
    else if (set && command >= GRADIENT_LIST_COMMAND_FIRST &&
             command < GRADIENT_LIST_COMMAND_FIRST + set->GetCount())
    {
        SelectGradient(command - GRADIENT_LIST_COMMAND_FIRST);
        GetControl(ID_GRADIENT_LIST)->SetValue(command - GRADIENT_LIST_COMMAND_FIRST + 1, true);
    }
    // The marquee pages' Width, Height and "pixels" follow the mode.
    if (MarqueeOf(m_pageTool))
    {
        ClearArea(57);
        const int tool = m_pageTool;
        for (CControl* control : m_impl->pages[tool])
            control->Hide();
        ShowPage(tool);
    }
}

void CToolOptionsPalette::Paint(const CIntRect& update)
{
    CPaletteBase::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !IsReady() || !m_container->IsFront())
        return;
    for (int y : {55, 150})
    {
        host->FillRectColor(CIntRect(0, y, TOOL_OPTIONS_WIDTH, y + 1), g_uiShadowColor);
        host->FillRectColor(CIntRect(0, y + 1, TOOL_OPTIONS_WIDTH, y + 2), g_uiHighlightColor);
    }
}

CIntPoint CToolOptionsPalette::GetSize() const
{
    return CIntPoint(TOOL_OPTIONS_WIDTH, TOOL_OPTIONS_HEIGHT);
}

// ---- settings ----

void CToolOptionsPalette::RestoreFurtherKeys()
{
    if (!IsReady())
        return;
    IPaletteApplication* app = App();
    const int select = ReadSettingBool(IDS_KEY_SELECT_OBJECT, 1);
    const int realTime = ReadSettingBool(IDS_KEY_REAL_TIME_DRAGGING, 0);
    GetControl(ID_SELECT_OBJECT)->SetValue(select ? 1 : 0, false);
    GetControl(ID_REAL_TIME)->SetValue(realTime ? 1 : 0, false);
    if (app)
    {
        app->SetSelectObject(select ? 1 : 0);
        app->SetRealTimeDragging(realTime ? 1 : 0);
    }
    struct
    {
        CToolSizeSettings* settings;
        const MarqueeIds* ids;
        int modeKey;
    } marquees[] = {{&m_ellipse, &ELLIPSE_IDS, IDS_KEY_ELLIPSE_MODE},
                    {&m_rect, &RECT_IDS, IDS_KEY_RECT_MODE},
                    {&m_crop, &CROP_IDS, IDS_KEY_CROP_MODE}};
    for (const auto& m : marquees)
    {
        // Mode, width and height are three consecutive keys.
        m.settings->mode = std::clamp(ReadSettingInt(m.modeKey, 0), 0, 2);
        m.settings->width = ReadSettingInt(m.modeKey + 1, 128);
        m.settings->height = ReadSettingInt(m.modeKey + 2, 128);
        GetControl(m.ids->type)->SetValue(m.settings->mode + 1, false);
        GetControl(m.ids->width)->SetValue(m.settings->width, false);
        GetControl(m.ids->height)->SetValue(m.settings->height, false);
    }
    GetControl(ID_STAMP_ALIGNED)->SetValue(ReadSettingBool(IDS_KEY_STAMP_ALIGN, 1) ? 1 : 0, false);
    GetControl(ID_ERASE_FROM_UNDO)
        ->SetValue(ReadSettingBool(IDS_KEY_ERASE_FROM_UNDO, 0) ? 1 : 0, false);
    if (CGradientSet* set = GetGradientSet(); set && set->GetCount() > 0)
    {
        set->SetCurrentIndex(ReadSettingInt(IDS_KEY_GRADIENT_CURRENT, 0));
        FillGradientList();
        LoadEditor();
    }
    const int radius = ReadSettingInt(IDS_KEY_EYEDROPPER_RADIUS, 1);
    auto* slider = static_cast<CSliderControl*>(GetControl(ID_RADIUS_SLIDER));
    slider->SetValue(radius, false);
    GetControl(ID_RADIUS_FIELD)->SetValue(slider->GetValue(), false);
    if (app)
        app->SetEyedropperRadius(slider->GetValue());
    SelectToolPage(app ? app->GetCurrentTool() : 0, 0);
}

void CToolOptionsPalette::SavePlace()
{
    CPlacedPalette::SavePlace();
    if (!GetHostWindow())
        SaveFurtherKeys();
}

void CToolOptionsPalette::SaveFurtherKeys()
{
    if (!IsReady())
        return;
    WriteSettingBool(IDS_KEY_SELECT_OBJECT, GetControl(ID_SELECT_OBJECT)->GetValue());
    WriteSettingBool(IDS_KEY_REAL_TIME_DRAGGING, GetControl(ID_REAL_TIME)->GetValue());
    for (const auto& m : {std::pair<const MarqueeIds*, int>(&ELLIPSE_IDS, IDS_KEY_ELLIPSE_MODE),
                          std::pair<const MarqueeIds*, int>(&RECT_IDS, IDS_KEY_RECT_MODE),
                          std::pair<const MarqueeIds*, int>(&CROP_IDS, IDS_KEY_CROP_MODE)})
    {
        WriteSettingInt(m.second, GetControl(m.first->type)->GetValue() - 1);
        WriteSettingInt(m.second + 1, GetControl(m.first->width)->GetValue());
        WriteSettingInt(m.second + 2, GetControl(m.first->height)->GetValue());
    }
    WriteSettingBool(IDS_KEY_STAMP_ALIGN, GetControl(ID_STAMP_ALIGNED)->GetValue());
    WriteSettingBool(IDS_KEY_ERASE_FROM_UNDO, GetControl(ID_ERASE_FROM_UNDO)->GetValue());
    if (CGradientSet* set = GetGradientSet())
        WriteSettingInt(IDS_KEY_GRADIENT_CURRENT, set->GetCurrentIndex());
    int left = 0, right = 255;
    static_cast<CRangeSlider*>(GetControl(ID_RANGE))->GetValues(&left, &right);
    WriteSettingInt(IDS_KEY_GRADIENT_LEFT, left);
    WriteSettingInt(IDS_KEY_GRADIENT_RIGHT, right);
    WriteSettingInt(IDS_KEY_EYEDROPPER_RADIUS, GetControl(ID_RADIUS_SLIDER)->GetValue());
}

CToolOptionsPalette* CreateToolOptionsPalette(int commandId)
{
    return MakeReadyPalette<CToolOptionsPalette>(commandId);
}
