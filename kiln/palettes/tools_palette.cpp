#include "kiln/palettes/tools_palette.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/image_document.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tools/tool_colors.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/resource_images.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr int PALETTE_WIDTH = 45;
// Twenty buttons need a tenth row at y 210, so the colour area sits one row (21) lower than
// in a palette of nine rows, and the palette is that much taller.
constexpr int COLOR_AREA_SHIFT = 21;
constexpr int PALETTE_HEIGHT = 277 + COLOR_AREA_SHIFT;

constexpr int ROW_Y[10] = {13, 34, 55, 76, 101, 122, 147, 168, 189, 210};
constexpr int GROOVE_Y[2] = {96, 142};

struct ToolButtonRow
{
    int id;
    int pictureId;
    int helpId;
};

// Left column even ids, right column odd ids, in row order.
constexpr ToolButtonRow TOOL_BUTTONS[20] = {
    {16, 4130, 5040}, {17, 4127, 5041}, {18, 4126, 5042}, {19, 4125, 5043}, {20, 4134, 5044},
    {21, 4142, 5045}, {22, 4131, 5046}, {23, 4132, 5047}, {24, 4120, 5048}, {25, 4123, 5049},
    {26, 4124, 5050}, {27, 4139, 5051}, {28, 4121, 5052}, {29, 4140, 5053}, {30, 4129, 5054},
    {31, 4143, 5055}, {32, 4136, 5056}, {33, 4122, 5057}, {34, 4135, 5058}, {35, 4133, 5059},
};

// {control id, tool name, no key, Ctrl, Shift, Alt}
constexpr int STATUS_HELP[20][6] = {
    {16, 5040, 5070, 5100, -1, 5120},   {17, 5041, 5071, 5104, 5117, 5128},
    {18, 5042, 5072, 5101, 5110, 5121}, {19, 5043, 5073, 5102, 5111, 5122},
    {20, 5044, 5074, -1, -1, -1},       {21, 5045, 5075, -1, 5112, -1},
    {22, 5046, 5076, -1, -1, -1},       {23, 5047, 5077, -1, -1, 5123},
    {24, 5048, 5078, -1, -1, 5200},     {25, 5049, 5079, -1, -1, 5200},
    {26, 5050, 5080, -1, -1, 5200},     {27, 5051, 5081, -1, 5113, 5124},
    {28, 5052, 5082, 5103, -1, 5125},   {29, 5053, 5083, -1, -1, 5200},
    {30, 5054, 5084, -1, -1, -1},       {31, 5055, 5085, -1, -1, 5200},
    {32, 5056, 5086, -1, -1, 5200},     {33, 5057, 5087, -1, 5114, 5126},
    {34, 5058, 5088, -1, 5115, 5127},   {35, 5059, 5089, -1, 5116, 5200},
};

struct ImageButtonRow
{
    int id;
    int x;
    int y;
    int pictureId;
    int pressedPictureId;
    int helpId;
};

constexpr ImageButtonRow IMAGE_BUTTONS[4] = {
    {TOOLS_SWAP_COLORS, 29, 210 + COLOR_AREA_SHIFT, 4104, 4104, 5192},
    {TOOLS_DEFAULT_COLORS, 4, 238 + COLOR_AREA_SHIFT, 4141, 4141, 5193},
    {TOOLS_NORMAL_MASK, 2, 254 + COLOR_AREA_SHIFT, 4100, 4102, 5190},
    {TOOLS_FAST_MASK, 24, 254 + COLOR_AREA_SHIFT, 4101, 4103, 5191},
};

} // namespace

PalettePlace GetToolsPalettePlace()
{
    return GetDefaultPalettePlace(PALETTE_ROW_TOOLS);
}

