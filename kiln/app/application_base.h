// The base of kiln's one application object: the run-time preferences, the pointers to every
// palette, manager and registry the start creates, the cross-component hooks and flags, and the
// virtual operations the application class overrides. The rest of the program reaches shared
// state through its accessors.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/ui_shell.h"

class CBrushDescriptor;
class CBrushSetManager;
class CColor;
class CColorTable;
class CComposition;
class CCompoundOperationTable;
class CFilterCategoryList;
class CGradientSet;
class CImageDocument;
class CObjectList;
class COpenFileRegistry;
class COperationRegistry;
class CPaletteBase;
class CPlugInList;
class CRenderOptionList;
class CTextureSet;

using ToolId = int;
using ColorMode = int;
using FileFormatId = int;

// The Eyedropper tool's cursor choice while a dialog's point picker is active, and the colour
// sample hook such a dialog registers: every sample of the Eyedropper with the colour mode,
// the object colour, the older colour and picked 1 for a click or drag, 0 for hovering.
using EyedropperCursorHook = void (*)(CursorId* cursor);
using ColorSampleHook = void (*)(int colorMode, const CColor& object, const CColor& older,
                                 int picked);
using EyedropperPickHook = ColorSampleHook;

// ToolIds with a meaning here.
constexpr ToolId TOOL_SELECT = 0;
constexpr ToolId TOOL_RESIZE = 1;
constexpr ToolId TOOL_PEN = 4;
constexpr ToolId TOOL_STAMP = 6;
constexpr ToolId TOOL_ERASER = 7;
constexpr ToolId TOOL_ROTATE = 8;
constexpr ToolId TOOL_SKEW = 9;
constexpr ToolId TOOL_ZOOM = 13;
constexpr ToolId TOOL_BRUSH = 14;
constexpr ToolId TOOL_PEN_ADD_NODE = 17;
constexpr ToolId TOOL_PEN_SELECT = 18;

bool IsPenTool(ToolId tool);

// The frame's saved placement (settings store, section "Main").
CIntPoint ReadMainWindowPosition();
// Default: the screen width and three quarters of its height.
CIntPoint ReadMainWindowSize();
int ReadMainWindowMaximized();
void WriteMainWindowPosition(CIntPoint position);
void WriteMainWindowSize(CIntPoint size);
void WriteMainWindowMaximized(int maximized);

class CApplicationBase
{
public:
    CApplicationBase();
    // Deletes nothing: everything the application owns goes with the derived destructor.
    virtual ~CApplicationBase();

    // ---- virtual operations, in their fixed order ----
    virtual int Start(const char* commandLine);
    virtual void Shutdown();
    virtual int QueryQuit();
    virtual void RedrawDocumentWindows();
    virtual void OnTileMemoryChanged();
    virtual void UpdateSwapDisplay();
    virtual void ShowSwapCapacity();
    virtual long GetDocumentsMemorySize();
    virtual void RunAcquirePlugIn(int index);
    virtual void ShowRenderLevelOptions(int index);
    virtual CComposition* LoadComposition(const char* path, FileFormatId format, int* reported);
    virtual int OpenDocument(const char* path, FileFormatId format);
    virtual int RouteCommand(int commandId);
    virtual void RunEffectsCommand(int category, int index);
    virtual void RepeatLastEffect();
    virtual void DisableMenus();
    virtual void UpdateMenus();
    virtual void LockMenus(const void* owner);
    virtual void UnlockMenus(const void* owner);
    void RefreshMenus();
    // The Ribbon's commands.
    virtual void NewImage();
    virtual void OpenImage();
    virtual void ImportImage();
    virtual void SaveDocument();
    virtual void PrintDocument();
    virtual void CutObjects();
    virtual void CopyObjects();
    virtual void PasteObjects();
    virtual void ShowFill();
    virtual void UndoDocument();
    virtual void RedoDocument();
    virtual void StrokePath();
    virtual void FloatSelection();
    virtual void DropObjects();
    virtual void DropSelection();
    virtual void SelectAll();
    virtual void SelectNone();
    virtual void SelectInverse();
    virtual void ShowLevels();
    virtual void ShowCurves();
    virtual void ShowBrightnessContrast();
    virtual void ToggleObjectsPalette();
    virtual void ToggleChannelsPalette();
    virtual void ToggleMaskPalette();
    virtual void TogglePathsPalette();
    virtual void SetCurrentTool(ToolId tool);
    virtual void SetUndoLevels(int levels);
    virtual void PurgeIdleMemory();
    virtual void StepRefreshQueues();
    virtual void StepRenderJobs();
    virtual int AreRefreshQueuesIdle();
    virtual int AreRenderJobsIdle();
    virtual void ClearColorModeChecks();
    virtual void CheckColorModeItem(ColorMode mode);
    virtual void ClearWorkModeChecks();
    virtual void CheckWorkModeItem(int kilnMode);
    virtual void ShowPalettes(int show);
    virtual void ArrangePanels();
    virtual void OnCurrentBrushChanged();
    virtual void ResetCurrentBrush();
    virtual void SetOutlineHandles(int flag);
    virtual void SetOutlineResizeHandles(int flag);
    virtual void SetShowSelection(int flag);
    virtual void SetOutlineFrame(int flag);
    virtual void SetEyedropperCursorHook(EyedropperCursorHook hook);
    // Nothing without a registered hook.
    virtual void CallEyedropperPickHook(int colorMode, const CColor& object, const CColor& older,
                                        int picked);
    virtual void SetEyedropperPickHook(EyedropperPickHook hook);
    virtual EyedropperCursorHook GetEyedropperCursorHook();
    virtual EyedropperPickHook GetEyedropperPickHook();
    virtual int GetEyedropperRadius();
    virtual void SetEyedropperRadius(int radius);
    virtual void ShowToolPalettes(ToolId tool);
    virtual void ToggleAllPalettes();
    virtual void ToggleMaskPaletteAlt();
    virtual void ToggleBrushesPalette();
    virtual void ToggleShapePalette();
    virtual void TogglePickerPalette();
    virtual void OpenImageDocument(const char* path, FileFormatId format, CIntPoint clientSize);
    // ---- end of the virtual operations ----

