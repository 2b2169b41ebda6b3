#include "kiln/app/application_base.h"

#include <set>

#include "kiln/app/shell_globals.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/window.h"

namespace
{

// Ids greyed through SetMenuEnabled. Kept apart from the menu so that ids without a menu item
// (accelerator-only commands) are refused as their menu siblings are.
std::set<int>& GreyedCommands()
{
    static std::set<int> greyed;
    return greyed;
}

} // namespace

bool IsPenTool(ToolId tool)
{
    return tool == TOOL_PEN || tool == TOOL_PEN_ADD_NODE || tool == TOOL_PEN_SELECT;
}

CIntPoint ReadMainWindowPosition()
{
    return CIntPoint(ReadSettingInt(IDS_KEY_MAIN_WINDOW_X, 0), ReadSettingInt(IDS_KEY_MAIN_WINDOW_Y, 0));
}

CIntPoint ReadMainWindowSize()
{
    const CIntPoint screen = CApplicationBase::GetScreenSize();
    return CIntPoint(ReadSettingInt(IDS_KEY_MAIN_WINDOW_WIDTH, screen.x),
                     ReadSettingInt(IDS_KEY_MAIN_WINDOW_HEIGHT, screen.y * 3 / 4));
}

int ReadMainWindowMaximized()
{
    return ReadSettingBool(IDS_KEY_MAIN_WINDOW_MAXIMIZED, 0);
}

void WriteMainWindowPosition(CIntPoint position)
{
    WriteSettingInt(IDS_KEY_MAIN_WINDOW_X, position.x);
    WriteSettingInt(IDS_KEY_MAIN_WINDOW_Y, position.y);
}

void WriteMainWindowSize(CIntPoint size)
{
    WriteSettingInt(IDS_KEY_MAIN_WINDOW_WIDTH, size.x);
    WriteSettingInt(IDS_KEY_MAIN_WINDOW_HEIGHT, size.y);
}

void WriteMainWindowMaximized(int maximized)
{
    WriteSettingBool(IDS_KEY_MAIN_WINDOW_MAXIMIZED, maximized);
}

CApplicationBase::CApplicationBase() = default;

CApplicationBase::~CApplicationBase() = default;

int CApplicationBase::Start(const char* /*commandLine*/)
{
    return 1;
}

void CApplicationBase::Shutdown() {}

int CApplicationBase::QueryQuit()
{
    // Closing the document windows themselves belongs to the document subsystem; the base has
    // none of its own to close.
    PostQuitMessage(0);
    return 1;
}

void CApplicationBase::RedrawDocumentWindows() {}
void CApplicationBase::OnTileMemoryChanged() {}
void CApplicationBase::UpdateSwapDisplay() {}
void CApplicationBase::ShowSwapCapacity() {}
long CApplicationBase::GetDocumentsMemorySize()
{
    return 0;
}
void CApplicationBase::RunAcquirePlugIn(int /*index*/) {}
void CApplicationBase::ShowRenderLevelOptions(int /*index*/) {}
CComposition* CApplicationBase::LoadComposition(const char* /*path*/, FileFormatId /*format*/,
                                                int* /*reported*/)
{
    return nullptr;
}
int CApplicationBase::OpenDocument(const char* /*path*/, FileFormatId /*format*/)
{
    return m_openDocumentResult;
}
int CApplicationBase::RouteCommand(int /*commandId*/)
{
    return 0;
}
void CApplicationBase::RunEffectsCommand(int /*category*/, int /*index*/) {}
void CApplicationBase::RepeatLastEffect() {}
void CApplicationBase::DisableMenus() {}
void CApplicationBase::UpdateMenus() {}
void CApplicationBase::LockMenus(const void* /*owner*/) {}
void CApplicationBase::UnlockMenus(const void* /*owner*/) {}

void CApplicationBase::RefreshMenus()
{
    DisableMenus();
    UpdateMenus();
}