CToolsPalette::CToolsPalette(int commandId)
    : CPlacedPalette(commandId, GetToolsPalettePlace(), CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT),
                     g_uiFaceColor)
{
    if (!m_container)
        return;
    CControlContainer* c = m_container.get();
    new CPaletteTitleBar(c, TOOLS_TITLE_BAR, CIntPoint(PALETTE_WIDTH, 14), commandId, false, false);
    for (int i = 0; i < 20; ++i)
    {
        const ToolButtonRow& row = TOOL_BUTTONS[i];
        CIntPoint position(i % 2 ? 24 : 1, ROW_Y[i / 2]);
        auto* button = new CToolButton(c, row.id, position, row.pictureId, nullptr, 0, 0);
        button->SetHelpFromString(row.helpId);
    }
    auto* background = new CColorSwatch(c, TOOLS_BACKGROUND_SWATCH,
                                        CIntPoint(4, 212 + COLOR_AREA_SHIFT), CIntPoint(24, 24));
    background->SetHelpFromString(5194);
    background->SetKind(3);
    background->SetColor(COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB));
    auto* foreground = new CColorSwatch(c, TOOLS_FOREGROUND_SWATCH,
                                        CIntPoint(16, 224 + COLOR_AREA_SHIFT), CIntPoint(24, 24));
    foreground->SetHelpFromString(5195);
    foreground->SetKind(3);
    foreground->SetColor(COLOR_MODE_RGB, MakeBlackColor(COLOR_MODE_RGB));
    background->SetExcludeRect(CIntRect::Intersect(background->GetBounds(), foreground->GetBounds()));
    for (const auto& row : IMAGE_BUTTONS)
    {
        // The buttons show the cached pictures without a use of their own: the palette keeps one.
        CRgbaBitmap* picture = LoadResourceImage(row.pictureId);
        if (picture)
            m_heldPictures.push_back(row.pictureId);
        CRgbaBitmap* pressed = LoadResourceImage(row.pressedPictureId);
        if (pressed)
            m_heldPictures.push_back(row.pressedPictureId);
        auto* button = new CToggleImageButton(c, row.id, CIntPoint(row.x, row.y), picture, pressed,
                                              row.id == TOOLS_NORMAL_MASK, 0);
        button->SetHelpFromString(row.helpId);
    }
    SetCurrentButton(TOOLS_FIRST_BUTTON);
}

CToolsPalette::~CToolsPalette()
{
    m_container.reset();
    for (int id : m_heldPictures)
        ReleaseResourceImage(id);
}

CColorSwatch* CToolsPalette::GetForegroundSwatch() const
{
    return dynamic_cast<CColorSwatch*>(GetControl(TOOLS_FOREGROUND_SWATCH));
}

CColorSwatch* CToolsPalette::GetBackgroundSwatch() const
{
    return dynamic_cast<CColorSwatch*>(GetControl(TOOLS_BACKGROUND_SWATCH));
}

void CToolsPalette::SetButtonState(int id, int state)
{
    if (CControl* button = GetControl(id))
        button->SetValue(state, true);
}

int CToolsPalette::IsImageButtonPressed(int id) const
{
    auto* button = dynamic_cast<CToggleImageButton*>(GetControl(id));
    return button && button->IsPressed() ? 1 : 0;
}

void CToolsPalette::SetImageButtonPressed(int id, bool pressed)
{
    if (auto* button = dynamic_cast<CToggleImageButton*>(GetControl(id)))
        button->SetPressed(pressed);
}

void CToolsPalette::OnControlNotify(int id)
{
    if (id >= TOOLS_FIRST_BUTTON && id <= TOOLS_LAST_BUTTON)
    {
        if (id == m_currentButton)
            return;
        if (m_currentButton >= 0)
            SetButtonState(m_currentButton, 0);
        auto* button = dynamic_cast<CToolButton*>(GetControl(id));
        const int tool = button ? button->GetToolNumber() : 0;
        MakeToolCurrent(tool);
        // The Paths palette's pen buttons give up the tool choice.
        if (CPathsPalette* paths = GetPalettes().paths)
            paths->SyncToolButtons(-1);
        m_currentButton = id;
        return;
    }
    switch (id)
    {
    case TOOLS_NORMAL_MASK:
        // The press has toggled the button already: Fast Mask still pressed means it was in force.
        if (IsImageButtonPressed(TOOLS_FAST_MASK))
        {
            RestoreSavedColors();
            SetImageButtonPressed(TOOLS_FAST_MASK, false);
            SetImageButtonPressed(TOOLS_NORMAL_MASK, true);
            if (IPaletteApplication* app = GetPaletteApplication())
                if (CImageDocument* document = app->GetActiveDocument())
                    document->SetMaskMode(0);
        }
        else
            SetImageButtonPressed(TOOLS_NORMAL_MASK, true);
        break;
    case TOOLS_FAST_MASK:
        if (IsImageButtonPressed(TOOLS_NORMAL_MASK))
        {
            SaveColorsAndSetDefaults();
            SetImageButtonPressed(TOOLS_NORMAL_MASK, false);
            SetImageButtonPressed(TOOLS_FAST_MASK, true);
            if (IPaletteApplication* app = GetPaletteApplication())
                if (CImageDocument* document = app->GetActiveDocument())
                    document->SetMaskMode(1);
        }
        else
            SetImageButtonPressed(TOOLS_FAST_MASK, true);
        break;
    case TOOLS_SWAP_COLORS:
        SwapColors();
        break;
    case TOOLS_DEFAULT_COLORS:
        ToggleDefaultColors();
        break;
    default:
        break;
    }
}