    // The colour sample hook under the names its callers use.
    void NotifyColorSampled(int colorMode, const CColor& object, const CColor& older, int picked)
    {
        CallEyedropperPickHook(colorMode, object, older, picked);
    }
    void SetColorSampleHook(ColorSampleHook hook) { SetEyedropperPickHook(hook); }
    ColorSampleHook GetColorSampleHook() { return GetEyedropperPickHook(); }

    // Accessors.
    int IsPreviewRefreshPending() const { return m_previewRefreshPending; }
    void SetPreviewRefreshPending(int flag) { m_previewRefreshPending = flag; }
    int GetAtmFontsOnly() const { return m_atmFontsOnly; }
    void SetAtmFontsOnly(int flag) { m_atmFontsOnly = flag; }
    CImageDocument* GetActiveDocument() const { return m_activeDocument; }
    void SetActiveDocument(CImageDocument* document) { m_activeDocument = document; }
    int GetLoadFlag() const { return m_loadFlag; }
    ToolId GetCurrentTool() const { return m_currentTool; }
    bool IsCurrentToolPen() const { return IsPenTool(m_currentTool); }
    int GetUndoLevels() const { return m_undoLevels; }
    // Off on displays of 23 bits per pixel or fewer, whatever the preference says.
    int IsLivePreviewEnabled() const;
    void SetUsePreviewBox(int flag) { m_usePreviewBox = flag; }
    int GetUsePreviewBox() const { return m_usePreviewBox; }
    int GetBilinear() const { return m_bilinear; }
    void SetBilinear(int flag) { m_bilinear = flag; }
    int GetOutlineHandles() const { return m_outlineHandles; }
    int GetOutlineFrame() const { return m_outlineFrame; }
    int GetOutlineResizeHandles() const { return m_outlineResizeHandles; }
    int GetOutlineAnchor() const { return m_outlineAnchor; }
    int ArePalettesShown() const { return m_palettesShown; }
    int GetShowSelectionPath() const { return m_showSelectionPath; }
    void SetShowSelectionPath(int flag) { m_showSelectionPath = flag; }
    int GetShowRulers() const { return m_showRulers; }
    void SetShowRulers(int flag) { m_showRulers = flag; }
    int GetLockImage() const { return m_lockImage; }
    void SetLockImage(int flag) { m_lockImage = flag; }
    int GetRulerUnit() const { return m_rulerUnit; }
    void SetRulerUnit(int unit) { m_rulerUnit = unit; }
    int GetShowSelection() const { return m_showSelection; }
    int GetSwapCheck() const { return m_swapCheck; }
    void SetSwapCheck(int flag) { m_swapCheck = flag; }
    int GetMinTabletPressure() const { return m_minTabletPressure; }
    void SetMinTabletPressure(int pressure) { m_minTabletPressure = pressure; }
    int GetViewBackgroundGrey() const { return m_viewBackgroundGrey; }
    void SetViewBackgroundGrey(int grey) { m_viewBackgroundGrey = grey; }
    int IsAcquireBusy() const { return m_acquireBusy; }
    void SetAcquireBusy(int flag) { m_acquireBusy = flag; }
    int UsesDisplayPalette() const { return m_usesDisplayPalette; }
    void SetUsesDisplayPalette(int flag) { m_usesDisplayPalette = flag; }
    int IsStarting() const { return m_starting; }
    int GetSelectObjectOnClick() const { return m_selectObjectOnClick; }
    void SetSelectObjectOnClick(int flag) { m_selectObjectOnClick = flag; }
    int GetRealTimeDragging() const { return m_realTimeDragging; }
    void SetRealTimeDragging(int flag) { m_realTimeDragging = flag; }
    int GetBucketTolerance() const { return m_bucketTolerance; }
    int GetBucketOpacity() const { return m_bucketOpacity; }
    int GetBucketAntiAlias() const { return m_bucketAntiAlias; }
    int GetWandTolerance() const { return m_wandTolerance; }
    int GetWandOpacity() const { return m_wandOpacity; }
    int GetWandAntiAlias() const { return m_wandAntiAlias; }
    void SetBucketTolerance(int value) { m_bucketTolerance = value; }
    void SetBucketOpacity(int value) { m_bucketOpacity = value; }
    void SetBucketAntiAlias(int flag) { m_bucketAntiAlias = flag; }
    void SetWandTolerance(int value) { m_wandTolerance = value; }
    void SetWandOpacity(int value) { m_wandOpacity = value; }
    void SetWandAntiAlias(int flag) { m_wandAntiAlias = flag; }
    COpenFileRegistry* GetOpenFileRegistry() const { return m_openFiles; }
    CObjectList* GetClipboardObjects() const { return m_clipboardObjects; }
    CColorTable* GetClipboardColorTable() const { return m_clipboardColorTable; }
    // Deletes the held table, then keeps a copy of the given one (null keeps none).
    void SetClipboardColorTable(const CColorTable* table);
    ColorMode GetClipboardColorMode() const { return m_clipboardColorMode; }
    void SetClipboardColorMode(ColorMode mode) { m_clipboardColorMode = mode; }
    int GetPhotoCDResolution() const { return m_photoCdResolution; }
    void SetPhotoCDResolution(int resolution) { m_photoCdResolution = resolution; }
    int GetSpareValueA() const { return m_spareA; }
    void SetSpareValueA(int value) { m_spareA = value; }
    int GetSpareValueB() const { return m_spareB; }
    void SetSpareValueB(int value) { m_spareB = value; }

