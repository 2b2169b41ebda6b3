#include "kiln/palettes/palette_table.h"

#include <new>

#include "kiln/foundation/settings.h"
#include "kiln/palettes/channels_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr int COMMAND_IDS[PALETTE_ROW_COUNT] = {
    11303, 11351, 11352, 11301, 10204, 10204, 11307, 11306,
    10408, 11354, 11304, 10407, 10406, 10409, 0,
};

struct DefaultPlace
{
    int firstKeyId;
    int window;
    bool visible;
    bool front;
    int index;
    int sizeX;
    int sizeY;
};

const DefaultPlace DEFAULT_PLACES[PALETTE_ROW_COUNT] = {
    {IDS_KEY_BRUSH_BOX_PLACE, 3, true, true, 0, 210, 150},
    {IDS_KEY_BRUSH_OPTIONS_PLACE, 5, true, true, 0, 0, 0},
    {IDS_KEY_BRUSH_SHAPE_PLACE, 5, true, false, 1, 210, 205},
    {IDS_KEY_TOOLBAR_PLACE, 1, true, true, 0, 0, 0},
    {IDS_KEY_RIBBON_PLACE, 0, true, true, 0, 0, 0},
    {IDS_KEY_STATUS_BAR_PLACE, 8, true, true, 0, 0, 0},
    {IDS_KEY_COLOR_SELECTOR_PLACE, 6, true, false, 1, 210, 230},
    // The Swatches palette keeps only a height.
    {IDS_KEY_COLOR_PALETTE_PLACE, 6, true, true, 0, 0, 120},
    {IDS_KEY_RETOUCH_PLACE, 7, true, true, 0, 210, 142},
    {IDS_KEY_INFORMATION_PLACE, 2, true, true, 0, 115, 224},
    {IDS_KEY_TEXTURE_BOX_PLACE, 3, true, false, 1, 210, 150},
    {IDS_KEY_CHANNELS_BOX_PLACE, 4, true, false, 1, 210, 128},
    {IDS_KEY_LAYERS_BOX_PLACE, 4, true, true, 0, 210, 154},
    {IDS_KEY_LINE_BOX_PLACE, 4, true, false, 2, 210, 154},
    {IDS_KEY_PREVIEW_BOX_PLACE, 9, false, true, 0, 210, 154},
};

// The splash text shown before a row's palette is made (0 for none).
int StatusBefore(int row)
{
    switch (row)
    {
    case PALETTE_ROW_BRUSHES:
        return IDS_INITIALIZING_BRUSHES;
    case PALETTE_ROW_SWATCHES:
        return IDS_INITIALIZING_PALETTES;
    case PALETTE_ROW_TEXTURES:
        return IDS_INITIALIZING_TEXTURES;
    default:
        return 0;
    }
}

// Makes one row's palette into its typed member; the palette as a placed one, or null.
CPlacedPalette* MakeRow(CPaletteSet& set, int row)
{
    const int command = COMMAND_IDS[row];
    CPlacedPalette::TakeLastMade();
    void* made = nullptr;
    switch (row)
    {
    case PALETTE_ROW_BRUSHES:
        made = set.brushes = CreateBrushesPalette(command);
        break;
    case PALETTE_ROW_TOOL_OPTIONS:
        made = set.toolOptions = CreateToolOptionsPalette(command);
        break;
    case PALETTE_ROW_SHAPE:
        made = set.shape = CreateBrushShapePalette(command);
        break;
    case PALETTE_ROW_TOOLS:
        made = set.tools = CreateToolsPalette(command);
        break;
    case PALETTE_ROW_RIBBON:
        made = set.ribbon = CreateRibbon(command);
        break;
    case PALETTE_ROW_STATUS_BAR:
        made = set.statusBar = CreateStatusBarPalette(command);
        break;
    case PALETTE_ROW_PICKER:
        made = set.picker = CreatePickerPalette(command);
        break;
    case PALETTE_ROW_SWATCHES:
        made = set.swatches = CreateSwatchesPalette(command);
        break;
    case PALETTE_ROW_MASK:
        made = set.mask = CreateMaskPalette(command);
        break;
    case PALETTE_ROW_INFO:
        made = set.info = CreateInfoPalette(command);
        break;
    case PALETTE_ROW_TEXTURES:
        made = set.textures = CreateTexturesPalette(command);
        break;
    case PALETTE_ROW_CHANNELS:
        made = set.channels = CreateChannelsPalette(command);
        break;
    case PALETTE_ROW_OBJECTS:
        made = set.objects = CreateObjectsPalette(command);
        break;
    case PALETTE_ROW_PATHS:
        made = set.paths = CreatePathsPalette(command);
        break;
    case PALETTE_ROW_PREVIEW:
        made = set.preview = CreatePreviewBox(command);
        break;
    default:
        break;
    }
    CPlacedPalette* placed = CPlacedPalette::TakeLastMade();
    return made ? placed : nullptr;
}