void CToolsPalette::Paint(const CIntRect& update)
{
    CPlacedPalette::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !m_container || !IsFrontTab())
        return;
    if (!host->PushDC())
        return;
    CIntRect clip = CIntRect::Intersect(update, m_container->GetRect());
    host->IntersectClip(clip);
    for (int y : GROOVE_Y)
    {
        host->DrawLine(CIntPoint(1, y), CIntPoint(PALETTE_WIDTH, y), g_uiHighlightColor);
        host->DrawLine(CIntPoint(0, y + 1), CIntPoint(PALETTE_WIDTH, y + 1), g_uiFaceColor);
        host->DrawLine(CIntPoint(1, y + 2), CIntPoint(PALETTE_WIDTH, y + 2), g_uiShadowColor);
        host->DrawLine(CIntPoint(0, y), CIntPoint(1, y), g_uiFaceColor);
        host->DrawLine(CIntPoint(0, y + 2), CIntPoint(1, y + 2), g_uiFaceColor);
    }
    host->PopDC();
}

void CToolsPalette::MakeToolCurrent(int tool)
{
    if (IPaletteApplication* app = GetPaletteApplication())
        app->SetCurrentTool(tool);
    if (CToolOptionsPalette* options = GetPalettes().toolOptions)
        options->SelectToolPage(tool, 0);
}

void CToolsPalette::SelectTool(int tool)
{
    for (int id = TOOLS_FIRST_BUTTON; id <= TOOLS_LAST_BUTTON; ++id)
    {
        auto* button = dynamic_cast<CToolButton*>(GetControl(id));
        if (!button || button->GetToolNumber() != tool)
            continue;
        SetCurrentButton(id);
        MakeToolCurrent(tool);
        return;
    }
}

void CToolsPalette::SetCurrentButton(int id)
{
    if (id >= TOOLS_FIRST_BUTTON && id <= TOOLS_LAST_BUTTON)
    {
        if (id == m_currentButton)
            return;
        if (m_currentButton >= 0)
            SetButtonState(m_currentButton, 0);
        m_currentButton = id;
        SetButtonState(id, 1);
        return;
    }
    if (m_currentButton >= 0)
        SetButtonState(m_currentButton, 0);
    m_currentButton = -1;
}

int CToolsPalette::GetToolHelpId(int keyState) const
{
    if (keyState < TOOL_HELP_NO_KEY || keyState > TOOL_HELP_ALT)
        return -1;
    for (const auto& row : STATUS_HELP)
        if (row[0] == m_currentButton)
            return row[1 + keyState];
    return -1;
}