void CApplicationBase::NewImage() {}
void CApplicationBase::OpenImage() {}
void CApplicationBase::ImportImage() {}
void CApplicationBase::SaveDocument() {}
void CApplicationBase::PrintDocument() {}
void CApplicationBase::CutObjects() {}
void CApplicationBase::CopyObjects() {}
void CApplicationBase::PasteObjects() {}
void CApplicationBase::ShowFill() {}
void CApplicationBase::UndoDocument() {}
void CApplicationBase::RedoDocument() {}
void CApplicationBase::StrokePath() {}
void CApplicationBase::FloatSelection() {}
void CApplicationBase::DropObjects() {}
void CApplicationBase::DropSelection() {}
void CApplicationBase::SelectAll() {}
void CApplicationBase::SelectNone() {}
void CApplicationBase::SelectInverse() {}
void CApplicationBase::ShowLevels() {}
void CApplicationBase::ShowCurves() {}
void CApplicationBase::ShowBrightnessContrast() {}
void CApplicationBase::ToggleObjectsPalette() {}
void CApplicationBase::ToggleChannelsPalette() {}
void CApplicationBase::ToggleMaskPalette() {}
void CApplicationBase::TogglePathsPalette() {}

void CApplicationBase::SetCurrentTool(ToolId tool)
{
    m_currentTool = tool;
}

void CApplicationBase::SetUndoLevels(int levels)
{
    m_undoLevels = levels;
}

void CApplicationBase::PurgeIdleMemory() {}
void CApplicationBase::StepRefreshQueues() {}
void CApplicationBase::StepRenderJobs() {}
int CApplicationBase::AreRefreshQueuesIdle()
{
    return 1;
}
int CApplicationBase::AreRenderJobsIdle()
{
    return 1;
}
void CApplicationBase::ClearColorModeChecks() {}
void CApplicationBase::CheckColorModeItem(ColorMode /*mode*/) {}
void CApplicationBase::ClearWorkModeChecks() {}
void CApplicationBase::CheckWorkModeItem(int /*kilnMode*/) {}

void CApplicationBase::ShowPalettes(int show)
{
    m_palettesShown = show;
}

void CApplicationBase::ArrangePanels() {}
void CApplicationBase::OnCurrentBrushChanged() {}
void CApplicationBase::ResetCurrentBrush() {}

void CApplicationBase::SetOutlineHandles(int flag)
{
    m_outlineHandles = flag;
}

void CApplicationBase::SetOutlineResizeHandles(int flag)
{
    m_outlineResizeHandles = flag;
}

void CApplicationBase::SetShowSelection(int flag)
{
    m_showSelection = flag;
}

void CApplicationBase::SetOutlineFrame(int flag)
{
    m_outlineFrame = flag;
}

void CApplicationBase::SetEyedropperCursorHook(EyedropperCursorHook hook)
{
    m_eyedropperCursorHook = hook;
}

void CApplicationBase::CallEyedropperPickHook(int colorMode, const CColor& object,
                                              const CColor& older, int picked)
{
    if (m_eyedropperPickHook)
        m_eyedropperPickHook(colorMode, object, older, picked);
}

void CApplicationBase::SetEyedropperPickHook(EyedropperPickHook hook)
{
    m_eyedropperPickHook = hook;
}

EyedropperCursorHook CApplicationBase::GetEyedropperCursorHook()
{
    return m_eyedropperCursorHook;
}

EyedropperPickHook CApplicationBase::GetEyedropperPickHook()
{
    return m_eyedropperPickHook;
}

int CApplicationBase::GetEyedropperRadius()
{
    return m_eyedropperRadius;
}

void CApplicationBase::SetEyedropperRadius(int radius)
{
    m_eyedropperRadius = radius;
}

void CApplicationBase::ShowToolPalettes(ToolId /*tool*/) {}
void CApplicationBase::ToggleAllPalettes() {}
void CApplicationBase::ToggleMaskPaletteAlt() {}
void CApplicationBase::ToggleBrushesPalette() {}
void CApplicationBase::ToggleShapePalette() {}
void CApplicationBase::TogglePickerPalette() {}
void CApplicationBase::OpenImageDocument(const char* /*path*/, FileFormatId /*format*/,
                                         CIntPoint /*clientSize*/)
{
}

