#include "kiln/app/application.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kiln/app/batch_convert.h"
#include "kiln/app/document_window.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/file_menu.h"
#include "kiln/app/front_screen.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/print_commands.h"
#include "kiln/app/select_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/app/view_menu.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/paint/texture_set.h"
#include "kiln/plugins/acquire_list.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/placed_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/plugins/twain_acquire.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_services.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

CApplication* g_app = nullptr;

namespace
{

constexpr int LAST_EFFECT_BLOCK = 12;

// The File menu handler the application starts with: the commands that exist so far.
CFileMenuHandler g_fileMenu;
CBatchMenuHandler g_batchMenu;

void ShowStatus(UINT id)
{
    ShowSplashStatus(static_cast<int>(id));
}

void ShowPaletteStatus(int id)
{
    ShowSplashStatus(id);
}

bool IsPaletteShown(CPaletteBase* palette)
{
    return palette && palette->IsShown();
}

} // namespace

CApplication* CreateApplication()
{
    g_app = new (std::nothrow) CApplication;
    return g_app;
}

void DeleteApplication()
{
    delete g_app;
    g_app = nullptr;
}

CApplication::CApplication()
{
    m_palettesHidden = 0;
    m_lastEffect = nullptr;
    m_lastEffectData = std::calloc(1, LAST_EFFECT_BLOCK);
    m_handlers[static_cast<int>(MenuHandlerSlot::File)] = &g_fileMenu;
    m_handlers[static_cast<int>(MenuHandlerSlot::Batch)] = &g_batchMenu;
    m_handlers[static_cast<int>(MenuHandlerSlot::Edit)] = GetEditMenuHandler();
    m_handlers[static_cast<int>(MenuHandlerSlot::View)] = GetViewMenuHandler();
    m_handlers[static_cast<int>(MenuHandlerSlot::Select)] = GetSelectMenuHandler();
    m_handlers[static_cast<int>(MenuHandlerSlot::Modify)] = GetModifyMenuHandler();
}

CApplication::~CApplication()
{
    if (Shell().m_frame && IsWindow(Shell().m_frame))
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (GetWindowPlacement(Shell().m_frame, &placement))
        {
            const RECT& r = placement.rcNormalPosition;
            WriteMainWindowMaximized(placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
            WriteMainWindowPosition(CIntPoint(r.left, r.top));
            WriteMainWindowSize(CIntPoint(r.right - r.left, r.bottom - r.top));
        }
    }
    // The operation tables and the open-file registry belong to the engine, which the
    // shut-down stops after the application is gone.
    m_operationRegistry = nullptr;
    m_compoundOperations = nullptr;
    m_openFiles = nullptr;
    if (m_clipboardObjects)
        m_clipboardObjects->RemoveAll(true);
    delete m_clipboardObjects;
    m_clipboardObjects = nullptr;
    delete m_currentBrush;
    m_currentBrush = nullptr;
    // Saves "Brushes.brs" when the sets changed; the brush sets go before the texture set.
    delete m_brushSetManager;
    m_brushSetManager = nullptr;
    // Saves "Texture.txr" when the textures changed.
    SetTextureSet(nullptr);
    delete m_textureSet;
    m_textureSet = nullptr;
    SetGradientSet(nullptr);
    delete m_gradientSet;
    m_gradientSet = nullptr;
    // Deletes its entries.
    delete m_acquirePlugIns;
    m_acquirePlugIns = nullptr;
    SetClipboardColorTable(nullptr);
    m_printSetup.Free();
    // A start that failed may leave palettes no group window took.
    DeleteUnplacedPalettes(GetPalettes());
    TakePalettesFromSet();
    // Deleting a group window deletes the palettes it holds.
    CWindow* group = FirstPalette();
    while (group)
    {
        CWindow* next = NextPalette(group);
        delete group;
        group = next;
    }
    std::free(m_lastEffectData);
    m_lastEffectData = nullptr;
}

void CApplication::TakePalettesFromSet()
{
    CPlacedPalette* const* placed = GetPalettes().placed;
    m_brushesPalette = placed[PALETTE_ROW_BRUSHES];
    m_toolOptionsPalette = placed[PALETTE_ROW_TOOL_OPTIONS];
    m_brushShapePalette = placed[PALETTE_ROW_SHAPE];
    m_toolbar = placed[PALETTE_ROW_TOOLS];
    m_ribbon = placed[PALETTE_ROW_RIBBON];
    m_statusBar = placed[PALETTE_ROW_STATUS_BAR];
    m_pickerPalette = placed[PALETTE_ROW_PICKER];
    m_swatchesPalette = placed[PALETTE_ROW_SWATCHES];
    m_maskPalette = placed[PALETTE_ROW_MASK];
    m_infoPalette = placed[PALETTE_ROW_INFO];
    m_texturesPalette = placed[PALETTE_ROW_TEXTURES];
    m_channelsPalette = placed[PALETTE_ROW_CHANNELS];
    m_objectsPalette = placed[PALETTE_ROW_OBJECTS];
    m_pathsPalette = placed[PALETTE_ROW_PATHS];
    m_previewBox = placed[PALETTE_ROW_PREVIEW];
}