CIntRect CToolsPalette::GetFrameRect() const
{
    CWindow* host = GetHostWindow();
    CIntPoint origin = host ? host->GetPosition() : CIntPoint();
    CIntPoint size = GetSize();
    return CIntRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

void CToolsPalette::GetForegroundColor(int model, CColor* out) const
{
    if (CColorSwatch* swatch = GetForegroundSwatch())
        ConvertColor(swatch->GetMode(), swatch->GetColor(), model, out);
}

void CToolsPalette::GetColor(int model, CColor* out) const
{
    if (CColorSwatch* swatch = GetBackgroundSwatch())
        ConvertColor(swatch->GetMode(), swatch->GetColor(), model, out);
}

namespace
{

void ColorForMode(const CColorSwatch* swatch, int mode, CColor* out, const CColorTable* table)
{
    if (!swatch)
        return;
    if (mode != COLOR_MODE_INDEXED)
    {
        ConvertColor(swatch->GetMode(), swatch->GetColor(), mode, out);
        return;
    }
    CColor rgb;
    ConvertColor(swatch->GetMode(), swatch->GetColor(), COLOR_MODE_RGB, &rgb);
    RgbColorForMode(rgb, COLOR_MODE_INDEXED, table, out);
}

} // namespace

void CToolsPalette::GetColorForMode(int mode, CColor* out, const CColorTable* table) const
{
    ColorForMode(GetBackgroundSwatch(), mode, out, table);
}

void CToolsPalette::GetPaintColor(int model, CColor* out) const
{
    if (m_paintWithBackground)
        GetColor(model, out);
    else
        GetForegroundColor(model, out);
}

void CToolsPalette::GetPaintColorForMode(int mode, CColor* out, const CColorTable* table) const
{
    ColorForMode(m_paintWithBackground ? GetBackgroundSwatch() : GetForegroundSwatch(), mode, out,
                 table);
}

void CToolsPalette::GetBackgroundColorAndMode(CColor* out, int* mode) const
{
    if (CColorSwatch* swatch = GetBackgroundSwatch())
    {
        if (out)
            *out = swatch->GetColor();
        if (mode)
            *mode = swatch->GetMode();
    }
}

void CToolsPalette::SetForegroundColor(int mode, const CColor& color)
{
    if (CColorSwatch* swatch = GetForegroundSwatch())
        swatch->SetColor(mode, color);
    m_defaultColorsShown = 0;
}

void CToolsPalette::ShowForegroundInPicker()
{
    CColorSwatch* swatch = GetForegroundSwatch();
    if (!swatch)
        return;
    const CColor color = swatch->GetColor();
    const int mode = swatch->GetMode();
    const int defaults = m_defaultColorsShown;
    GetUiShell()->SetPickerColor(mode, color);
    // The Picker hands its colour back as the foreground in its own model; the swatch keeps
    // the colour and mode it shows, so that a swap or a restore is exact.
    swatch->SetColor(mode, color);
    m_defaultColorsShown = defaults;
}

void CToolsPalette::SwapColors()
{
    CColorSwatch* foreground = GetForegroundSwatch();
    CColorSwatch* background = GetBackgroundSwatch();
    if (!foreground || !background)
        return;
    const CColor color = foreground->GetColor();
    const int mode = foreground->GetMode();
    foreground->SetColor(background->GetMode(), background->GetColor());
    background->SetColor(mode, color);
    ShowForegroundInPicker();
}

void CToolsPalette::SaveColorsAndSetDefaults()
{
    CColorSwatch* foreground = GetForegroundSwatch();
    CColorSwatch* background = GetBackgroundSwatch();
    if (!foreground || !background)
        return;
    m_savedForeground = foreground->GetColor();
    m_savedBackground = background->GetColor();
    foreground->SetBlack();
    background->SetWhite();
    ShowForegroundInPicker();
}

void CToolsPalette::RestoreSavedColors()
{
    CColorSwatch* foreground = GetForegroundSwatch();
    CColorSwatch* background = GetBackgroundSwatch();
    if (!foreground || !background)
        return;
    background->SetColorKeepMode(m_savedBackground);
    foreground->SetColorKeepMode(m_savedForeground);
    ShowForegroundInPicker();
}

void CToolsPalette::ToggleDefaultColors()
{
    if (m_defaultColorsShown)
    {
        RestoreSavedColors();
        m_defaultColorsShown = 0;
    }
    else
    {
        SaveColorsAndSetDefaults();
        m_defaultColorsShown = 1;
    }
}

void CToolsPalette::SetMaskMode(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    SetImageButtonPressed(TOOLS_NORMAL_MASK, mode == 0);
    SetImageButtonPressed(TOOLS_FAST_MASK, mode == 1);
}

void CToolsPalette::RestoreFurtherKeys()
{
    SetCurrentButton(TOOLS_FIRST_BUTTON);
    int mode = ReadSettingInt(IDS_KEY_TOOLBAR_MODE, COLOR_MODE_RGB);
    if (mode < 0 || mode >= COLOR_MODE_COUNT)
        mode = COLOR_MODE_RGB;
    CColor color = ReadSettingColor(IDS_KEY_TOOLBAR_COLOR, MakeWhiteColor(mode));
    if (CColorSwatch* swatch = GetBackgroundSwatch())
        swatch->SetColor(mode, color);
}

void CToolsPalette::SavePlace()
{
    CPlacedPalette::SavePlace();
    if (!dynamic_cast<CPaletteGroupWindow*>(GetHostWindow()))
        SaveFurtherKeys();
}

void CToolsPalette::SaveFurtherKeys()
{
    CColorSwatch* swatch = GetBackgroundSwatch();
    if (!swatch)
        return;
    WriteSettingColor(IDS_KEY_TOOLBAR_COLOR, swatch->GetColor());
    WriteSettingInt(IDS_KEY_TOOLBAR_MODE, swatch->GetMode());
}

CToolsPalette* CreateToolsPalette(int commandId)
{
    return new CToolsPalette(commandId);
}

namespace
{

class CToolsPaletteStrokeColors final : public IStrokePalettes
{
public:
    void GetPaintColorForMode(int colorMode, const CColorTable* table, CColor* color) override
    {
        if (CToolsPalette* tools = GetPalettes().tools)
            tools->GetPaintColorForMode(colorMode, color, table);
        else
            GetStartToolColors().GetPaintColorForMode(colorMode, table, color);
    }
    int IsStampAligned() override
    {
        if (CToolOptionsPalette* options = GetPalettes().toolOptions)
            return options->IsStampAligned();
        return GetStartToolColors().IsStampAligned();
    }
    void SetPaintWithBackground(int flag) override
    {
        if (CToolsPalette* tools = GetPalettes().tools)
            tools->SetPaintWithBackground(flag);
        else
            GetStartToolColors().SetPaintWithBackground(flag);
    }
};

} // namespace

IStrokePalettes& GetToolsPaletteStrokeColors()
{
    static CToolsPaletteStrokeColors colors;
    return colors;
}