constexpr int RESTORE_ORDER[PALETTE_ROW_COUNT] = {
    PALETTE_ROW_BRUSHES,  PALETTE_ROW_SHAPE,    PALETTE_ROW_TOOL_OPTIONS, PALETTE_ROW_CHANNELS,
    PALETTE_ROW_INFO,     PALETTE_ROW_SWATCHES, PALETTE_ROW_PICKER,       PALETTE_ROW_MASK,
    PALETTE_ROW_TEXTURES, PALETTE_ROW_OBJECTS,  PALETTE_ROW_PATHS,        PALETTE_ROW_PREVIEW,
    PALETTE_ROW_TOOLS,    PALETTE_ROW_RIBBON,   PALETTE_ROW_STATUS_BAR,
};

constexpr int SAVE_ORDER[PALETTE_ROW_COUNT] = {
    PALETTE_ROW_BRUSHES,  PALETTE_ROW_TOOL_OPTIONS, PALETTE_ROW_SHAPE,  PALETTE_ROW_CHANNELS,
    PALETTE_ROW_INFO,     PALETTE_ROW_SWATCHES,     PALETTE_ROW_PICKER, PALETTE_ROW_MASK,
    PALETTE_ROW_TEXTURES, PALETTE_ROW_OBJECTS,      PALETTE_ROW_PATHS,  PALETTE_ROW_PREVIEW,
    PALETTE_ROW_TOOLS,    PALETTE_ROW_RIBBON,       PALETTE_ROW_STATUS_BAR,
};

} // namespace

CPaletteSet& GetPalettes()
{
    static CPaletteSet set;
    return set;
}

int GetPaletteCommandId(int row)
{
    return row >= 0 && row < PALETTE_ROW_COUNT ? COMMAND_IDS[row] : 0;
}

PalettePlace GetDefaultPalettePlace(int row)
{
    PalettePlace place;
    if (row < 0 || row >= PALETTE_ROW_COUNT)
        return place;
    const DefaultPlace& d = DEFAULT_PLACES[row];
    place.firstKeyId = d.firstKeyId;
    place.window = d.window;
    place.visible = d.visible;
    place.front = d.front;
    place.index = d.index;
    place.size = CIntPoint(d.sizeX, d.sizeY);
    // The status bar always starts visible.
    place.readsVisible = row != PALETTE_ROW_STATUS_BAR;
    return place;
}

int CreatePalettes(CPaletteSet& set, void (*showStatus)(int stringId))
{
    int result = 1;
    for (int row = 0; row < PALETTE_ROW_COUNT; ++row)
    {
        if (int status = StatusBefore(row); status && showStatus)
            showStatus(status);
        CPlacedPalette* palette = MakeRow(set, row);
        set.placed[row] = palette;
        // A maker without its palette yet leaves the row empty; one that made a palette
        // without its controls fails the start.
        if (palette && !palette->IsReady())
            result = 0;
        // The Channels palette answers through its own check, which includes its context.
        if (row == PALETTE_ROW_CHANNELS && set.channels && !set.channels->IsValid())
            result = 0;
    }
    if (showStatus)
        showStatus(IDS_INITIALIZING_TEXTURES);
    return result;
}

void DeleteUnplacedPalettes(CPaletteSet& set)
{
    for (CPlacedPalette*& palette : set.placed)
    {
        if (palette && !palette->GetHostWindow())
            delete palette;
        palette = nullptr;
    }
    set = CPaletteSet();
}

int ReadPaletteGroupCount()
{
    const int count = ReadSettingInt(IDS_KEY_NUMBER_OF_PALETTES, 10);
    // Without a group window no palette would have a place to go.
    return count < 1 ? 10 : count;
}

int CreatePaletteGroups(int count, std::vector<CPaletteGroupWindow*>* groups)
{
    const int ribbon = ReadSettingInt(IDS_KEY_RIBBON_WINDOW, 0);
    const int statusBar = ReadSettingInt(IDS_KEY_STATUS_BAR_WINDOW, 8);
    for (int i = 0; i < count; ++i)
    {
        const bool tabs = i != ribbon && i != statusBar;
        auto* group = new (std::nothrow) CPaletteGroupWindow(CIntRect(0, 0, 100, 100), tabs);
        if (!group || !group->GetHandle())
        {
            delete group;
            return 0;
        }
        if (groups)
            groups->push_back(group);
    }
    return 1;
}

void RestorePalettePlaces(CPaletteSet& set, CPaletteGroupWindow* const* groups, int count)
{
    for (int row : RESTORE_ORDER)
        if (CPlacedPalette* palette = set.placed[row])
            palette->RestorePlace(groups, count);
}

void OrderPaletteGroups(CPaletteSet& set, CPaletteGroupWindow* const* groups, int count)
{
    for (int i = 0; i < count; ++i)
        if (groups[i])
            groups[i]->OrderTabsFromSettings();
    if (CPlacedPalette* statusBar = set.placed[PALETTE_ROW_STATUS_BAR])
        statusBar->BringHostToTop();
}

void SavePalettePlaces(CPaletteSet& set)
{
    // The Tools palette always comes back visible, in the first group window.
    if (CPlacedPalette* tools = set.placed[PALETTE_ROW_TOOLS])
        if (CWindow* host = tools->GetHostWindow())
        {
            host->BringToTop();
            host->Show();
        }
    int groups = 0;
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        ++groups;
    WriteSettingInt(IDS_KEY_NUMBER_OF_PALETTES, groups);
    for (int row : SAVE_ORDER)
        if (CPlacedPalette* palette = set.placed[row])
            palette->SavePlace();
}