int CApplication::Start(const char* commandLine)
{
    m_starting = 1;
    int result = 1;
    if (!CApplicationBase::Start(commandLine))
    {
        DisableMenus();
        m_starting = 0;
        return 0;
    }
    // The built-in filters fill the Effects menu; the filter plug-ins come with the plug-in
    // hosting.
    StartEffectsMenu(this);

    // The acquire modules' items go into the File menu's Acquire pop-up.
    m_acquirePlugIns = new CPlugInList;
    if (m_acquirePlugIns)
        m_acquirePlugIns->LoadPlugIns();
    else
        result = 0;

    // Its result says nothing: without a manager the commands say so when asked.
    InitTwain();
    SetMenuCheck(ID_VIEW_SELECTION, 1);
    m_openFiles = ::GetOpenFileRegistry();
    if (!m_openFiles)
        result = 0;

    ShowStatus(IDS_READING_PROFILES);
    m_undoLevels = ReadSettingInt(IDS_KEY_UNDO_LEVELS, 1);
    m_usePreviewBox = ReadSettingBool(IDS_KEY_USE_PREVIEW_BOX, 0);
    m_eyedropperRadius = ReadSettingInt(IDS_KEY_EYEDROPPER_RADIUS, 0);
    m_bilinear = ReadSettingBool(IDS_KEY_BILINEAR, 1);
    m_showSelectionPath = 1;
    m_showRulers = ReadSettingBool(IDS_KEY_SHOW_RULERS, 0);
    m_rulerUnit = ReadSettingInt(IDS_KEY_RULER_UNIT, 0);
    m_lockImage = ReadSettingBool(IDS_KEY_LOCK_IMAGE, 1);
    m_photoCdResolution = ReadSettingInt(IDS_KEY_PHOTO_CD_RESOLUTION, 3);
    m_minTabletPressure = static_cast<int>(ReadSettingDouble(IDS_KEY_MIN_TABLET_PRESSURE, 16.0));
    m_wandOpacity = ReadSettingInt(IDS_KEY_WAND_OPACITY, 100);
    m_wandTolerance = ReadSettingInt(IDS_KEY_WAND_TOLERANCE, 50);
    m_wandAntiAlias = ReadSettingBool(IDS_KEY_WAND_ANTI_ALIAS, 1);
    m_bucketOpacity = ReadSettingInt(IDS_KEY_BUCKET_OPACITY, 100);
    m_bucketTolerance = ReadSettingInt(IDS_KEY_BUCKET_TOLERANCE, 50);
    m_bucketAntiAlias = ReadSettingBool(IDS_KEY_BUCKET_ANTI_ALIAS, 1);
    m_realTimeDragging = ReadSettingBool(IDS_KEY_REAL_TIME_DRAGGING, 0);
    if (m_showRulers)
        SetMenuCheck(ID_VIEW_RULERS, 1);

    m_clipboardObjects = new CObjectList;
    if (!m_clipboardObjects)
        result = 0;
    ShowStatus(IDS_INITIALIZING_TEXTURE_MANAGER);
    m_currentBrush = new CBrushDescriptor;
    if (!m_currentBrush)
        result = 0;
    m_textureSet = new CTextureSet;
    if (m_textureSet)
        m_textureSet->Load();
    else
        result = 0;
    SetTextureSet(m_textureSet);
    ShowStatus(IDS_INITIALIZING_BRUSH_MANAGER);
    m_brushSetManager = new CBrushSetManager;
    if (m_brushSetManager)
        m_brushSetManager->Load();
    else
        result = 0;
    // A damaged "Gradient.grd" has been reported by now and gives an empty set: kiln starts.
    ShowStatus(IDS_INITIALIZING_GRAD_MANAGER);
    m_gradientSet = LoadGradientSet();
    if (!m_gradientSet)
        result = 0;
    SetGradientSet(m_gradientSet);
    ShowStatus(IDS_INITIALIZING_COMMAND_MANAGER);
    m_operationRegistry = ::GetOperationRegistry();
    if (!m_operationRegistry)
        result = 0;
    ShowStatus(IDS_INITIALIZING_MACRO_MANAGER);
    m_compoundOperations = ::GetCompoundTable();
    if (!m_compoundOperations)
        result = 0;

    CPaletteSet& palettes = GetPalettes();
    if (!CreatePalettes(palettes, ShowPaletteStatus))
        result = 0;
    TakePalettesFromSet();
    if (result)
    {
        m_brushSetManager->ReselectBrush();
        const int count = ReadPaletteGroupCount();
        std::vector<CPaletteGroupWindow*> groups;
        if (!CreatePaletteGroups(count, &groups))
            result = 0;
        if (result)
            RestorePalettePlaces(palettes, groups.data(), count);
        if (result)
        {
            OnTileMemoryChanged();
            UpdateSwapDisplay();
            OrderPaletteGroups(palettes, groups.data(), count);
            // The frame lays out the status bar and the documents' area around the palettes
            // in its WM_SIZE, which came before they existed.
            if (Shell().m_frame)
            {
                RECT client{};
                GetClientRect(Shell().m_frame, &client);
                SendMessageA(Shell().m_frame, WM_SIZE, SIZE_RESTORED,
                             MAKELPARAM(client.right - client.left, client.bottom - client.top));
            }
        }
    }
    DisableMenus();
    m_starting = 0;
    return result;
}

