// kiln's one application object: builds its registries and palette group windows at start,
// writes the preferences back at the end, routes menu commands over the menu handlers in their
// fixed order and runs the background steps of the 16 ms timer.
#pragma once

#include <cstdint>

#include "kiln/app/application_base.h"
#include "kiln/app/command_rows.h"
#include "kiln/app/print_commands.h"

class CApplication;
class CPlugInEntry;
struct CFilterParameterBlock;

struct CFullScreenState
{
    int m_on = 0;
    WINDOWPLACEMENT m_savedPlacement{};
    RECT m_savedRect{};
};

// One menu's command handler and its menu-state steps. The subsystems that bring the File,
// Edit, View, Select, Modify, filter, Window and batch-conversion commands install theirs
// with CApplication::SetMenuHandler; an empty slot takes no command and changes no item.
class CMenuHandler
{
public:
    virtual ~CMenuHandler() = default;
    // Nonzero when the handler took the command.
    virtual int HandleCommand(CApplication* /*app*/, int /*commandId*/) { return 0; }
    // Greys the menu's items.
    virtual void DisableMenu(CApplication* /*app*/) {}
    // Enables and checks the menu's items from the program's state.
    virtual void UpdateMenu(CApplication* /*app*/) {}
};

// Handler slots. Commands are offered in the order File, Edit, View, Select, Modify, Filters,
// Batch, then the palette and Help commands of the application itself; the menu steps run in
// the order File, Edit, View, Select, Modify, Window, Batch, then the palette commands.
enum class MenuHandlerSlot
{
    File,
    Edit,
    View,
    Select,
    Modify,
    Filters,
    Window,
    Batch,
    Count
};

// Palette bits of the two hidden-palette sets.
enum PaletteBit : std::uint32_t
{
    PALETTE_INFO = 1,
    PALETTE_BRUSHES = 2,
    PALETTE_SHAPE = 4,
    PALETTE_TOOL_OPTIONS = 8,
    PALETTE_CHANNELS = 16,
    PALETTE_SWATCHES = 32,
    PALETTE_OBJECTS = 64,
    PALETTE_TOOLS = 128,
    PALETTE_TEXTURES = 256,
    PALETTE_MASK = 512,
    PALETTE_PICKER = 1024,
    PALETTE_RIBBON = 2048,
    PALETTE_STATUS_BAR = 4096,
    PALETTE_PATHS = 8192,
    PALETTE_PREVIEW = 16384,
};

class CApplication : public CApplicationBase
{
public:
    CApplication();
    // Saves the frame placement and deletes what the application owns.
    ~CApplication() override;

    int Start(const char* commandLine) override;
    void Shutdown() override;
    int QueryQuit() override;
    void UpdateSwapDisplay() override;
    void ShowSwapCapacity() override;
    long GetDocumentsMemorySize() override;
    // Refuses a command whose menu state greys it (a beep), whichever way it arrived.
    int RouteCommand(int commandId) override;
    void DisableMenus() override;
    void UpdateMenus() override;
    void LockMenus(const void* owner) override;
    void UnlockMenus(const void* owner) override;
    void ToggleObjectsPalette() override;
    void ToggleChannelsPalette() override;
    void ToggleMaskPalette() override;
    void TogglePathsPalette() override;
    void SetCurrentTool(ToolId tool) override;
    void SetUndoLevels(int levels) override;
    void PurgeIdleMemory() override;
    // The Edit menu's operations on the active document.
    void UndoDocument() override;
    void RedoDocument() override;
    void CutObjects() override;
    void CopyObjects() override;
    void PasteObjects() override;
    void ShowFill() override;
    void StrokePath() override;
    void ClearActiveDocument();
    // The 16 ms timer's background work over the document windows (with their drawing).
    void StepRefreshQueues() override;
    void StepRenderJobs() override;
    int AreRefreshQueuesIdle() override;
    int AreRenderJobsIdle() override;
    void ClearColorModeChecks() override;
    void CheckColorModeItem(ColorMode mode) override;
    void ClearWorkModeChecks() override;
    void CheckWorkModeItem(int kilnMode) override;
    void ShowPalettes(int show) override;
    void ArrangePanels() override;
    // The current brush back to the descriptor's defaults; another current brush reaches the
    // documents' nibs (brush_services.cpp).
    void ResetCurrentBrush() override;
    void OnCurrentBrushChanged() override;
    void SetShowSelection(int flag) override;
    void ShowToolPalettes(ToolId tool) override;
    // Selects the tool as a press on its Tools palette button would (the tool alone while
    // there is no Tools palette).
    void SelectToolByPalette(ToolId tool);
    void ToggleAllPalettes() override;
    void ToggleMaskPaletteAlt() override;
    void ToggleBrushesPalette() override;
    void ToggleShapePalette() override;
    void TogglePickerPalette() override;
    virtual void EraseObjectOutlines();
    virtual void DrawObjectOutlines();
    virtual void EraseSelectionPaths();
    virtual void DrawSelectionPaths();

