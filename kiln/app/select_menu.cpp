// The Select menu's commands, enabling and stored-selection submenus, and the application's
// selection shell.
#include "kiln/app/select_menu.h"

#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/dialogs/object_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/selection_shell.h"
#include "kiln/foundation/messages.h"
#include "kiln/palettes/mask_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <iterator>

CServiceSlot<IFeatherDialog> g_featherDialogService("feather dialog");

namespace
{

CSelectMenuHandler g_selectMenu;

// A document operation's failure opens the system error dialog.
void Check(int ok)
{
    if (!ok)
        ReportSystemError();
}

// Auto selects by the Mask palette's colour-range settings.
bool HasMaskSettings(const CApplication* app)
{
    return app && GetPalettes().mask;
}

// The commands run with an active document; those that change what the menu shows refresh it.
CImageDocument& Document(CApplication& app)
{
    return *app.GetActiveDocument();
}
void RunFloat(CApplication& app, int)
{
    Check(Document(app).Float());
    app.RefreshMenus();
}
void RunDropObjects(CApplication& app, int)
{
    if (Document(app).IsKilnMode())
        ShowErrorBox(IDS_DROP_OBJECT_KILN_MODE);
    else
        Check(Document(app).DropObjects());
}
void RunDropSelection(CApplication& app, int) { Check(Document(app).DropSelection()); }
void RunSelectAll(CApplication& app, int) { Check(Document(app).SelectAll()); }
void RunSelectNone(CApplication& app, int)
{
    Check(Document(app).SelectNone());
    app.RefreshMenus();
}
void RunInverse(CApplication& app, int)
{
    Check(Document(app).InvertSelection());
    app.RefreshMenus();
}
void RunFeather(CApplication& app, int)
{
    if (IFeatherDialog* dialog = g_featherDialogService.Require())
        dialog->ShowFeatherDialog();
    app.RefreshMenus();
}
void RunAuto(CApplication& app, int)
{
    if (HasMaskSettings(&app))
        Check(Document(app).AutoSelect());
    else
        SoundBeep();
    app.RefreshMenus();
}
void RunFromPath(CApplication& app, int)
{
    Check(Document(app).SelectFromPath());
    app.RefreshMenus();
}

// Every rule asks for a document window with selected objects.
bool CanFloat(const CSelectMenuState& s, int)
{
    return s.m_selected && s.m_maskInView && s.m_maskMode == 0;
}
bool CanDropObjects(const CSelectMenuState& s, int) { return s.m_selected && !s.m_kilnMode; }
bool HasSelected(const CSelectMenuState& s, int) { return s.m_selected; }
bool HasMask(const CSelectMenuState& s, int) { return s.m_selected && s.m_hasMask; }
// Auto stays grey while the Mask palette's settings are not there.
bool CanAuto(const CSelectMenuState& s, int) { return s.m_selected && s.m_maskSettings; }
bool HasPath(const CSelectMenuState& s, int) { return s.m_selected && s.m_currentPath; }

// The Load and Store submenus' items are runs of their own, rebuilt at every update.
const CSelectCommandRow SELECT_ROWS[] = {
    {ID_SELECT_FLOAT, RunFloat, CanFloat, true},
    {ID_SELECT_DROP_OBJECTS, RunDropObjects, CanDropObjects, true},
    {ID_SELECT_DROP_SELECTION, RunDropSelection, HasMask, true},
    {ID_SELECT_ALL, RunSelectAll, HasSelected, true},
    {ID_SELECT_NONE, RunSelectNone, HasMask, true},
    {ID_SELECT_INVERSE, RunInverse, HasMask, true},
    {ID_SELECT_FEATHER, RunFeather, HasMask, true},
    {ID_SELECT_AUTO, RunAuto, CanAuto, true},
    {ID_SELECT_FROM_PATH, RunFromPath, HasPath, true},
};

// The new popups are not in the menu bar yet, so an item is greyed in its own popup.
void AppendItem(HMENU menu, UINT id, const char* text, int grey)
{
    AppendMenuA(menu, MF_STRING | (grey ? MF_GRAYED : 0), id, text);
}

// The tile state stack whose channels the submenus list, or null.
CTileStateStack* TopSelectedStack(CApplication* app)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    CComposition* c = document ? document->GetComposition() : nullptr;
    CObjectLayer* top = c ? c->GetTopSelectedObject() : nullptr;
    if (!top || c->GetViewLevel() >= top->GetLevelCount())
        return nullptr;
    CTiledImage* level = top->GetLevel(c->GetViewLevel());
    return level ? level->GetMostAdvancedTile() : nullptr;
}

} // namespace