void CApplication::Shutdown()
{
    char help[256] = "";
    GetHelpFilePath(help, sizeof(help));
    WinHelpA(Shell().m_frame, help, HELP_QUIT, 0);
    CApplicationBase::Shutdown();
    // The clipboard's objects hold tiles of the engine, which stops after the shut-down.
    if (m_clipboardObjects)
        m_clipboardObjects->RemoveAll(true);
    SetClipboardColorTable(nullptr);
    // The edits of the current brush stay with its entry of the set.
    if (m_brushSetManager)
        m_brushSetManager->StoreCurrentBrush();
    WriteSettingInt(IDS_KEY_UNDO_LEVELS, m_undoLevels);
    WriteSettingBool(IDS_KEY_USE_PREVIEW_BOX, m_usePreviewBox);
    WriteSettingBool(IDS_KEY_BILINEAR, m_bilinear);
    WriteSettingBool(IDS_KEY_SHOW_RULERS, m_showRulers);
    WriteSettingBool(IDS_KEY_LOCK_IMAGE, m_lockImage);
    WriteSettingInt(IDS_KEY_WAND_OPACITY, m_wandOpacity);
    WriteSettingInt(IDS_KEY_WAND_TOLERANCE, m_wandTolerance);
    WriteSettingBool(IDS_KEY_WAND_ANTI_ALIAS, m_wandAntiAlias);
    WriteSettingInt(IDS_KEY_BUCKET_OPACITY, m_bucketOpacity);
    WriteSettingInt(IDS_KEY_BUCKET_TOLERANCE, m_bucketTolerance);
    WriteSettingBool(IDS_KEY_BUCKET_ANTI_ALIAS, m_bucketAntiAlias);
    WriteSettingBool(IDS_KEY_REAL_TIME_DRAGGING, m_realTimeDragging);
    SavePalettePlaces(GetPalettes());
}

int CApplication::QueryQuit()
{
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (!w->QueryClose())
            return 0;
    CloseAllDocumentWindows();
    PostQuitMessage(0);
    return 1;
}

void CApplication::UpdateSwapDisplay()
{
    if (!m_swapCheck)
    {
        ShowSwapCapacity();
        return;
    }
    CInfoPalette* info = GetPalettes().info;
    if (!info)
        return;
    const long long free = std::max(0LL, static_cast<long long>(GetSwapCapacityTiles()) -
                                             GetDocumentsMemorySize());
    // A tile is 16 KB.
    info->SetFreeDisk(static_cast<int>(free * 16 / 1024));
}

void CApplication::ShowSwapCapacity()
{
    CInfoPalette* info = GetPalettes().info;
    if (m_swapCheck || !info)
        return;
    info->SetFreeDisk(static_cast<int>(GetSwapCapacityTiles() / 64));
}

long CApplication::GetDocumentsMemorySize()
{
    long long tiles = 0;
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (auto* window = dynamic_cast<CDocumentWindow*>(w))
            if (CImageDocument* document = window->GetDocument())
                tiles += document->GetMemorySize();
    return tiles > LONG_MAX ? LONG_MAX : static_cast<long>(tiles);
}

// ---- commands ----

void CApplication::SetMenuHandler(MenuHandlerSlot slot, CMenuHandler* handler)
{
    m_handlers[static_cast<int>(slot)] = handler;
}