    // ---- the File menu (file_menu.cpp) ----
    // A new composition of the file, or null after a message (*reported 1) or a stop; the
    // caller owns it. Refused by the swap check: deleted, null.
    CComposition* LoadComposition(const char* path, FileFormatId format, int* reported) override;
    // 1 when nothing was reported; also kept as the open result.
    int OpenDocument(const char* path, FileFormatId format) override;
    void OpenImageDocument(const char* path, FileFormatId format, CIntPoint clientSize) override;
    // An LRG file opens in place; any other file is first written as an LRG file the user names.
    virtual void OpenAsLrg(const char* path, FileFormatId format);
    virtual void OpenAsLrgCommand();
    void NewImage() override;
    void OpenImage() override;
    void ImportImage() override;
    void SaveDocument() override;
    void PrintDocument() override;
    void RunAcquirePlugIn(int index) override;
    void ShowRenderLevelOptions(int index) override;
    // 1 for every File command id (whatever the command did), 0 for any other.
    int HandleFileCommand(int commandId);
    void CloseActiveDocument();
    void SaveActiveDocumentAs();
    void RevertActiveDocument();
    void ExportActiveDocument(FileFormatId format);
    void SetPlugInDirectory();
    void DisableFileMenu();
    void UpdateFileMenu();

    // ---- the Select menu (select_menu.cpp) ----
    void FloatSelection() override;
    void DropObjects() override;
    void DropSelection() override;
    void SelectAll() override;
    void SelectNone() override;
    void SelectInverse() override;

    // ---- the Effects menu (effects_menu.cpp) ----
    void RunEffectsCommand(int category, int index) override;
    void RepeatLastEffect() override;
    // The plug-in filter entries of the two (plugin_filter_commands.cpp): 0 when the entry, or
    // the last effect, is not a plug-in filter.
    int RunPlugInEffect(int category, int index);
    int RepeatPlugInEffect();
    // The Effects entry that ran last, or null.
    const CPlugInEntry* GetLastEffect() const { return m_lastEffect; }

    // ---- the Modify menu (modify_menu.cpp) ----
    // 1 for every Modify command id (whatever the command did), 0 for any other.
    int OnModifyCommand(int commandId);
    void DisableModifyMenu();
    void UpdateModifyMenu();
    void ShowLevels() override;
    void ShowCurves() override;
    void ShowBrightnessContrast() override;
    void SetDirectMode();
    void SetKilnMode();
    // 0 RGB, 1 CMYK, 2 grey, 9 indexed (after the palette options).
    void SetDocumentColorMode(int colorMode);
    void InvertSelection();
    void ShowHueSaturation();
    void ShowColorIndexTable();
    void ShowColorBalance();
    void EqualizeSelection();
    void ShowSelectiveColor();
    void ShowGcrUcr();
    void ChannelOperation(int title, int operation);
    void ShowResizeObject();
    void ShowResizeDocument();
    void FlipHorizontal();
    void FlipVertical();
    void ShowRotateArbitrary();

