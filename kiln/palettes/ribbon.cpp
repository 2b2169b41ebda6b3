#include "kiln/palettes/ribbon.h"

#include <new>

#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr int PALETTE_WIDTH = 700;
constexpr int PALETTE_HEIGHT = 30;
constexpr int BUTTON_Y = 6;
constexpr int FIRST_X = 10;
constexpr int STEP = 23;
constexpr int GROUP_GAP = 13;

// The command of each button, in button order.
const int BUTTON_COMMANDS[RIBBON_BUTTON_COUNT] = {
    ID_FILE_NEW,       ID_FILE_OPEN,        ID_FILE_SAVE,          ID_FILE_IMPORT,
    ID_FILE_PRINT,     ID_EDIT_UNDO,        ID_EDIT_REDO,          ID_EDIT_CUT,
    ID_EDIT_COPY,      ID_EDIT_PASTE,       ID_EDIT_FILL,          ID_EDIT_STROKE_PATH,
    ID_SELECT_ALL,     ID_SELECT_NONE,      ID_SELECT_INVERSE,     ID_SELECT_FLOAT,
    ID_SELECT_DROP_OBJECTS, ID_MODIFY_LEVELS, ID_MODIFY_CURVES,    ID_MODIFY_BRIGHTNESS_CONTRAST,
    ID_WINDOW_OBJECTS, ID_WINDOW_CHANNELS,  ID_WINDOW_MASK,        ID_WINDOW_PATHS,
};

// The tips of buttons 22 to 24 skip a string each.
int TipId(int id)
{
    return id <= 21 ? IDS_RIBBON_TIP_NEW + id - 1 : IDS_RIBBON_TIP_NEW + 21 + 2 * (id - 22) + 1;
}

// Buttons 5, 12, 17 and 20 end a group.
bool EndsGroup(int id)
{
    return id == 5 || id == 12 || id == 17 || id == 20;
}

} // namespace

PalettePlace GetRibbonPlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_RIBBON_PLACE;
    place.window = 0;
    place.visible = true;
    place.front = true;
    place.index = 0;
    return place;
}

int GetRibbonButtonCommand(int id)
{
    return id >= 1 && id <= RIBBON_BUTTON_COUNT ? BUTTON_COMMANDS[id - 1] : 0;
}

CRibbon::CRibbon(int commandId)
    : CPlacedPalette(commandId, GetRibbonPlace(), CIntPoint(PALETTE_WIDTH, PALETTE_HEIGHT),
                     g_uiFaceColor)
{
    if (!m_container)
        return;
    int x = FIRST_X;
    for (int id = 1; id <= RIBBON_BUTTON_COUNT; ++id)
    {
        auto* button = new CRibbonButton(m_container.get(), id, CIntPoint(x, BUTTON_Y),
                                         IDS_PICTURE_RIBBON_NEW + id - 1);
        button->SetTipFromString(TipId(id));
        x += STEP + (EndsGroup(id) ? GROUP_GAP : 0);
    }
}

CRibbon::~CRibbon() = default;

CIntRect CRibbon::GetOuterRect() const
{
    CWindow* host = GetHostWindow();
    CIntPoint at = host ? host->GetPosition() : CIntPoint();
    CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
    return CIntRect(at.x, at.y, at.x + size.x, at.y + size.y);
}

void CRibbon::RestorePlace(CPaletteGroupWindow* const* groups, int count)
{
    if (!groups || count < 1)
        return;
    const PalettePlace& place = GetPlace();
    const int key = place.firstKeyId;
    const int w = LimitWindowIndex(ReadSettingInt(key + PLACE_KEY_WINDOW, place.window), count);
    CPaletteGroupWindow* group = groups[w];
    const CIntPoint origin = group ? group->GetPosition() : CIntPoint();
    const bool visible = ReadSettingBool(key + PLACE_KEY_VISIBLE, place.visible) != 0;
    // The stored position is read as every palette's is, then docked: x -1, the group's own y.
    ReadSettingLong(key + PLACE_KEY_X, origin.x);
    ReadSettingLong(key + PLACE_KEY_Y, origin.y);
    const bool front = ReadSettingBool(key + PLACE_KEY_FRONT, place.front) != 0;
    const int index = ReadSettingInt(key + PLACE_KEY_INDEX, place.index);
    SetSavedPlace(CIntPoint(-1, origin.y), index, visible, front);
    if (group)
        group->AddPalette(this);
    IPaletteApplication* app = GetPaletteApplication();
    const int height = m_container ? m_container->GetSize().y : PALETTE_HEIGHT;
    if (app)
        SetSize(CIntPoint(app->GetScreenSize().x, height));
    if (GetCommandId() && app)
        app->SetMenuCheck(GetCommandId(), visible && front);
}

void CRibbon::OnControlNotify(int id)
{
    const int command = GetRibbonButtonCommand(id);
    if (!command)
        return;
    IPaletteApplication* app = GetPaletteApplication();
    if (!app || !app->RunCommand(command))
        MessageBeep(0);
}

void CRibbon::Paint(const CIntRect& update)
{
    CPlacedPalette::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !IsFrontTab() || !host->BeginDraw())
        return;
    host->PushDC();
    host->IntersectClip(update);
    const CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
    host->DrawBevelFrame(CIntRect(1, 1, size.x, size.y), g_uiHighlightColor, g_uiShadowColor);
    host->PopDC();
    host->EndDraw();
}

void CRibbon::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    m_container->SetSize(size);
    if (CWindow* host = GetHostWindow())
        host->SetClientSize(size);
}

CRibbon* CreateRibbon(int commandId)
{
    auto* palette = new (std::nothrow) CRibbon(commandId);
    if (palette && !palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
