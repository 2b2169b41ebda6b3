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
#include "kiln/app/select_menu.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/file_menu.h"
#include "kiln/app/front_screen.h"
#include "kiln/app/print_commands.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/view_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/ui/ui_services.h"
#include "kiln/app/startup.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/tile.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

CApplication* g_app = nullptr;

namespace
{

constexpr UINT IDS_READING_PROFILES = 3397;
constexpr UINT IDS_INITIALIZING_MACRO_MANAGER = 3401;
constexpr UINT IDS_INITIALIZING_COMMAND_MANAGER = 3402;
constexpr int LAST_EFFECT_BLOCK = 12;
constexpr int CMD_RULERS = 10205;
constexpr int CMD_SELECTION = 10207;

// Preference keys of the settings file's Main section.
enum PreferenceKey
{
    KEY_PHOTO_CD_RESOLUTION = 2020,
    KEY_UNDO_LEVELS = 2022,
    KEY_BILINEAR = 2024,
    KEY_SHOW_RULERS = 2031,
    KEY_USE_PREVIEW_BOX = 2037,
    KEY_NUMBER_OF_PALETTES = 2050,
    KEY_STATUS_BAR_WINDOW = 2234,
    KEY_RIBBON_WINDOW = 2243,
    KEY_REAL_TIME_DRAGGING = 2271,
    KEY_EYEDROPPER_RADIUS = 2320,
    KEY_BUCKET_TOLERANCE = 2324,
    KEY_BUCKET_OPACITY = 2325,
    KEY_BUCKET_ANTI_ALIAS = 2326,
    KEY_WAND_TOLERANCE = 2327,
    KEY_WAND_OPACITY = 2328,
    KEY_WAND_ANTI_ALIAS = 2329,
    KEY_RULER_UNIT = 2340,
    KEY_LOCK_IMAGE = 2531,
    KEY_MIN_TABLET_PRESSURE = 2580,
};

// The Window-menu palette commands.
enum PaletteCommand
{
    CMD_ARRANGE_PANELS = 10401,
    CMD_OBJECTS = 10406,
    CMD_CHANNELS = 10407,
    CMD_MASK = 10408,
    CMD_PATHS = 10409,
    CMD_TOOLS = 11301,
    CMD_BRUSHES = 11303,
    CMD_TEXTURES = 11304,
    CMD_SWATCHES = 11306,
    CMD_PICKER = 11307,
    CMD_TOOL_OPTIONS = 11351,
    CMD_SHAPE = 11352,
    CMD_INFO = 11354,
};

constexpr int PALETTE_COMMANDS[] = {CMD_ARRANGE_PANELS, CMD_TOOLS,    CMD_BRUSHES,      CMD_TEXTURES,
                                    CMD_SWATCHES,       CMD_PICKER,   CMD_TOOL_OPTIONS, CMD_SHAPE,
                                    CMD_INFO,           CMD_OBJECTS,  CMD_CHANNELS,     CMD_MASK,
                                    CMD_PATHS};

// The File menu handler the application starts with: the commands that exist so far.
CFileMenuHandler g_fileMenu;
CBatchMenuHandler g_batchMenu;

void ShowStatus(UINT id)
{
    ShowSplashStatus(static_cast<int>(id));
}

void (*g_frontScreenHook)() = ShowFrontScreen;

bool IsPaletteShown(CPaletteBase* palette)
{
    return palette && palette->IsShown();
}

} // namespace