CSelectMenuHandler* GetSelectMenuHandler()
{
    return &g_selectMenu;
}

int GetSelectMenuPosition(int menuBarItemCount)
{
    return menuBarItemCount < 10 ? 3 : 4;
}

int CSelectMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    const bool load = commandId >= ID_SELECT_LOAD_FIRST &&
                      commandId < ID_SELECT_LOAD_FIRST + SELECTION_SLOTS;
    const bool store = commandId >= ID_SELECT_STORE_FIRST &&
                       commandId < ID_SELECT_STORE_FIRST + SELECTION_SLOTS;
    if (load || store)
    {
        if (document)
            Check(load ? document->LoadSelection(commandId - ID_SELECT_LOAD_FIRST)
                       : document->StoreSelection(commandId - ID_SELECT_STORE_FIRST));
        if (app)
            app->RefreshMenus();
        return 1;
    }
    const CSelectCommandRow* row = FindCommandRow(SELECT_ROWS, std::size(SELECT_ROWS), commandId);
    if (!row || !row->m_run)
        return 0;
    CComposition* c = document ? document->GetComposition() : nullptr;
    const bool hasObjects = c && c->GetObjectCount() > 0;
    const bool needsObjects = commandId == ID_SELECT_FLOAT || commandId == ID_SELECT_DROP_OBJECTS ||
                              commandId == ID_SELECT_ALL || commandId == ID_SELECT_NONE ||
                              commandId == ID_SELECT_INVERSE;
    if (!document || (needsObjects && !hasObjects))
    {
        SoundBeep();
        return 1;
    }
    row->m_run(*app, commandId);
    return 1;
}

const CSelectCommandRow* GetSelectMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(SELECT_ROWS);
    return SELECT_ROWS;
}

void CSelectMenuHandler::DisableMenu(CApplication* app)
{
    RebuildSelectionMenus(app, 1);
    GreySelectMenu();
}

void CSelectMenuHandler::UpdateMenu(CApplication* app)
{
    RebuildSelectionMenus(app, 0);
    EnableSelectMenu(app);
}

void CSelectMenuHandler::GreySelectMenu()
{
    GreyCommandRows(SELECT_ROWS, std::size(SELECT_ROWS));
}

void CSelectMenuHandler::EnableSelectMenu(CApplication* app)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    CDocumentWindow* window = document ? document->GetView() : nullptr;
    if (!window)
        return;
    CComposition* c = document->GetComposition();
    CSelectMenuState state;
    state.m_selected = c->CountSelectedObjects() > 0;
    state.m_hasMask = c->AnySelectedHasMask();
    state.m_maskInView =
        c->AnySelectedMaskInRect(window->ViewRectToImage(window->GetVisibleImageArea()));
    state.m_maskMode = c->GetMaskMode();
    state.m_kilnMode = document->IsKilnMode();
    state.m_maskSettings = HasMaskSettings(app);
    state.m_currentPath = c->GetCurrentPathEntry() != nullptr;
    EnableAllowedCommandRows(SELECT_ROWS, std::size(SELECT_ROWS), state);
}