CMenuHandler* CApplication::GetMenuHandler(MenuHandlerSlot slot) const
{
    return m_handlers[static_cast<int>(slot)];
}

int CApplication::RouteCommand(int commandId)
{
    // A greyed command is refused however it arrives: menu, accelerator or another sender.
    if (IsCommandGreyed(commandId))
    {
        SoundBeep();
        return 0;
    }
    const MenuHandlerSlot order[] = {MenuHandlerSlot::File,   MenuHandlerSlot::Edit,
                                     MenuHandlerSlot::View,   MenuHandlerSlot::Select,
                                     MenuHandlerSlot::Modify, MenuHandlerSlot::Filters,
                                     MenuHandlerSlot::Batch};
    for (MenuHandlerSlot slot : order)
        if (CMenuHandler* handler = GetMenuHandler(slot))
            if (int taken = handler->HandleCommand(this, commandId))
                return taken;
    if (int taken = OnPaletteCommand(commandId))
        return taken;
    return HandleHelpCommand(commandId);
}

namespace
{
const MenuHandlerSlot MENU_STEP_ORDER[] = {MenuHandlerSlot::File,   MenuHandlerSlot::Edit,
                                           MenuHandlerSlot::View,   MenuHandlerSlot::Select,
                                           MenuHandlerSlot::Modify, MenuHandlerSlot::Window,
                                           MenuHandlerSlot::Batch};
}

void CApplication::DisableMenus()
{
    if (IsMenuLocked())
        return;
    for (MenuHandlerSlot slot : MENU_STEP_ORDER)
        if (CMenuHandler* handler = GetMenuHandler(slot))
            handler->DisableMenu(this);
    DisablePaletteMenu();
    // Every palette greys its own pop-up menu items.
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        for (int i = 0; i < w->GetPaneCount(); ++i)
            w->GetPane(i)->DisableMenuItems();
}

void CApplication::UpdateMenus()
{
    if (IsMenuLocked())
        return;
    for (MenuHandlerSlot slot : MENU_STEP_ORDER)
        if (CMenuHandler* handler = GetMenuHandler(slot))
            handler->UpdateMenu(this);
    UpdatePaletteMenu();
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        for (int i = 0; i < w->GetPaneCount(); ++i)
            w->GetPane(i)->UpdateMenuItems();
}

void CApplication::LockMenus(const void* owner)
{
    if (m_menuLockOwner)
        return;
    DisableMenus();
    m_menuLockOwner = owner;
}

void CApplication::UnlockMenus(const void* owner)
{
    if (!m_menuLockOwner || m_menuLockOwner != owner)
        return;
    m_menuLockOwner = nullptr;
    UpdateMenus();
}