    CPaletteBase* GetToolOptionsPanel() const { return m_toolOptionsPalette; }
    CPaletteBase* GetBrushShapePalette() const { return m_brushShapePalette; }
    CPaletteBase* GetPickerPalette() const { return m_pickerPalette; }
    CPaletteBase* GetSwatchesPalette() const { return m_swatchesPalette; }
    CPaletteBase* GetToolbar() const { return m_toolbar; }
    CPaletteBase* GetRibbon() const { return m_ribbon; }
    CPaletteBase* GetStatusBar() const { return m_statusBar; }
    CPaletteBase* GetInfoPalette() const { return m_infoPalette; }
    CPaletteBase* GetChannelsPalette() const { return m_channelsPalette; }
    void* GetChannelsContext() const { return m_channelsContext; }
    CPaletteBase* GetBrushesPalette() const { return m_brushesPalette; }
    CBrushDescriptor* GetCurrentBrush() const { return m_currentBrush; }
    COperationRegistry* GetOperationRegistry() const { return m_operationRegistry; }
    CCompoundOperationTable* GetCompoundOperations() const { return m_compoundOperations; }
    CTextureSet* GetTextureManager() const { return m_textureSet; }
    CPaletteBase* GetTexturesPalette() const { return m_texturesPalette; }
    void* GetObjectsController() const { return m_objectsController; }
    CPaletteBase* GetObjectsPalette() const { return m_objectsPalette; }
    void* GetPathsController() const { return m_pathsController; }
    CPaletteBase* GetPathsPalette() const { return m_pathsPalette; }
    CPaletteBase* GetPreviewBox() const { return m_previewBox; }
    CBrushSetManager* GetBrushSetManager() const { return m_brushSetManager; }
    CPaletteBase* GetMaskPalette() const { return m_maskPalette; }
    CGradientSet* GetGradientSet() const { return m_gradientSet; }
    // The Default Gradient Set command: "Default.grd" replaces the set; 1 when it did.
    int LoadDefaultGradientSet();
    CFilterCategoryList* GetFilterRegistry() const { return m_filterRegistry; }
    CPlugInList* GetAcquirePlugIns() const { return m_acquirePlugIns; }
    CRenderOptionList* GetRenderOptions() const { return m_renderOptions; }