void SetFrontScreenHook(void (*show)())
{
    g_frontScreenHook = show;
}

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
    SetClipboardColorTable(nullptr);
    m_printSetup.Free();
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
    // The built-in filters fill the Effects menu; the filter and acquire plug-ins and TWAIN
    // come with the plug-in hosting.
    StartEffectsMenu(this);
    SetMenuCheck(CMD_SELECTION, 1);
    m_openFiles = ::GetOpenFileRegistry();
    if (!m_openFiles)
        result = 0;

    ShowStatus(IDS_READING_PROFILES);
    m_undoLevels = ReadSettingInt(KEY_UNDO_LEVELS, 1);
    m_usePreviewBox = ReadSettingBool(KEY_USE_PREVIEW_BOX, 0);
    m_eyedropperRadius = ReadSettingInt(KEY_EYEDROPPER_RADIUS, 0);
    m_bilinear = ReadSettingBool(KEY_BILINEAR, 1);
    m_showSelectionPath = 1;
    m_showRulers = ReadSettingBool(KEY_SHOW_RULERS, 0);
    m_rulerUnit = ReadSettingInt(KEY_RULER_UNIT, 0);
    m_lockImage = ReadSettingBool(KEY_LOCK_IMAGE, 1);
    m_photoCdResolution = ReadSettingInt(KEY_PHOTO_CD_RESOLUTION, 3);
    m_minTabletPressure = static_cast<int>(ReadSettingDouble(KEY_MIN_TABLET_PRESSURE, 16.0));
    m_wandOpacity = ReadSettingInt(KEY_WAND_OPACITY, 100);
    m_wandTolerance = ReadSettingInt(KEY_WAND_TOLERANCE, 50);
    m_wandAntiAlias = ReadSettingBool(KEY_WAND_ANTI_ALIAS, 1);
    m_bucketOpacity = ReadSettingInt(KEY_BUCKET_OPACITY, 100);
    m_bucketTolerance = ReadSettingInt(KEY_BUCKET_TOLERANCE, 50);
    m_bucketAntiAlias = ReadSettingBool(KEY_BUCKET_ANTI_ALIAS, 1);
    m_realTimeDragging = ReadSettingBool(KEY_REAL_TIME_DRAGGING, 0);
    if (m_showRulers)
        SetMenuCheck(CMD_RULERS, 1);

    m_clipboardObjects = new CObjectList;
    if (!m_clipboardObjects)
        result = 0;
    // The brushes, textures and gradients come with their subsystems.
    ShowStatus(IDS_INITIALIZING_COMMAND_MANAGER);
    m_operationRegistry = ::GetOperationRegistry();
    if (!m_operationRegistry)
        result = 0;
    ShowStatus(IDS_INITIALIZING_MACRO_MANAGER);
    m_compoundOperations = ::GetCompoundTable();
    if (!m_compoundOperations)
        result = 0;

    // The fifteen palettes come with the palettes subsystem; their group windows are made here.
    if (result)
    {
        const int count = ReadSettingInt(KEY_NUMBER_OF_PALETTES, 10);
        const int ribbon = ReadSettingInt(KEY_RIBBON_WINDOW, 0);
        const int statusBar = ReadSettingInt(KEY_STATUS_BAR_WINDOW, 8);
        for (int i = 0; i < count && result; ++i)
        {
            const bool tabs = i != ribbon && i != statusBar;
            auto* group = new (std::nothrow) CPaletteGroupWindow(CIntRect(0, 0, 100, 100), tabs);
            if (!group || !group->GetHandle())
            {
                delete group;
                result = 0;
            }
        }
        if (result)
        {
            OnTileMemoryChanged();
            UpdateSwapDisplay();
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
    WriteSettingInt(KEY_UNDO_LEVELS, m_undoLevels);
    WriteSettingBool(KEY_USE_PREVIEW_BOX, m_usePreviewBox);
    WriteSettingBool(KEY_BILINEAR, m_bilinear);
    WriteSettingBool(KEY_SHOW_RULERS, m_showRulers);
    WriteSettingBool(KEY_LOCK_IMAGE, m_lockImage);
    WriteSettingInt(KEY_WAND_OPACITY, m_wandOpacity);
    WriteSettingInt(KEY_WAND_TOLERANCE, m_wandTolerance);
    WriteSettingBool(KEY_WAND_ANTI_ALIAS, m_wandAntiAlias);
    WriteSettingInt(KEY_BUCKET_OPACITY, m_bucketOpacity);
    WriteSettingInt(KEY_BUCKET_TOLERANCE, m_bucketTolerance);
    WriteSettingBool(KEY_BUCKET_ANTI_ALIAS, m_bucketAntiAlias);
    WriteSettingBool(KEY_REAL_TIME_DRAGGING, m_realTimeDragging);
    int groups = 0;
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        ++groups;
    WriteSettingInt(KEY_NUMBER_OF_PALETTES, groups);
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
    // The free swap shows in the Info palette once it exists.
}

void CApplication::ShowSwapCapacity() {}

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
}