namespace
{

// Each palette toggle and the palette it shows and hides.
const std::pair<int, CPaletteBase* (CApplicationBase::*)() const> PALETTE_OF_COMMAND[] = {
    {ID_WINDOW_TOOLS, &CApplicationBase::GetToolbar},
    {ID_WINDOW_BRUSHES, &CApplicationBase::GetBrushesPalette},
    {ID_WINDOW_TEXTURES, &CApplicationBase::GetTexturesPalette},
    {ID_WINDOW_SWATCHES, &CApplicationBase::GetSwatchesPalette},
    {ID_WINDOW_PICKER, &CApplicationBase::GetPickerPalette},
    {ID_WINDOW_TOOL_OPTIONS, &CApplicationBase::GetToolOptionsPanel},
    {ID_WINDOW_SHAPE, &CApplicationBase::GetBrushShapePalette},
    {ID_WINDOW_INFO, &CApplicationBase::GetInfoPalette},
    {ID_WINDOW_OBJECTS, &CApplicationBase::GetObjectsPalette},
    {ID_WINDOW_CHANNELS, &CApplicationBase::GetChannelsPalette},
    {ID_WINDOW_MASK, &CApplicationBase::GetMaskPalette},
    {ID_WINDOW_PATHS, &CApplicationBase::GetPathsPalette},
};

CPaletteBase* PaletteOfCommand(const CApplicationBase& app, int id)
{
    for (const auto& [command, palette] : PALETTE_OF_COMMAND)
        if (command == id)
            return (app.*palette)();
    return nullptr;
}

void RunArrangePanels(CApplication& app, int) { app.ArrangePanelsCommand(); }
void RunTools(CApplication& app, int) { app.ToggleToolsPalette(); }
void RunBrushes(CApplication& app, int) { app.ToggleBrushesPalette(); }
void RunTextures(CApplication& app, int) { app.ToggleTexturesPalette(); }
void RunSwatches(CApplication& app, int) { app.ToggleSwatchesPalette(); }
void RunPicker(CApplication& app, int) { app.TogglePickerPalette(); }
void RunToolOptions(CApplication& app, int) { app.ToggleToolOptionsPalette(); }
void RunShape(CApplication& app, int) { app.ToggleShapePalette(); }
void RunInfo(CApplication& app, int) { app.ToggleInfoPalette(); }
void RunObjects(CApplication& app, int) { app.ToggleObjectsPalette(); }
void RunChannels(CApplication& app, int) { app.ToggleChannelsPalette(); }
void RunMask(CApplication& app, int) { app.ToggleMaskPalette(); }
void RunPaths(CApplication& app, int) { app.TogglePathsPalette(); }

// A palette's toggle waits for the palette.
bool PaletteThere(const CWindowMenuState& s, int id)
{
    return s.m_app && PaletteOfCommand(*s.m_app, id);
}

// The group windows are there to arrange.
const CWindowCommandRow WINDOW_ROWS[] = {
    // The frame window hands these to the MDI client before any routing.
    {ID_WINDOW_CASCADE, nullptr, nullptr, false},
    {ID_WINDOW_TILE, nullptr, nullptr, false},
    {ID_WINDOW_ARRANGE_ICONS, nullptr, nullptr, false},
    {ID_WINDOW_ARRANGE_PANELS, RunArrangePanels, AlwaysEnabled<CWindowMenuState>, true},
    {ID_WINDOW_TOOLS, RunTools, PaletteThere, true},
    {ID_WINDOW_BRUSHES, RunBrushes, PaletteThere, true},
    {ID_WINDOW_TEXTURES, RunTextures, PaletteThere, true},
    {ID_WINDOW_SWATCHES, RunSwatches, PaletteThere, true},
    {ID_WINDOW_PICKER, RunPicker, PaletteThere, true},
    {ID_WINDOW_TOOL_OPTIONS, RunToolOptions, PaletteThere, true},
    {ID_WINDOW_SHAPE, RunShape, PaletteThere, true},
    {ID_WINDOW_INFO, RunInfo, PaletteThere, true},
    {ID_WINDOW_OBJECTS, RunObjects, PaletteThere, true},
    {ID_WINDOW_CHANNELS, RunChannels, PaletteThere, true},
    {ID_WINDOW_MASK, RunMask, PaletteThere, true},
    {ID_WINDOW_PATHS, RunPaths, PaletteThere, true},
};

} // namespace

const CWindowCommandRow* GetWindowMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(WINDOW_ROWS);
    return WINDOW_ROWS;
}

int CApplication::OnPaletteCommand(int commandId)
{
    return RunCommandRow(WINDOW_ROWS, std::size(WINDOW_ROWS), *this, commandId);
}

void CApplication::ArrangePanelsCommand()
{
    ArrangePanels();
}

void CApplication::ToggleToolsPalette() { TogglePalette(m_toolbar); }
void CApplication::ToggleTexturesPalette() { TogglePalette(m_texturesPalette); }
void CApplication::ToggleSwatchesPalette() { TogglePalette(m_swatchesPalette); }
void CApplication::ToggleToolOptionsPalette() { TogglePalette(m_toolOptionsPalette); }
void CApplication::ToggleInfoPalette() { TogglePalette(m_infoPalette); }
void CApplication::TogglePreviewBox() { TogglePalette(m_previewBox); }
void CApplication::ToggleObjectsPalette() { TogglePalette(m_objectsPalette); }
void CApplication::ToggleChannelsPalette() { TogglePalette(m_channelsPalette); }
void CApplication::ToggleMaskPalette() { TogglePalette(m_maskPalette); }
void CApplication::TogglePathsPalette() { TogglePalette(m_pathsPalette); }
void CApplication::ToggleMaskPaletteAlt() { TogglePalette(m_maskPalette); }
void CApplication::ToggleBrushesPalette() { TogglePalette(m_brushesPalette); }
void CApplication::ToggleShapePalette() { TogglePalette(m_brushShapePalette); }
void CApplication::TogglePickerPalette() { TogglePalette(m_pickerPalette); }

void CApplication::DisablePaletteMenu()
{
    GreyCommandRows(WINDOW_ROWS, std::size(WINDOW_ROWS));
}

void CApplication::UpdatePaletteMenu()
{
    CWindowMenuState state;
    state.m_app = this;
    EnableCommandRows(WINDOW_ROWS, std::size(WINDOW_ROWS), state);
    for (const auto& [id, getter] : PALETTE_OF_COMMAND)
    {
        CPaletteBase* palette = (this->*getter)();
        // The Paths toggle has no item: its check waits for its palette.
        if (palette || id != ID_WINDOW_PATHS)
            SetMenuCheck(id, IsPaletteShown(palette));
    }
}