    // Frame geometry and menu items.
    static void SetMenuCheck(int commandId, int flag);
    // Also remembers the state of ids that no menu item carries, so that an accelerator or
    // any other sender of such a command meets the same enabling rules.
    static void SetMenuEnabled(int commandId, int flag);
    // True when the last SetMenuEnabled of the id greyed it.
    static bool IsCommandGreyed(int commandId);
    // Forgets every remembered state (a new menu).
    static void ResetCommandStates();
    static CIntPoint GetScreenSize();
    static CIntPoint GetMdiClientSize();
    static CIntRect GetMdiClientRect();
    static CIntPoint GetMdiClientWindowSize();
    CIntRect GetMdiClientScreenRect() const;
    static void ShiftMdiClient(int flag, int d);

    // F1..F12 (KeyCodes 51..62) toggle a palette and answer 1; any other code answers 0.
    int HandlePaletteKey(KeyCode key);

protected:
    // Toggles a palette when it exists.
    static void TogglePalette(CPaletteBase* palette);
    bool IsMenuLocked() const { return m_menuLockOwner != nullptr; }

    int m_previewRefreshPending = 0;
    int m_atmFontsOnly = 0;
    CImageDocument* m_activeDocument = nullptr;
    int m_loadFlag = 0;
    ToolId m_currentTool = TOOL_SELECT;
    int m_undoLevels = 1;
    int m_usePreviewBox = 0;
    int m_bilinear = 1;
    int m_outlineHandles = 0;
    int m_outlineFrame = 0;
    int m_outlineResizeHandles = 0;
    int m_outlineAnchor = 0;
    int m_eyedropperRadius = 0;
    int m_palettesShown = 1;
    int m_showSelectionPath = 0;
    int m_showRulers = 0;
    int m_lockImage = 1;
    int m_rulerUnit = 0;
    int m_showSelection = 1;
    int m_swapCheck = 1;
    int m_minTabletPressure = 0;
    int m_viewBackgroundGrey = 192;
    int m_acquireBusy = 0;
    int m_usesDisplayPalette = 0;
    int m_starting = 0;
    int m_selectObjectOnClick = 1;
    int m_realTimeDragging = 0;
    int m_bucketTolerance = 50;
    int m_bucketOpacity = 100;
    int m_bucketAntiAlias = 1;
    int m_wandTolerance = 50;
    int m_wandOpacity = 100;
    int m_wandAntiAlias = 1;
    COpenFileRegistry* m_openFiles = nullptr;
    CObjectList* m_clipboardObjects = nullptr;
    CColorTable* m_clipboardColorTable = nullptr;
    ColorMode m_clipboardColorMode = 0;
    EyedropperCursorHook m_eyedropperCursorHook = nullptr;
    EyedropperPickHook m_eyedropperPickHook = nullptr;
    CPaletteBase* m_toolOptionsPalette = nullptr;
    CPaletteBase* m_brushShapePalette = nullptr;
    CPaletteBase* m_pickerPalette = nullptr;
    CPaletteBase* m_swatchesPalette = nullptr;
    CPaletteBase* m_toolbar = nullptr;
    CPaletteBase* m_ribbon = nullptr;
    CPaletteBase* m_statusBar = nullptr;
    int m_photoCdResolution = 3;
    CPaletteBase* m_infoPalette = nullptr;
    CPaletteBase* m_channelsPalette = nullptr;
    void* m_channelsContext = nullptr;
    CPaletteBase* m_brushesPalette = nullptr;
    CBrushDescriptor* m_currentBrush = nullptr;
    COperationRegistry* m_operationRegistry = nullptr;
    CCompoundOperationTable* m_compoundOperations = nullptr;
    CTextureSet* m_textureSet = nullptr;
    CPaletteBase* m_texturesPalette = nullptr;
    void* m_objectsController = nullptr;
    CPaletteBase* m_objectsPalette = nullptr;
    void* m_pathsController = nullptr;
    CPaletteBase* m_pathsPalette = nullptr;
    CPaletteBase* m_previewBox = nullptr;
    CBrushSetManager* m_brushSetManager = nullptr;
    CPaletteBase* m_maskPalette = nullptr;
    CGradientSet* m_gradientSet = nullptr;
    CFilterCategoryList* m_filterRegistry = nullptr;
    CPlugInList* m_acquirePlugIns = nullptr;
    CRenderOptionList* m_renderOptions = nullptr;
    int m_openDocumentResult = 0;
    const void* m_menuLockOwner = nullptr;
    int m_spareA = 0;
    int m_spareB = 0;
};