void CApplication::UpdateMenus()
{
    if (IsMenuLocked())
        return;
    for (MenuHandlerSlot slot : MENU_STEP_ORDER)
        if (CMenuHandler* handler = GetMenuHandler(slot))
            handler->UpdateMenu(this);
    UpdatePaletteMenu();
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

int CApplication::OnPaletteCommand(int commandId)
{
    switch (commandId)
    {
    case CMD_ARRANGE_PANELS: ArrangePanelsCommand(); return 1;
    case CMD_TOOLS: ToggleToolsPalette(); return 1;
    case CMD_BRUSHES: ToggleBrushesPalette(); return 1;
    case CMD_TEXTURES: ToggleTexturesPalette(); return 1;
    case CMD_SWATCHES: ToggleSwatchesPalette(); return 1;
    case CMD_PICKER: TogglePickerPalette(); return 1;
    case CMD_TOOL_OPTIONS: ToggleToolOptionsPalette(); return 1;
    case CMD_SHAPE: ToggleShapePalette(); return 1;
    case CMD_INFO: ToggleInfoPalette(); return 1;
    case CMD_OBJECTS: ToggleObjectsPalette(); return 1;
    case CMD_CHANNELS: ToggleChannelsPalette(); return 1;
    case CMD_MASK: ToggleMaskPalette(); return 1;
    case CMD_PATHS: TogglePathsPalette(); return 1;
    default: return 0;
    }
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
    for (int id : PALETTE_COMMANDS)
        SetMenuEnabled(id, 0);
}

void CApplication::UpdatePaletteMenu()
{
    // The group windows are there to arrange; a palette's toggle waits for the palette.
    SetMenuEnabled(CMD_ARRANGE_PANELS, 1);
    const std::pair<int, CPaletteBase*> checks[] = {
        {CMD_TOOLS, m_toolbar},           {CMD_BRUSHES, m_brushesPalette},
        {CMD_TEXTURES, m_texturesPalette}, {CMD_SWATCHES, m_swatchesPalette},
        {CMD_PICKER, m_pickerPalette},     {CMD_TOOL_OPTIONS, m_toolOptionsPalette},
        {CMD_SHAPE, m_brushShapePalette},  {CMD_INFO, m_infoPalette},
        {CMD_OBJECTS, m_objectsPalette},   {CMD_CHANNELS, m_channelsPalette},
        {CMD_MASK, m_maskPalette},
    };
    for (const auto& [id, palette] : checks)
    {
        SetMenuEnabled(id, palette ? 1 : 0);
        SetMenuCheck(id, IsPaletteShown(palette));
    }
    SetMenuEnabled(CMD_PATHS, m_pathsPalette ? 1 : 0);
    if (m_pathsPalette)
        SetMenuCheck(CMD_PATHS, IsPaletteShown(m_pathsPalette));
}

int CApplication::HandleHelpCommand(int commandId)
{
    char help[256] = "";
    GetHelpFilePath(help, sizeof(help));
    switch (commandId)
    {
    case 10451: WinHelpA(Shell().m_frame, help, HELP_CONTENTS, 0); return 1;
    case 10452: WinHelpA(Shell().m_frame, help, HELP_KEY, reinterpret_cast<ULONG_PTR>("")); return 1;
    case 10453: WinHelpA(Shell().m_frame, help, HELP_CONTEXT, 1023); return 1;
    case 10454: WinHelpA(Shell().m_frame, help, HELP_HELPONHELP, 0); return 1;
    case 10455:
        if (g_frontScreenHook)
            g_frontScreenHook();
        return 0;
    default: return 0;
    }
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
    // Each document takes the new depth once documents have windows.
    RefreshMenus();
}

void CApplication::PurgeIdleMemory()
{
    PurgeIdleTile();
}

void CApplication::ClearColorModeChecks()
{
    for (int id : {10901, 10904, 10902, 10903})
        SetMenuCheck(id, 0);
}

void CApplication::CheckColorModeItem(ColorMode mode)
{
    ClearColorModeChecks();
    switch (mode)
    {
    case 0: SetMenuCheck(10901, 1); break;
    case 1: SetMenuCheck(10904, 1); break;
    case 2: SetMenuCheck(10902, 1); break;
    case 9: SetMenuCheck(10903, 1); break;
    default: break;
    }
}

void CApplication::ClearWorkModeChecks()
{
    SetMenuCheck(10852, 0);
    SetMenuCheck(10851, 0);
}

void CApplication::CheckWorkModeItem(int kilnMode)
{
    ClearWorkModeChecks();
    SetMenuCheck(kilnMode ? 10852 : 10851, 1);
}

void CApplication::SetShowSelection(int flag)
{
    CApplicationBase::SetShowSelection(flag);
    SetMenuCheck(CMD_SELECTION, flag ? 1 : 0);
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

void CApplication::ShowToolPalettes(ToolId /*tool*/)
{
    // The palettes a tool brings to the front come with the palettes subsystem.
}

void CApplication::ToggleAllPalettes()
{
    // Hiding and restoring every palette comes with the palettes subsystem.
}

void CApplication::EraseObjectOutlines() {}
void CApplication::DrawObjectOutlines() {}
void CApplication::EraseSelectionPaths() {}
void CApplication::DrawSelectionPaths() {}