namespace
{

void ShowHelp(UINT command, ULONG_PTR data)
{
    char help[256] = "";
    CApplication::GetHelpFilePath(help, sizeof(help));
    WinHelpA(Shell().m_frame, help, command, data);
}

void RunContents(CApplication&, int) { ShowHelp(HELP_CONTENTS, 0); }
void RunKeywordSearch(CApplication&, int) { ShowHelp(HELP_KEY, reinterpret_cast<ULONG_PTR>("")); }
void RunKeyboard(CApplication&, int) { ShowHelp(HELP_CONTEXT, 1023); }
void RunUsingHelp(CApplication&, int) { ShowHelp(HELP_HELPONHELP, 0); }
void RunAbout(CApplication&, int)
{
    ShowFrontScreen();
}

const CHelpCommandRow HELP_ROWS[] = {
    {ID_HELP_CONTENTS, RunContents, nullptr, false},
    {ID_HELP_KEYWORD_SEARCH, RunKeywordSearch, nullptr, false},
    {ID_HELP_KEYBOARD, RunKeyboard, nullptr, false},
    {ID_HELP_USING_HELP, RunUsingHelp, nullptr, false},
    {ID_HELP_ABOUT, RunAbout, nullptr, false, true},
};

} // namespace

const CHelpCommandRow* GetHelpMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(HELP_ROWS);
    return HELP_ROWS;
}

int CApplication::HandleHelpCommand(int commandId)
{
    const CHelpCommandRow* row = FindCommandRow(HELP_ROWS, std::size(HELP_ROWS), commandId);
    if (!row || !row->m_run)
        return 0;
    row->m_run(*this, commandId);
    return row->m_routingGoesOn ? 0 : 1;
}

void CApplication::GetHelpFilePath(char* path, std::size_t size)
{
    char program[256] = "";
    GetModuleFileNameA(nullptr, program, 255);
    char* cut = std::max(std::strrchr(program, '\\'), std::strrchr(program, '/'));
    if (!cut)
        cut = std::strrchr(program, ':');
    if (cut)
        cut[1] = '\0';
    else
        program[0] = '\0';
    std::snprintf(path, size, "%s%s", program, "kiln.hlp");
}

// ---- state and check marks ----

void CApplication::SetCurrentTool(ToolId tool)
{
    m_currentTool = tool;
    int handles = 0;
    int frame = 0;
    int resize = 0;
    int anchor = 0;
    bool change = false;
    switch (tool)
    {
    case TOOL_STAMP:
        anchor = 1;
        change = m_outlineAnchor == 0;
        break;
    case TOOL_ROTATE:
        handles = frame = 1;
        change = !(m_outlineFrame && m_outlineHandles && !m_outlineResizeHandles);
        break;
    case TOOL_RESIZE:
    case TOOL_SKEW:
        handles = frame = resize = 1;
        change = !(m_outlineFrame && m_outlineHandles && m_outlineResizeHandles);
        break;
    default:
        change = m_outlineHandles || m_outlineFrame || m_outlineResizeHandles || m_outlineAnchor;
        break;
    }
    if (!change)
        return;
    EraseObjectOutlines();
    m_outlineHandles = handles;
    m_outlineFrame = frame;
    m_outlineResizeHandles = resize;
    m_outlineAnchor = anchor;
    DrawObjectOutlines();
}

void CApplication::SetUndoLevels(int levels)
{
    if (levels == m_undoLevels || levels <= 0)
        return;
    m_undoLevels = levels;
    // Every object keeps one state more than the levels: the present one.
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
    {
        auto* window = dynamic_cast<CDocumentWindow*>(w);
        CImageDocument* document = window ? window->GetDocument() : nullptr;
        if (document && !document->SetUndoDepth(levels + 1))
        {
            ReportSystemError();
            break;
        }
    }
    RefreshMenus();
}

void CApplication::PurgeIdleMemory()
{
    PurgeIdleTile();
}

void CApplication::ClearColorModeChecks()
{
    for (int id : {ID_MODIFY_RGB, ID_MODIFY_CMYK, ID_MODIFY_GRAY, ID_MODIFY_INDEXED})
        SetMenuCheck(id, 0);
}

void CApplication::CheckColorModeItem(ColorMode mode)
{
    ClearColorModeChecks();
    switch (mode)
    {
    case 0:
        SetMenuCheck(ID_MODIFY_RGB, 1);
        break;
    case 1:
        SetMenuCheck(ID_MODIFY_CMYK, 1);
        break;
    case 2:
        SetMenuCheck(ID_MODIFY_GRAY, 1);
        break;
    case 9:
        SetMenuCheck(ID_MODIFY_INDEXED, 1);
        break;
    default: break;
    }
}