    // The handler of a slot; the application does not own it. Null empties the slot.
    void SetMenuHandler(MenuHandlerSlot slot, CMenuHandler* handler);
    CMenuHandler* GetMenuHandler(MenuHandlerSlot slot) const;

    // The Window menu's palette commands.
    int OnPaletteCommand(int commandId);
    void ArrangePanelsCommand();
    void ToggleToolsPalette();
    void ToggleTexturesPalette();
    void ToggleSwatchesPalette();
    void ToggleToolOptionsPalette();
    void ToggleInfoPalette();
    void TogglePreviewBox();
    void DisablePaletteMenu();
    void UpdatePaletteMenu();

    // Help commands ID_HELP_CONTENTS .. ID_HELP_ABOUT; only About answers 0, so routing goes on to its end.
    int HandleHelpCommand(int commandId);
    // The help file beside the program: its folder followed by "kiln.hlp".
    static void GetHelpFilePath(char* path, std::size_t size);

    std::uint32_t GetHiddenPalettes() const { return m_hiddenPalettes; }
    int ArePalettesHidden() const { return m_palettesHidden; }
    // The print options and printer set-up File > Print and Print Setup keep for the run.
    CPrintSetup& GetPrintSetup() { return m_printSetup; }
    // View > Full Screen: whether the frame fills the screen, and the placement it goes back to.
    CFullScreenState& GetFullScreenState() { return m_fullScreen; }
    // A TWAIN source is enabled: the loop offers it every message first.
    int IsTwainEnabled() const { return m_twainEnabled; }
    void SetTwainEnabled(int flag) { m_twainEnabled = flag ? 1 : 0; }
    // The current modeless dialog and its dialog procedure (null: none).
    HWND GetModelessDialog() const { return m_modelessDialog; }
    DLGPROC GetModelessDialogProc() const { return m_modelessDialogProc; }
    void SetModelessDialog(HWND dialog, DLGPROC proc)
    {
        m_modelessDialog = dialog;
        m_modelessDialogProc = proc;
    }

private:
    // The palette members follow the set the start made.
    void TakePalettesFromSet();

    std::uint32_t m_hiddenPalettes = 0;
    std::uint32_t m_suspendedPalettes = 0;
    int m_palettesHidden = 0;
    CFilterParameterBlock* m_lastEffectData = nullptr;
    const CPlugInEntry* m_lastEffect = nullptr;
    int m_lastEffectCategory = 0;
    int m_lastEffectIndex = 0;
    CMenuHandler* m_handlers[static_cast<int>(MenuHandlerSlot::Count)] = {};
    CPrintSetup m_printSetup;
    CFullScreenState m_fullScreen;
    int m_twainEnabled = 0;
    HWND m_modelessDialog = nullptr;
    DLGPROC m_modelessDialogProc = nullptr;
};

extern CApplication* g_app;

// What the Window menu's enabling depends on: which palettes the application has.
struct CWindowMenuState
{
    const CApplicationBase* m_app = nullptr;
};
// The Window menu's rows and the palette toggles: what OnPaletteCommand dispatches through
// and DisablePaletteMenu and UpdatePaletteMenu grey and enable from.
using CWindowCommandRow = CCommandRow<CWindowMenuState>;
const CWindowCommandRow* GetWindowMenuRows(std::size_t* count);

// The Help menu is never greyed: its rows have no enabling.
struct CHelpMenuState
{
};
using CHelpCommandRow = CCommandRow<CHelpMenuState>;
const CHelpCommandRow* GetHelpMenuRows(std::size_t* count);
// The application's modeless dialog; null without an application.
inline HWND GetAppModelessDialog()
{
    return g_app ? g_app->GetModelessDialog() : nullptr;
}

// Makes the one application object and stores it in g_app (null when it cannot be had).
CApplication* CreateApplication();
// Deletes it and clears g_app.
void DeleteApplication();

