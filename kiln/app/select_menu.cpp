// The Select menu's commands, enabling and stored-selection submenus, and the application's
// selection shell.
#include "kiln/app/select_menu.h"

#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/selection_shell.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <iterator>

namespace
{

CSelectMenuHandler g_selectMenu;

const int SELECT_COMMANDS[] = {ID_SELECT_FLOAT,   ID_SELECT_DROP_OBJECTS, ID_SELECT_DROP_SELECTION,
                               ID_SELECT_ALL,     ID_SELECT_NONE,         ID_SELECT_INVERSE,
                               ID_SELECT_FEATHER, ID_SELECT_AUTO,         ID_SELECT_FROM_PATH};

// A document operation's failure opens the system error dialog.
void Check(int ok)
{
    if (!ok)
        ReportSystemError();
}

// Auto selects by the Mask palette's colour-range settings, which come with the palettes.
bool HasMaskSettings(const CApplication* app)
{
    return app && app->GetMaskPalette();
}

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
    if (std::find(std::begin(SELECT_COMMANDS), std::end(SELECT_COMMANDS), commandId) ==
        std::end(SELECT_COMMANDS))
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
    bool refreshMenus = true;
    switch (commandId)
    {
    case ID_SELECT_FLOAT: Check(document->Float()); break;
    case ID_SELECT_DROP_OBJECTS:
        if (document->IsKilnMode())
            ShowErrorBox(IDS_DROP_OBJECT_KILN_MODE);
        else
            Check(document->DropObjects());
        refreshMenus = false;
        break;
    case ID_SELECT_DROP_SELECTION:
        Check(document->DropSelection());
        refreshMenus = false;
        break;
    case ID_SELECT_ALL:
        Check(document->SelectAll());
        refreshMenus = false;
        break;
    case ID_SELECT_NONE: Check(document->SelectNone()); break;
    case ID_SELECT_INVERSE: Check(document->InvertSelection()); break;
    case ID_SELECT_FEATHER:
        if (m_featherDialog)
            m_featherDialog->ShowFeatherDialog();
        else
            // The editor dialogs bring the Feather dialog.
            SoundBeep();
        break;
    case ID_SELECT_AUTO:
        if (HasMaskSettings(app))
            Check(document->AutoSelect());
        else
            SoundBeep();
        break;
    case ID_SELECT_FROM_PATH: Check(document->SelectFromPath()); break;
    default: break;
    }
    if (refreshMenus)
        app->RefreshMenus();
    return 1;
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
    for (int id : SELECT_COMMANDS)
        CApplicationBase::SetMenuEnabled(id, 0);
}

void CSelectMenuHandler::EnableSelectMenu(CApplication* app)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    CDocumentWindow* window = document ? document->GetView() : nullptr;
    if (!window)
        return;
    CComposition* c = document->GetComposition();
    const int hasMask = c->AnySelectedHasMask();
    const int maskInView =
        c->AnySelectedMaskInRect(window->ViewRectToImage(window->GetVisibleImageArea()));
    if (c->CountSelectedObjects() == 0)
        return;
    if (maskInView && c->GetMaskMode() == 0)
        CApplicationBase::SetMenuEnabled(ID_SELECT_FLOAT, 1);
    if (!document->IsKilnMode())
        CApplicationBase::SetMenuEnabled(ID_SELECT_DROP_OBJECTS, 1);
    CApplicationBase::SetMenuEnabled(ID_SELECT_ALL, 1);
    if (hasMask)
        for (int id : {ID_SELECT_DROP_SELECTION, ID_SELECT_NONE, ID_SELECT_INVERSE})
            CApplicationBase::SetMenuEnabled(id, 1);
    // Feather and Auto stay grey while what they ask is not there.
    if (hasMask && m_featherDialog)
        CApplicationBase::SetMenuEnabled(ID_SELECT_FEATHER, 1);
    if (HasMaskSettings(app))
        CApplicationBase::SetMenuEnabled(ID_SELECT_AUTO, 1);
    if (c->GetCurrentPathEntry())
        CApplicationBase::SetMenuEnabled(ID_SELECT_FROM_PATH, 1);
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
    // The Paths palette comes with the palettes.
    void SyncPathsToolButtons() override {}
    // So does the Mask palette: without it there are no colour-range settings.
    int GetMaskSettings(int, std::uint8_t*) override { return 0; }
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
    // The editor dialogs bring the New Object dialog.
    void ShowNewObjectDialog(int*, double, int) override { SoundBeep(); }
};

CApplicationSelectionShell g_selectionShell;

} // namespace

ISelectionShell& GetApplicationSelectionShell()
{
    return g_selectionShell;
}