int CApplicationBase::IsLivePreviewEnabled() const
{
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    const int bits = dc ? GetDeviceCaps(dc, BITSPIXEL) : 0;
    if (dc)
        ReleaseDC(desktop, dc);
    return bits > 23 ? m_usePreviewBox : 0;
}

void CApplicationBase::SetClipboardColorTable(const CColorTable* table)
{
    delete m_clipboardColorTable;
    m_clipboardColorTable = table ? table->Clone() : nullptr;
}

void CApplicationBase::SetMenuCheck(int commandId, int flag)
{
    CheckMenuItem(Shell().m_menu, static_cast<UINT>(commandId),
                  MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

void CApplicationBase::SetMenuEnabled(int commandId, int flag)
{
    if (flag)
        GreyedCommands().erase(commandId);
    else
        GreyedCommands().insert(commandId);
    EnableMenuItem(Shell().m_menu, static_cast<UINT>(commandId),
                   MF_BYCOMMAND | (flag ? MF_ENABLED : MF_GRAYED));
}

bool CApplicationBase::IsCommandGreyed(int commandId)
{
    return GreyedCommands().count(commandId) != 0;
}

void CApplicationBase::ResetCommandStates()
{
    GreyedCommands().clear();
}

CIntPoint CApplicationBase::GetScreenSize()
{
    return CIntPoint(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

CIntPoint CApplicationBase::GetMdiClientSize()
{
    RECT rect = {};
    if (Shell().m_mdiClient)
        GetClientRect(Shell().m_mdiClient, &rect);
    return CIntPoint(rect.right, rect.bottom);
}

CIntRect CApplicationBase::GetMdiClientRect()
{
    RECT rect = {};
    if (Shell().m_mdiClient)
        GetClientRect(Shell().m_mdiClient, &rect);
    return CIntRect(rect.left, rect.top, rect.right, rect.bottom);
}

CIntPoint CApplicationBase::GetMdiClientWindowSize()
{
    if (!Shell().m_mdiClient)
        return GetScreenSize();
    RECT rect = {};
    GetWindowRect(Shell().m_mdiClient, &rect);
    return CIntPoint(rect.right - rect.left, rect.bottom - rect.top);
}

CIntRect CApplicationBase::GetMdiClientScreenRect() const
{
    RECT rect = {};
    if (Shell().m_mdiClient)
        GetWindowRect(Shell().m_mdiClient, &rect);
    if (m_statusBar && m_statusBar->GetHostWindow())
    {
        RECT bar = {};
        GetWindowRect(m_statusBar->GetHostWindow()->GetHandle(), &bar);
        rect.bottom -= bar.bottom - bar.top;
    }
    return CIntRect(rect.left, rect.top, rect.right, rect.bottom);
}

void CApplicationBase::ShiftMdiClient(int flag, int d)
{
    if (!Shell().m_mdiClient)
        return;
    RECT rect = {};
    GetClientRect(Shell().m_mdiClient, &rect);
    const int height = flag ? rect.bottom - d : rect.bottom + d;
    MoveWindow(Shell().m_mdiClient, 0, flag ? d : 0, rect.right, height, TRUE);
}

void CApplicationBase::TogglePalette(CPaletteBase* palette)
{
    if (palette)
        palette->Toggle();
}

int CApplicationBase::HandlePaletteKey(KeyCode key)
{
    CPaletteBase* const byKey[] = {m_toolbar,         m_brushesPalette,     m_texturesPalette,
                                   m_swatchesPalette, m_pickerPalette,      m_toolOptionsPalette,
                                   m_brushShapePalette, m_infoPalette,      m_objectsPalette,
                                   m_channelsPalette, m_maskPalette,        m_pathsPalette};
    if (key < 51 || key > 62)
        return 0;
    TogglePalette(byKey[key - 51]);
    return 1;
}