void CApplication::ClearWorkModeChecks()
{
    SetMenuCheck(ID_MODIFY_KILN_MODE, 0);
    SetMenuCheck(ID_MODIFY_DIRECT_MODE, 0);
}

void CApplication::CheckWorkModeItem(int kilnMode)
{
    ClearWorkModeChecks();
    SetMenuCheck(kilnMode ? ID_MODIFY_KILN_MODE : ID_MODIFY_DIRECT_MODE, 1);
}

void CApplication::SetShowSelection(int flag)
{
    CApplicationBase::SetShowSelection(flag);
    SetMenuCheck(ID_VIEW_SELECTION, flag ? 1 : 0);
}

void CApplication::ShowPalettes(int show)
{
    CPaletteBase* const all[] = {m_infoPalette,     m_brushesPalette,  m_brushShapePalette,
                                 m_toolOptionsPalette, m_channelsPalette, m_swatchesPalette,
                                 m_toolbar,         m_ribbon,          m_statusBar,
                                 m_texturesPalette, m_objectsPalette,  m_pathsPalette,
                                 m_previewBox,      m_maskPalette,     m_pickerPalette};
    const std::uint32_t bits[] = {PALETTE_INFO,     PALETTE_BRUSHES, PALETTE_SHAPE,
                                  PALETTE_TOOL_OPTIONS, PALETTE_CHANNELS, PALETTE_SWATCHES,
                                  PALETTE_TOOLS,    PALETTE_RIBBON,  PALETTE_STATUS_BAR,
                                  PALETTE_TEXTURES, PALETTE_OBJECTS, PALETTE_PATHS,
                                  PALETTE_PREVIEW,  PALETTE_MASK,    PALETTE_PICKER};
    if (!show)
        m_suspendedPalettes = 0;
    for (std::size_t i = 0; i < std::size(all); ++i)
    {
        CWindow* host = all[i] ? all[i]->GetHostWindow() : nullptr;
        if (!host)
            continue;
        if (show && (m_suspendedPalettes & bits[i]))
            host->Show();
        else if (!show && host->IsVisible())
        {
            m_suspendedPalettes |= bits[i];
            host->Hide();
        }
    }
    CApplicationBase::ShowPalettes(show);
}

void CApplication::ArrangePanels()
{
    CWindow* ribbonHost = m_ribbon ? m_ribbon->GetHostWindow() : nullptr;
    CWindow* statusHost = m_statusBar ? m_statusBar->GetHostWindow() : nullptr;
    CWindow* toolsHost = m_toolbar ? m_toolbar->GetHostWindow() : nullptr;
    int ribbonHeight = 0;
    if (ribbonHost && ribbonHost->IsVisible())
        if (auto* group = dynamic_cast<CPaletteGroupWindow*>(ribbonHost))
            ribbonHeight = group->GetSize().y + 1;
    CIntRect area = GetMdiClientRect();
    area.top += ribbonHeight;
    area.right -= 2;
    int y = area.top;
    int right = area.right;
    int smallestX = right;
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
    {
        if (!w->IsVisible())
            continue;
        if (w == toolsHost)
        {
            w->SetPosition(CIntPoint(area.left, area.top));
            continue;
        }
        if (w == ribbonHost || w == statusHost)
            continue;
        auto* group = dynamic_cast<CPaletteGroupWindow*>(w);
        const CIntPoint size = group ? group->GetSize() : CIntPoint(0, 0);
        if (y + size.y >= area.bottom)
        {
            y = area.top;
            right = smallestX - 1;
        }
        const int x = right - size.x - 2;
        smallestX = std::min(smallestX, x);
        w->SetPosition(CIntPoint(x, y));
        y += size.y + 3;
    }
}

void CApplication::SelectToolByPalette(ToolId tool)
{
    if (CToolsPalette* tools = GetPalettes().tools)
        tools->SelectTool(tool);
    else
        SetCurrentTool(tool);
}