void CSelectMenuHandler::RebuildSelectionMenus(CApplication* app, int grey)
{
    if (!Shell().m_menu)
        return;
    HMENU select = GetSubMenu(Shell().m_menu, GetSelectMenuPosition(GetMenuItemCount(Shell().m_menu)));
    if (!select)
        return;
    if (m_storeMenu)
    {
        for (UINT position : {12u, 11u, 10u})
            DeleteMenu(select, position, MF_BYPOSITION);
        m_storeMenu = nullptr;
        m_loadMenu = nullptr;
    }
    m_storeMenu = CreatePopupMenu();
    m_loadMenu = CreatePopupMenu();
    if (!m_storeMenu || !m_loadMenu)
        return;
    char text[256];
    if (CTileStateStack* stack = TopSelectedStack(app))
    {
        const int channels = stack->GetChannelCount(0);
        const bool storable = stack->GetMaskPlane(0) && channels < SELECTION_SLOTS;
        if (storable)
        {
            LoadResString(IDS_SELECTION_NEW, text, sizeof(text));
            AppendItem(m_storeMenu, ID_SELECT_STORE_FIRST, text, grey);
        }
        for (int i = 0; i < channels && i < SELECTION_SLOTS; ++i)
        {
            text[0] = '\0';
            stack->GetChannelName(text, sizeof(text), i);
            AppendItem(m_loadMenu, static_cast<UINT>(ID_SELECT_LOAD_FIRST + i), text, grey);
            if (storable)
                AppendItem(m_storeMenu, static_cast<UINT>(ID_SELECT_STORE_FIRST + 1 + i), text,
                           grey);
        }
    }
    const UINT greyFlag = grey ? MF_GRAYED : 0;
    LoadResString(IDS_LOAD_TITLE, text, sizeof(text));
    InsertMenuA(select, 10, MF_BYPOSITION | MF_POPUP | greyFlag,
                reinterpret_cast<UINT_PTR>(m_loadMenu), text);
    LoadResString(IDS_SELECTION_STORE, text, sizeof(text));
    InsertMenuA(select, 11, MF_BYPOSITION | MF_POPUP | greyFlag,
                reinterpret_cast<UINT_PTR>(m_storeMenu), text);
    InsertMenuA(select, 12, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

// The Ribbon's Select buttons take the menu's way.
void CApplication::FloatSelection()
{
    g_selectMenu.HandleCommand(this, ID_SELECT_FLOAT);
}
void CApplication::DropObjects()
{
    g_selectMenu.HandleCommand(this, ID_SELECT_DROP_OBJECTS);
}
void CApplication::DropSelection()
{
    g_selectMenu.HandleCommand(this, ID_SELECT_DROP_SELECTION);
}
void CApplication::SelectAll()
{
    g_selectMenu.HandleCommand(this, ID_SELECT_ALL);
}
void CApplication::SelectNone()
{
    g_selectMenu.HandleCommand(this, ID_SELECT_NONE);
}
void CApplication::SelectInverse()
{
    g_selectMenu.HandleCommand(this, ID_SELECT_INVERSE);
}

namespace
{

class CApplicationSelectionShell final : public ISelectionShell
{
public:
    void SelectTool(int tool) override
    {
        if (g_app)
            g_app->SetCurrentTool(tool);
    }
    void SyncPathsToolButtons() override
    {
        if (CPathsPalette* paths = GetPalettes().paths)
            paths->SyncToolButtons(g_app ? g_app->GetCurrentTool() : -1);
    }
    // Without the Mask palette there are no colour-range settings.
    int GetMaskSettings(int colorMode, std::uint8_t* record) override
    {
        CMaskPalette* mask = GetPalettes().mask;
        if (!mask)
            return 0;
        mask->GetMaskSettings(colorMode, record);
        return 1;
    }
    CIntRect GetOutlinedObjectsBounds(CDocumentWindow* window) override
    {
        return window->GetOutlinedObjectsBounds();
    }
    void InvalidateImageRect(CDocumentWindow* window, const CIntRect& rect) override
    {
        window->InvalidateRect(window->ImageRectToView(rect));
    }
    CIntPoint ScreenPointToImage(CDocumentWindow* window, CIntPoint screen) override
    {
        return window->ViewPointToImage(window->ScreenToClientPoint(screen));
    }
    CImageDocument* GetWindowDocument(CDocumentWindow* window) override
    {
        return window->GetDocument();
    }
    void ShowNewObjectDialog(int* colorMode, double resolution, int resolutionUnit) override
    {
        if (!::ShowNewObjectDialog(*colorMode, resolution, resolutionUnit))
            ReportSystemError();
    }
};

CApplicationSelectionShell g_selectionShell;

} // namespace

ISelectionShell& GetApplicationSelectionShell()
{
    return g_selectionShell;
}