void CApplication::ShowToolPalettes(ToolId tool)
{
    auto show = [](CPaletteBase* palette) {
        if (palette)
            palette->ShowAsFrontTab();
    };
    switch (tool)
    {
    case TOOL_STAMP:
    case TOOL_ERASER:
    case TOOL_BRUSH:
        show(m_brushShapePalette);
        show(m_toolOptionsPalette);
        show(m_brushesPalette);
        return;
    case TOOL_PEN:
        show(m_pathsPalette);
        return;
    case TOOL_ZOOM:
        if (CImageDocument* document = GetActiveDocument())
            if (CDocumentWindow* window = document->GetView())
                document->SetZoom(window->GetInitialZoom());
        show(m_toolOptionsPalette);
        return;
    case TOOL_PEN_ADD_NODE:
    case TOOL_PEN_SELECT:
        return;
    default:
        // Up to the Wand, the last tool; the numbers above name no tool.
        if (tool >= 0 && tool <= 21)
            show(m_toolOptionsPalette);
        return;
    }
}

namespace
{

struct PaletteVisit
{
    CPaletteBase* palette;
    std::uint32_t bit;
    int commandId;  // 0: no menu item
};

CIntRect HostRect(CPaletteBase* palette)
{
    CWindow* host = palette ? palette->GetHostWindow() : nullptr;
    if (!host)
        return CIntRect();
    CIntPoint origin = host->GetPosition();
    CIntPoint size = palette->GetSize();
    return CIntRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

bool HostVisible(CPaletteBase* palette)
{
    CWindow* host = palette ? palette->GetHostWindow() : nullptr;
    return host && host->IsVisible();
}

} // namespace

void CApplication::ToggleAllPalettes()
{
    // The palettes in the order the visibility operations visit them.
    const PaletteVisit visits[] = {
        {m_infoPalette, PALETTE_INFO, ID_WINDOW_INFO},
        {m_brushesPalette, PALETTE_BRUSHES, ID_WINDOW_BRUSHES},
        {m_brushShapePalette, PALETTE_SHAPE, ID_WINDOW_SHAPE},
        {m_toolOptionsPalette, PALETTE_TOOL_OPTIONS, ID_WINDOW_TOOL_OPTIONS},
        {m_channelsPalette, PALETTE_CHANNELS, ID_WINDOW_CHANNELS},
        {m_swatchesPalette, PALETTE_SWATCHES, ID_WINDOW_SWATCHES},
        {m_toolbar, PALETTE_TOOLS, ID_WINDOW_TOOLS},
        {m_ribbon, PALETTE_RIBBON, ID_VIEW_TOOLBAR},
        {m_statusBar, PALETTE_STATUS_BAR, ID_VIEW_TOOLBAR},
        {m_texturesPalette, PALETTE_TEXTURES, ID_WINDOW_TEXTURES},
        {m_objectsPalette, PALETTE_OBJECTS, ID_WINDOW_OBJECTS},
        {m_pathsPalette, PALETTE_PATHS, ID_WINDOW_PATHS},
        {m_previewBox, PALETTE_PREVIEW, 0},
        {m_maskPalette, PALETTE_MASK, ID_WINDOW_MASK},
        {m_pickerPalette, PALETTE_PICKER, ID_WINDOW_PICKER},
    };
    const int ribbonBottom = HostRect(m_ribbon).bottom;
    const CIntRect status = HostRect(m_statusBar);
    const int statusHeight = status.bottom - status.top;
    RECT client = {0, 0, 0, 0};
    if (Shell().m_mdiClient)
        GetClientRect(Shell().m_mdiClient, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (m_palettesHidden)
    {
        for (const PaletteVisit& visit : visits)
        {
            CPaletteBase* palette = visit.palette;
            CWindow* host = palette ? palette->GetHostWindow() : nullptr;
            if (!host || !(m_hiddenPalettes & visit.bit))
                continue;
            host->Show();
            if (visit.commandId)
                SetMenuCheck(visit.commandId, 1);
        }
        m_palettesHidden = 0;
    }
    else
    {
        m_hiddenPalettes = 0;
        for (const PaletteVisit& visit : visits)
        {
            CPaletteBase* palette = visit.palette;
            CWindow* host = palette ? palette->GetHostWindow() : nullptr;
            if (!host || !host->IsVisible())
                continue;
            m_hiddenPalettes |= visit.bit;
            if (visit.commandId)
                SetMenuCheck(visit.commandId, 0);
            host->Hide();
        }
        m_palettesHidden = 1;
    }
    if (!Shell().m_mdiClient)
        return;
    const int top = HostVisible(m_ribbon) ? ribbonBottom : 0;
    const int newHeight = HostVisible(m_statusBar) ? height - ribbonBottom - statusHeight
                                                   : height + ribbonBottom + statusHeight;
    MoveWindow(Shell().m_mdiClient, 0, top, width, newHeight, TRUE);
}

void CApplication::EraseObjectOutlines() {}
void CApplication::DrawObjectOutlines() {}
void CApplication::EraseSelectionPaths() {}
void CApplication::DrawSelectionPaths() {}
