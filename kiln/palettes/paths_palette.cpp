#include "kiln/palettes/paths_palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"
#include "kiln/document/path_view.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/format_option_dialogs.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/resource_images.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr int PATHS_WIDTH = 210;
constexpr int PATHS_HEIGHT = 154;
constexpr int HEADER_HEIGHT = 82;
constexpr int ROW_HEIGHT = 38;
constexpr int ROW_PITCH = 39;
constexpr int SCROLL_BAR_SPACE = 16;
constexpr int NAME_FONT_SIZE = 9;
constexpr int THUMBNAIL_SIDE = PATH_THUMBNAIL_SIZE;
constexpr int MENU_ITEM_COUNT = 7;
constexpr int CLIPPING_ITEM = 7;
// The longest path name the rename takes.
constexpr int PATH_NAME_LIMIT = 32;
// The Tools palette's pen button.
constexpr int TOOLS_PEN_BUTTON = 28;
// Picture ids of the tool buttons.
constexpr int PEN_PICTURE = 4121;
constexpr int PEN_SELECT_PICTURE = 4138;
constexpr CursorId CURSOR_GRAB = 39;
constexpr CursorId CURSOR_SIZE = 41;

const PalettePlace& PathsPlace()
{
    static const PalettePlace place{IDS_KEY_LINE_BOX_PLACE, 4, true, false, 2,
                                    CIntPoint(PATHS_WIDTH, PATHS_HEIGHT)};
    return place;
}

IPaletteApplication* Application()
{
    return g_paletteApplicationService.Get();
}

CImageDocument* ActiveDocument()
{
    IPaletteApplication* app = Application();
    return app ? app->GetActiveDocument() : nullptr;
}

CComposition* ActiveComposition()
{
    CImageDocument* document = ActiveDocument();
    return document ? document->GetComposition() : nullptr;
}

// The selection path is drawn inverting: a second drawing erases it.
void ToggleSelectionPath()
{
    IDocumentShell* shell = g_documentShellService.Get();
    if (shell && shell->IsSelectionPathShown())
        shell->DrawSelectionPath();
}

void UpdateMenus()
{
    GetUiShell()->RefreshMenus();
}

std::string LoadString(int id)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(id), text, sizeof(text));
    return text;
}

// Appends the collection, made current with its selection path drawn; false (not taken)
// when the list cannot hold it.
bool AppendAndSelect(CComposition* c, CPathCollection* collection)
{
    ToggleSelectionPath();
    const int index = c->GetPathList()->GetCount();
    const bool ok = c->PutPath(index, collection, 1) != 0;
    if (ok)
        c->SetCurrentPathIndex(index);
    ToggleSelectionPath();
    return ok;
}

// Right and bottom edges outside, as the rows are laid out.
bool Inside(const CIntRect& r, CIntPoint p)
{
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// The file name after its last folder separator.
const char* FileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    return name;
}

// The palette the start made, for the buttons of the other tool palettes.
CToolsPalette* ToolsPalette()
{
    return GetPalettes().tools;
}

CToolOptionsPalette* ToolOptionsPalette()
{
    return GetPalettes().toolOptions;
}

// The row of the drag and the state its moves and drop share.
struct PathDragState
{
    PathDropAction action = PATH_DROP_NONE;
    int targetRow = -1;
    CImageDocument* targetDocument = nullptr;
    bool framed = false;
    bool deleteLit = false;
    bool newLit = false;
    bool selectionLit = false;
    CIntPoint dropPoint;
    CPathsPalette* palette = nullptr;
};

PathDragState g_drag;

// The drawing of a document without a window: nothing shows.
class CHiddenPathView final : public IPathView
{
public:
    CIntPoint DocumentPointToView(CRealPoint) const override { return CIntPoint(); }
    CIntRect GetContentRect() const override { return CIntRect(); }
    CIntRect GetClientRect() const override { return CIntRect(); }
    void BeginPathDrawing() override {}
    void EndPathDrawing() override {}
    void SaveDrawState() override {}
    void RestoreDrawState() override {}
    void SetClip(const CIntRect&) override {}
    void IntersectClip(const CIntRect&) override {}
    void ExcludeClip(const CIntRect&) override {}
    void DrawXorLine(CIntPoint, CIntPoint) override {}
    void DrawXorRect(const CIntRect&) override {}
    void InvertRectAt(const CIntRect&) override {}
    void DrawXorEllipsePen(const CIntRect&, int) override {}
    void DrawXorPolyline(const CIntPoint*, int) override {}
};

} // namespace

// ---- the commands --------------------------------------------------------------------------

CPathList* CPathPaletteCommands::GetPathList() const
{
    CComposition* c = ActiveComposition();
    return c ? c->GetPathList() : nullptr;
}

int CPathPaletteCommands::GetPathCount() const
{
    CPathList* list = GetPathList();
    return list ? list->GetCount() : 0;
}

bool CPathPaletteCommands::HasComposition() const
{
    return ActiveComposition() != nullptr;
}

CPathCollection* CPathPaletteCommands::GetCurrentPath() const
{
    CComposition* c = ActiveComposition();
    return c ? c->GetCurrentPathEntry() : nullptr;
}

int CPathPaletteCommands::GetCurrentPathIndex() const
{
    CComposition* c = ActiveComposition();
    return c ? c->GetCurrentPathIndex() : -1;
}

bool CPathPaletteCommands::IsCurrentPath(int index) const
{
    return HasComposition() && index >= 0 && GetCurrentPathIndex() == index;
}

void CPathPaletteCommands::SelectPath(int index)
{
    CComposition* c = ActiveComposition();
    if (!c)
        return;
    ToggleSelectionPath();
    c->SetCurrentPathIndex(index);
    ToggleSelectionPath();
}

std::string CPathPaletteCommands::GetPathName(int index) const
{
    CPathList* list = GetPathList();
    CPathCollection* collection = list ? list->GetAt(index) : nullptr;
    if (!collection)
        return {};
    if (collection->GetName())
        return collection->GetName();
    char text[256];
    std::snprintf(text, sizeof(text), LoadString(IDS_PATHS_UNNAMED).c_str(),
                  LoadString(IDS_PATHS_PATH).c_str(), index + 1);
    return text;
}

void CPathPaletteCommands::RenameCurrentPath(const char* text)
{
    if (CPathCollection* current = GetCurrentPath())
        if (!current->SetName(text))
            ReportSystemError();
}

CPathThumbnail* CPathPaletteCommands::GetPathThumbnail(int index) const
{
    CPathList* list = GetPathList();
    CPathCollection* collection = list ? list->GetAt(index) : nullptr;
    return collection ? collection->GetThumbnail() : nullptr;
}

int CPathPaletteCommands::GetClippingPathIndex() const
{
    CComposition* c = ActiveComposition();
    return c ? c->GetClippingPathIndex() : -1;
}

void CPathPaletteCommands::MakeCurrentPathClipping()
{
    if (CComposition* c = ActiveComposition())
        c->SetClippingPathIndex(c->GetCurrentPathIndex());
}

void CPathPaletteCommands::ClearClippingPath()
{
    if (CComposition* c = ActiveComposition())
        c->SetClippingPathIndex(-1);
}

void CPathPaletteCommands::NewPath()
{
    CComposition* c = ActiveComposition();
    if (!c)
        return;
    auto* collection = new CPathCollection;
    if (!collection || !AppendAndSelect(c, collection))
    {
        delete collection;
        ReportSystemError();
    }
    UpdateMenus();
}

void CPathPaletteCommands::DuplicateCurrentPath()
{
    CComposition* c = ActiveComposition();
    CPathCollection* current = c ? c->GetCurrentPathEntry() : nullptr;
    if (!current)
        return;
    auto* copy = new CPathCollection;
    if (!copy || !copy->Assign(*current) || !AppendAndSelect(c, copy))
    {
        delete copy;
        ReportSystemError();
    }
    UpdateMenus();
}

void CPathPaletteCommands::DeleteCurrentPath()
{
    CImageDocument* document = ActiveDocument();
    CComposition* c = document ? document->GetComposition() : nullptr;
    if (!c || !c->GetCurrentPathEntry())
        return;
    if (!document->RecordPathUndo())
        return;
    ToggleSelectionPath();
    const int index = c->GetCurrentPathIndex();
    c->GetPathList()->RemoveAt(index, true);
    if (c->GetClippingPathIndex() == index)
        c->SetClippingPathIndex(-1);
    c->SetCurrentPathIndex(index - 1);
    ToggleSelectionPath();
    UpdateMenus();
}

void CPathPaletteCommands::CopyCurrentPathToWindow(CImageDocument* target)
{
    CPathCollection* current = GetCurrentPath();
    CComposition* c = target ? target->GetComposition() : nullptr;
    if (!current || !c)
        return;
    auto* copy = new CPathCollection;
    if (!copy || !copy->Assign(*current))
    {
        delete copy;
        ReportSystemError();
        return;
    }
    const int index = c->GetPathList()->GetCount();
    if (!c->PutPath(index, copy, 1))
    {
        delete copy;
        ReportSystemError();
        return;
    }
    if (IPaletteApplication* app = Application())
        app->ActivateDocument(target);
    c->SetCurrentPathIndex(index);
    ToggleSelectionPath();
    UpdateMenus();
}

void CPathPaletteCommands::LoadPath()
{
    CImageDocument* document = ActiveDocument();
    CComposition* c = document ? document->GetComposition() : nullptr;
    if (!c)
        return;
    char path[256] = "";
    if (!ShowOpenPathDialog(path))
        return;
    double resolution = c->GetResolution();
    int unit = c->GetResolutionUnit();
    if (!ShowPathOptionsDialog(&resolution, &unit))
        return;
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(resolution, unit, &ppi, &ppcm);
    int file = NO_FILE;
    if (!FileOpen(&file, path, OPEN_READ))
    {
        ShowErrorBox(IDS_CANNOT_OPEN, path);
        return;
    }
    auto* collection = new CPathCollection;
    if (!collection)
    {
        FileClose(file);
        ReportSystemError();
        return;
    }
    const int read = collection->Read(file, ppi);
    FileClose(file);
    if (!read)
    {
        delete collection;
        ShowErrorBox(IDS_CANNOT_READ_FILE);
        UpdateMenus();
        return;
    }
    // The new path is undone as a whole: the undo record of a path takes the current one.
    document->RecordPathUndo();
    if (!AppendAndSelect(c, collection))
    {
        delete collection;
        ReportSystemError();
    }
    UpdateMenus();
}

bool CPathPaletteCommands::SavePath()
{
    CImageDocument* document = ActiveDocument();
    CComposition* c = document ? document->GetComposition() : nullptr;
    CPathCollection* current = c ? c->GetCurrentPathEntry() : nullptr;
    if (!current)
        return false;
    char path[256] = "";
    std::snprintf(path, sizeof(path), "%s", GetPathName(c->GetCurrentPathIndex()).c_str());
    if (!ShowSaveAsDialogForType(path, FILE_FORMAT_PATH))
        return false;
    // The path takes the file's name, which the record carries; a failed save gives the old
    // name back.
    const std::string oldName = current->GetName() ? current->GetName() : "";
    const bool hadName = current->GetName() != nullptr;
    const char* name = FileNamePart(path);
    if (!current->GetName() || std::strcmp(current->GetName(), name) != 0)
        current->SetName(name);
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(c->GetResolution(), c->GetResolutionUnit(), &ppi, &ppcm);
    // Through a temporary beside the file, so that a write that fails half way leaves the old
    // file whole.
    bool opened = false;
    const bool written = ReplaceFileThrough(path,
                                            [&](int file)
                                            {
                                                opened = true;
                                                return current->Write(file, ppi);
                                            }) != 0;
    if (!written)
    {
        current->SetName(hadName ? oldName.c_str() : nullptr);
        if (opened)
            ShowErrorBox(IDS_CANNOT_WRITE_FILE);
        else
            ShowErrorBox(IDS_CANNOT_OPEN, path);
    }
    return written;
}

void CPathPaletteCommands::SelectFromPath()
{
    if (CImageDocument* document = ActiveDocument())
        if (!document->SelectFromPath())
            ReportSystemError();
    UpdateMenus();
}

void CPathPaletteCommands::StrokeCurrentPath()
{
    if (CImageDocument* document = ActiveDocument())
        if (!document->StrokeCurrentPath())
            ReportSystemError();
}

int CPathPaletteCommands::GetSelectedNodeKind() const
{
    CPathCollection* current = GetCurrentPath();
    return current ? current->GetSelectedKind() : 0;
}

void CPathPaletteCommands::SetSelectedNodeKind(int kind)
{
    if (CPathCollection* current = GetCurrentPath())
        current->SetKindOfSelected(static_cast<AnchorKind>(kind));
}

void CPathPaletteCommands::MakeSelectedNodesSmooth()
{
    CImageDocument* document = ActiveDocument();
    CPathCollection* current = GetCurrentPath();
    if (!current)
        return;
    IPaletteApplication* app = Application();
    IPathView* view = app ? app->GetDocumentPathView(document) : nullptr;
    // Without a window nothing is drawn; the handles still turn.
    CHiddenPathView hidden;
    if (!view)
        view = &hidden;
    current->MakeSelectedSymmetrical(view, view->GetContentRect());
}

CPathPaletteCommands& GetPathPaletteCommands()
{
    static CPathPaletteCommands commands;
    return commands;
}

// ---- the palette ---------------------------------------------------------------------------

CPathsPalette::CPathsPalette(int commandId)
    : CPlacedPalette(commandId, PathsPlace(), CIntPoint(PATHS_WIDTH, PATHS_HEIGHT), g_uiFaceColor),
      m_commands(&GetPathPaletteCommands())
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    auto* title =
        new CPaletteTitleBar(c, PATHS_TITLE_BAR, CIntPoint(PATHS_WIDTH, 13), commandId, true, true);
    title->SetFoldedRect(CIntRect(0, 0, PATHS_WIDTH, HEADER_HEIGHT));
    new CPaletteTab(c, PATHS_TAB, IDS_PATHS_CAPTION, CIntPoint(5, 14), CIntPoint(50, 14),
                    g_uiFaceColor, g_uiTextColor);
    auto* pen = new CToolButton(c, PATHS_PEN_BUTTON, CIntPoint(10, 35), PEN_PICTURE, nullptr, 0, 0);
    pen->SetHelpFromString(IDS_PATHS_PEN_HELP);
    auto* select = new CToolButton(c, PATHS_SELECT_TOOL_BUTTON, CIntPoint(33, 35),
                                   PEN_SELECT_PICTURE, nullptr, 0, 0);
    select->SetHelpFromString(IDS_PATHS_SELECT_TOOL_HELP);
    const int pictures[2] = {IDS_PATHS_PICTURE_SMOOTH, IDS_PATHS_PICTURE_CUSP};
    const int helps[2] = {IDS_PATHS_SMOOTH_HELP, IDS_PATHS_CUSP_HELP};
    for (int i = 0; i < 2; ++i)
    {
        const CRgbaBitmap* picture = LoadResourceImage(pictures[i]);
        const CIntPoint size = picture ? picture->GetSize() : CIntPoint(20, 20);
        auto* button =
            new CBitmapButton(c, PATHS_SMOOTH_BUTTON + i, CIntPoint(69 + 23 * i, 35), size);
        button->SetHelpFromString(helps[i]);
        if (picture)
        {
            CRgbaBitmap* own = button->GetBitmap();
            if (own->IsValid() && const_cast<CRgbaBitmap*>(picture)->Lock())
            {
                if (own->Lock())
                {
                    std::memcpy(own->PixelAddress(CIntPoint()), picture->PixelAddress(CIntPoint()),
                                static_cast<std::size_t>(size.y) * own->GetRowBytes());
                    own->Unlock();
                }
                const_cast<CRgbaBitmap*>(picture)->Unlock();
            }
            ReleaseResourceImage(pictures[i]);
        }
    }
    m_menu.reset(new CPopupMenu(CIntPoint(206, 34)));
    int appended = 0;
    for (int id = PATHS_MENU_NEW; id <= PATHS_MENU_MAKE_CLIPPING; ++id)
        appended += m_menu->AppendMenuString(id) ? 1 : 0;
    if (appended == MENU_ITEM_COUNT)
        new CMenuArrowButton(c, PATHS_MENU_BUTTON, CIntPoint(195, 28), CIntPoint(16, 24),
                             m_menu.get());
    m_scrollBar = new CScrollBarControl(c, PATHS_SCROLL_BAR, CIntPoint(195, HEADER_HEIGHT),
                                        CIntPoint(0, 58), 0, 0, 0, true);
    auto* makeSelection =
        new CFrameBox(c, PATHS_MAKE_SELECTION_BOX, CIntPoint(10, 65), CIntPoint(11, 14), 2);
    makeSelection->SetHelpFromString(IDS_PATHS_MAKE_SELECTION_HELP);
    makeSelection->SetFocusable(false);
    auto* remove = new CFrameBox(c, PATHS_DELETE_BOX, CIntPoint(70, 65), CIntPoint(11, 14), 1);
    remove->SetHelpFromString(IDS_PATHS_DELETE_HELP);
    remove->SetFocusable(false);
    auto* duplicate = new CFrameBox(c, PATHS_NEW_BOX, CIntPoint(40, 65), CIntPoint(11, 14), 0);
    duplicate->SetHelpFromString(IDS_PATHS_DUPLICATE_HELP);
}

CPathsPalette::~CPathsPalette()
{
    if (g_drag.palette == this)
        g_drag.palette = nullptr;
}

CIntPoint CPathsPalette::SnapHeight(CIntPoint size)
{
    const int rows = std::max((size.y - HEADER_HEIGHT + ROW_PITCH - 1) / ROW_PITCH, 2);
    return CIntPoint(size.x, rows * ROW_PITCH + HEADER_HEIGHT);
}

CIntPoint CPathsPalette::GetSize() const
{
    const int count = m_commands->GetPathCount();
    if (count == 0)
        return CIntPoint(PATHS_WIDTH, PATHS_HEIGHT);
    return CIntPoint(PATHS_WIDTH, std::max(count, 2) * ROW_PITCH + HEADER_HEIGHT);
}

void CPathsPalette::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    const CIntPoint old = m_container->GetSize();
    if (CWindow* host = GetHostWindow(); host && IsFrontTab())
    {
        host->InvalidateRect(CIntRect(old.x - 76, 0, old.x, old.y));
        host->InvalidateRect(CIntRect(size.x - 76, 0, size.x, size.y));
    }
    if (CControl* button = GetControl(PATHS_MENU_BUTTON))
        button->MoveTo(CIntPoint(size.x - 15, 28));
    m_menu->SetPosition(CIntPoint(size.x - 4, 34));
    CPaletteBase::SetSize(size);
    if (size.y < HEADER_HEIGHT + 1)
        m_scrollBar->Hide();
    else
    {
        m_scrollBar->MoveTo(CIntPoint(size.x - 15, HEADER_HEIGHT));
        m_scrollBar->SetLength(size.y - 96);
        UpdateScrollBar();
        m_scrollBar->SetValue(m_commands->GetFirstVisibleRow(), true);
    }
    if (CControl* title = GetControl(PATHS_TITLE_BAR))
        title->Resize(CIntPoint(size.x, title->GetSize().y));
}

void CPathsPalette::TakeSavedSize(CIntPoint size)
{
    SetSize(SnapHeight(CIntPoint(std::max(size.x, PATHS_WIDTH), size.y)));
}

void CPathsPalette::SaveFurtherKeys()
{
    if (m_pressedTool >= 0)
        WriteSettingInt(IDS_KEY_TOOLBAR_CURRENT, m_pressedTool);
}

CIntRect CPathsPalette::GetRowRect(int row) const
{
    const CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
    const int top = HEADER_HEIGHT + 1 + (row - m_commands->GetFirstVisibleRow()) * ROW_PITCH;
    return CIntRect(0, top, size.x - SCROLL_BAR_SPACE, top + ROW_HEIGHT);
}

int CPathsPalette::RowAt(CIntPoint point, int slack) const
{
    const CIntPoint size = m_container->GetSize();
    const int first = m_commands->GetFirstVisibleRow();
    const int last = std::min(first + (size.y - HEADER_HEIGHT) / ROW_HEIGHT + 1,
                              m_commands->GetPathCount() - 1);
    for (int row = first; row <= last; ++row)
    {
        CIntRect r = GetRowRect(row);
        r.bottom += slack;
        r.right += slack;
        if (Inside(r, point))
            return row;
    }
    return -1;
}

void CPathsPalette::UpdateScrollBar()
{
    const CIntPoint size = m_container->GetSize();
    const int page = std::max((size.y - HEADER_HEIGHT) / ROW_HEIGHT, 1);
    const int count = m_commands->HasComposition() ? m_commands->GetPathCount() : 0;
    const int maximum = std::max(count - page, 0);
    m_scrollBar->SetPage(page);
    m_scrollBar->SetRange(0, maximum);
    int first = m_commands->GetFirstVisibleRow();
    if (count - first < page)
        first = maximum;
    first = std::clamp(first, 0, maximum);
    m_commands->SetFirstVisibleRow(first);
    m_scrollBar->SetValue(first, true);
}

void CPathsPalette::DisableMenuItems()
{
    for (int i = 1; i <= MENU_ITEM_COUNT; ++i)
        m_menu->EnableItem(i, false);
}

void CPathsPalette::UpdateMenuItems()
{
    const bool hasCurrent = m_commands->GetCurrentPath() != nullptr;
    const bool hasDocument = m_commands->HasComposition();
    const bool clipping = hasCurrent &&
                          m_commands->GetClippingPathIndex() == m_commands->GetCurrentPathIndex();
    const int textId = clipping ? PATHS_MENU_REMOVE_CLIPPING : PATHS_MENU_MAKE_CLIPPING;
    if (HMENU menu = m_menu->GetHandle())
        ModifyMenuA(menu, CLIPPING_ITEM - 1, MF_BYPOSITION | MF_STRING,
                    static_cast<UINT_PTR>(textId), LoadString(textId).c_str());
    m_menu->EnableItem(1, hasDocument);
    m_menu->EnableItem(4, hasDocument);
    for (int item : {2, 3, 5, 6, 7})
        m_menu->EnableItem(item, hasCurrent);
}

void CPathsPalette::RepaintRow(int row)
{
    if (CWindow* host = GetHostWindow(); host && IsFrontTab() && row >= 0)
        host->InvalidateRect(GetRowRect(row));
    DisableMenuItems();
    UpdateMenuItems();
}

void CPathsPalette::RepaintList()
{
    if (CWindow* host = GetHostWindow(); host && IsFrontTab())
    {
        const CIntPoint size = m_container->GetSize();
        host->InvalidateRect(CIntRect(0, HEADER_HEIGHT + 1, size.x - SCROLL_BAR_SPACE, size.y));
    }
    DisableMenuItems();
    UpdateMenuItems();
}

void CPathsPalette::Refresh()
{
    if (!IsFrontTab())
        return;
    UpdateScrollBar();
    RefreshList();
}

void CPathsPalette::RefreshList()
{
    if (CWindow* host = GetHostWindow(); host && IsFrontTab())
    {
        const CIntPoint size = m_container->GetSize();
        host->InvalidateRect(CIntRect(0, 29, size.x, size.y));
    }
    DisableMenuItems();
    UpdateMenuItems();
}

void CPathsPalette::SyncToolButtons(int tool)
{
    m_pressedTool = tool == TOOLNO_PEN ? PATHS_PEN_BUTTON
                    : tool == TOOLNO_PEN_SELECT ? PATHS_SELECT_TOOL_BUTTON
                                                : -1;
    for (int id : {PATHS_PEN_BUTTON, PATHS_SELECT_TOOL_BUTTON})
        if (CControl* button = GetControl(id))
            button->SetValue(id == m_pressedTool ? 1 : 0, true);
}

void CPathsPalette::UpdateNodeButtons()
{
    const int kind = m_commands->GetSelectedNodeKind();
    if (auto* smooth = dynamic_cast<CBitmapButton*>(GetControl(PATHS_SMOOTH_BUTTON)))
        smooth->SetState(kind == ANCHOR_SYMMETRICAL ? 1 : 0, true);
    if (auto* cusp = dynamic_cast<CBitmapButton*>(GetControl(PATHS_CUSP_BUTTON)))
        cusp->SetState(kind == ANCHOR_CUSP ? 1 : 0, true);
}

void CPathsPalette::SetNodeKind(int kind)
{
    m_commands->SetSelectedNodeKind(kind);
}

void CPathsPalette::ToggleInsertionLine(int row)
{
    CWindow* host = GetHostWindow();
    if (!host || !IsFrontTab())
        return;
    const CIntRect r = GetRowRect(row);
    host->BeginDraw();
    host->InvertRectAt(CIntRect(0, r.bottom + 1, r.right, r.bottom + 3));
    host->EndDraw();
}

void CPathsPalette::PressToolButton(int id)
{
    if (id == m_pressedTool)
        return;
    auto* button = dynamic_cast<CToolButton*>(GetControl(id));
    if (!button)
        return;
    const int tool = button->GetToolNumber();
    if (IPaletteApplication* app = Application())
        app->SetCurrentTool(tool);
    if (CToolOptionsPalette* options = ToolOptionsPalette())
        options->SelectToolPage(tool, 0);
    if (CToolsPalette* tools = ToolsPalette())
        tools->SetCurrentButton(id == PATHS_PEN_BUTTON ? TOOLS_PEN_BUTTON : 0);
    // The press may come from the code: the buttons show it either way.
    for (int other : {PATHS_PEN_BUTTON, PATHS_SELECT_TOOL_BUTTON})
        if (CControl* b = GetControl(other))
            b->SetValue(other == id ? 1 : 0, true);
    m_pressedTool = id;
}

void CPathsPalette::OnControlNotify(int id)
{
    switch (id)
    {
    case PATHS_PEN_BUTTON:
    case PATHS_SELECT_TOOL_BUTTON:
        PressToolButton(id);
        break;
    case PATHS_SMOOTH_BUTTON:
        m_commands->MakeSelectedNodesSmooth();
        if (auto* cusp = dynamic_cast<CBitmapButton*>(GetControl(PATHS_CUSP_BUTTON)))
            cusp->SetState(0, true);
        break;
    case PATHS_CUSP_BUTTON:
        m_commands->SetSelectedNodeKind(ANCHOR_CUSP);
        if (auto* smooth = dynamic_cast<CBitmapButton*>(GetControl(PATHS_SMOOTH_BUTTON)))
            smooth->SetState(0, true);
        break;
    case PATHS_SCROLL_BAR:
        m_commands->SetFirstVisibleRow(m_scrollBar->GetValue());
        RepaintList();
        break;
    case PATHS_NEW_BOX:
        RepaintRow(m_commands->GetCurrentPathIndex());
        m_commands->NewPath();
        RepaintRow(m_commands->GetPathCount() - 1);
        break;
    default:
        break;
    }
}

void CPathsPalette::OnMenuCommand(int commandId)
{
    switch (commandId)
    {
    case PATHS_MENU_NEW:
        OnControlNotify(PATHS_NEW_BOX);
        break;
    case PATHS_MENU_DELETE:
        m_commands->DeleteCurrentPath();
        RefreshList();
        break;
    case PATHS_MENU_SAVE:
        if (m_commands->SavePath())
            RepaintRow(m_commands->GetCurrentPathIndex());
        break;
    case PATHS_MENU_LOAD:
        m_commands->LoadPath();
        RefreshList();
        break;
    case PATHS_MENU_SELECT:
        m_commands->SelectFromPath();
        break;
    case PATHS_MENU_STROKE:
        m_commands->StrokeCurrentPath();
        break;
    case PATHS_MENU_MAKE_CLIPPING:
    case PATHS_MENU_REMOVE_CLIPPING:
    {
        const int clipping = m_commands->GetClippingPathIndex();
        if (clipping < 0 || clipping != m_commands->GetCurrentPathIndex())
        {
            m_commands->MakeCurrentPathClipping();
            RepaintRow(clipping);
        }
        else
            m_commands->ClearClippingPath();
        RepaintRow(m_commands->GetCurrentPathIndex());
        break;
    }
    default:
        break;
    }
}

int CPathsPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    const CIntPoint size = m_container ? m_container->GetSize() : CIntPoint();
    if (size.y > HEADER_HEIGHT && point.x >= size.x - 14 && point.y >= size.y - 15)
    {
        *cursor = CURSOR_SIZE;
        if (rect)
            *rect = CIntRect(size.x - 14, size.y - 15, size.x, size.y);
        return 1;
    }
    if (m_container && RowAt(point, 1) >= 0)
    {
        *cursor = CURSOR_GRAB;
        if (rect)
            *rect = GetRowRect(RowAt(point, 1));
        return 1;
    }
    return CPaletteBase::GetCursor(point, rect, cursor);
}

void CPathsPalette::OnButtonDown(CIntPoint point)
{
    if (!m_container)
        return;
    const CIntPoint size = m_container->GetSize();
    if (point.x >= size.x - 14 && point.y >= size.y - 15 && point.y >= HEADER_HEIGHT)
    {
        if (CWindow* host = GetHostWindow())
        {
            CIntPoint chosen =
                host->TrackResize(point, CIntPoint(PATHS_WIDTH, 158), CIntPoint(20000, 20000));
            SetSize(SnapHeight(chosen));
        }
        m_pressedRow = -1;
        UpdateMenus();
        return;
    }
    if (point.y <= HEADER_HEIGHT || m_commands->GetPathCount() == 0)
    {
        CPaletteBase::OnButtonDown(point);
        UpdateMenus();
        return;
    }
    const int row = RowAt(point, 0);
    if (row >= 0)
    {
        m_pressedRow = row;
        const int old = m_commands->GetCurrentPathIndex();
        m_commands->SelectPath(row);
        RepaintRow(old);
        RepaintRow(row);
        if (CWindow* host = GetHostWindow())
        {
            host->UpdateNow();
            const CIntRect r = GetRowRect(row);
            while (m_container->IsLeftButtonDown())
            {
                if (!Inside(r, m_container->GetMousePosition()))
                {
                    DragRow(row);
                    Drop(row);
                    break;
                }
            }
        }
        m_pressedRow = -1;
    }
    else
    {
        const int old = m_commands->GetCurrentPathIndex();
        m_commands->SelectPath(-1);
        RepaintRow(old);
    }
    UpdateMenus();
}

void CPathsPalette::OnDoubleClick(CIntPoint point)
{
    if (point.y <= HEADER_HEIGHT)
    {
        CPaletteBase::OnDoubleClick(point);
        return;
    }
    if (!m_container)
        return;
    const int row = RowAt(point, 1);
    if (row < 0)
        return;
    char name[PATH_NAME_LIMIT + 1] = "";
    std::snprintf(name, sizeof(name), "%s", m_commands->GetPathName(row).c_str());
    if (!AskPaletteName(IDS_PATHS_RENAME_CAPTION, IDS_NAME_PROMPT, name, sizeof(name)))
        return;
    // The press before the double click made the row current.
    m_commands->RenameCurrentPath(name);
    RepaintRow(row);
}

void CPathsPalette::OnButtonUp(CIntPoint)
{
}

namespace
{

void LightBox(CPathsPalette* palette, int id, bool* lit, bool on)
{
    if (*lit == on)
        return;
    *lit = on;
    if (CControl* box = palette->GetControl(id))
        box->SetValue(on ? 1 : 0, true);
}

// One move of the dragged row's outline.
void DragStep()
{
    CPathsPalette* palette = g_drag.palette;
    if (!palette)
        return;
    CWindow* host = palette->GetHostWindow();
    if (!host)
        return;
    const CIntPoint screen = GetCursorPoint();
    g_drag.dropPoint = screen;
    const CIntPoint at = host->ScreenToClientPoint(screen);
    auto over = [&](int id)
    {
        CControl* box = palette->GetControl(id);
        return box && Inside(box->GetBounds(), at);
    };
    const bool onDelete = over(PATHS_DELETE_BOX);
    const bool onNew = !onDelete && over(PATHS_NEW_BOX);
    const bool onSelection = !onDelete && !onNew && over(PATHS_MAKE_SELECTION_BOX);
    LightBox(palette, PATHS_DELETE_BOX, &g_drag.deleteLit, onDelete);
    LightBox(palette, PATHS_NEW_BOX, &g_drag.newLit, onNew);
    LightBox(palette, PATHS_MAKE_SELECTION_BOX, &g_drag.selectionLit, onSelection);
    IPaletteApplication* app = g_paletteApplicationService.Get();
    CImageDocument* previousTarget = g_drag.targetDocument;
    if (onDelete)
        g_drag.action = PATH_DROP_DELETE;
    else if (onNew)
        g_drag.action = PATH_DROP_DUPLICATE;
    else if (onSelection)
        g_drag.action = PATH_DROP_MAKE_SELECTION;
    else
    {
        const CIntPoint size = palette->GetContainer()->GetSize();
        const CIntRect list(0, HEADER_HEIGHT + 1, size.x - SCROLL_BAR_SPACE, size.y);
        // A palette over a document window hides it from the drop.
        CWindow* paletteThere = FindPaletteAt(screen);
        CImageDocument* document =
            app && !paletteThere ? app->GetDocumentAtScreenPoint(screen) : nullptr;
        if (Inside(list, at) && paletteThere == host)
        {
            // The row the outline's upper half is over.
            const int y = at.y - 19 - (HEADER_HEIGHT + 1);
            const int target =
                y >= 0 ? GetPathPaletteCommands().GetFirstVisibleRow() + y / ROW_PITCH : -1;
            const bool valid = target >= 0 && target < GetPathPaletteCommands().GetPathCount();
            g_drag.targetRow = valid ? target : -1;
            g_drag.action = valid ? PATH_DROP_ROW : PATH_DROP_NONE;
        }
        else if (document && document != (app ? app->GetActiveDocument() : nullptr))
        {
            if (!g_drag.framed || previousTarget != document)
            {
                if (g_drag.framed && previousTarget)
                    app->DrawDocumentFrame(previousTarget);
                app->DrawDocumentFrame(document);
                g_drag.framed = true;
                g_drag.targetDocument = document;
            }
            g_drag.action = PATH_DROP_WINDOW;
        }
        else
            g_drag.action = PATH_DROP_NONE;
    }
    if (g_drag.action != PATH_DROP_WINDOW && g_drag.framed)
    {
        if (app && g_drag.targetDocument)
            app->DrawDocumentFrame(g_drag.targetDocument);
        g_drag.framed = false;
        g_drag.targetDocument = nullptr;
    }
}

} // namespace

void CPathsPalette::DragRow(int row)
{
    CWindow* host = GetHostWindow();
    if (!host)
        return;
    for (int id : {PATHS_DELETE_BOX, PATHS_NEW_BOX, PATHS_MAKE_SELECTION_BOX})
        if (CControl* box = GetControl(id))
        {
            box->SetFocusable(true);
            box->RepaintBounds();
        }
    g_drag = PathDragState();
    g_drag.palette = this;
    const CIntRect r = GetRowRect(row);
    const CIntPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const CIntPoint outline[5] = {
        CIntPoint(r.left - centre.x, r.top - centre.y),
        CIntPoint(r.right - centre.x, r.top - centre.y),
        CIntPoint(r.right - centre.x, r.bottom - centre.y),
        CIntPoint(r.left - centre.x, r.bottom - centre.y),
        CIntPoint(r.left - centre.x, r.top - centre.y),
    };
    CIntPoint points[5];
    for (int i = 0; i < 5; ++i)
        points[i] = outline[i] + centre;
    DragStep();
    host->TrackRubberBand(centre, points, 5, DragStep);
    // The release point decides, also when the last move came with the release.
    DragStep();
    for (int id : {PATHS_DELETE_BOX, PATHS_NEW_BOX, PATHS_MAKE_SELECTION_BOX})
        if (CControl* box = GetControl(id))
        {
            box->SetValue(0, false);
            if (id != PATHS_NEW_BOX)
                box->SetFocusable(false);
            box->RepaintBounds();
        }
}

void CPathsPalette::Drop(int row)
{

    switch (g_drag.action)
    {
    case PATH_DROP_DUPLICATE:
        RepaintRow(m_commands->GetCurrentPathIndex());
        m_commands->SelectPath(row);
        m_commands->DuplicateCurrentPath();
        RepaintRow(m_commands->GetPathCount() - 1);
        break;
    case PATH_DROP_DELETE:
        m_commands->SelectPath(row);
        m_commands->DeleteCurrentPath();
        RefreshList();
        break;
    case PATH_DROP_MAKE_SELECTION:
        RepaintRow(m_commands->GetCurrentPathIndex());
        m_commands->SelectPath(row);
        m_commands->SelectFromPath();
        break;
    case PATH_DROP_WINDOW:
    {
        CImageDocument* target = g_drag.targetDocument;
        m_commands->SelectPath(row);
        if (g_drag.framed)
            if (IPaletteApplication* app = Application())
                app->DrawDocumentFrame(target);
        g_drag.framed = false;
        m_commands->CopyCurrentPathToWindow(target);
        break;
    }
    default:
        break;
    }
    g_drag = PathDragState();
    UpdateNodeButtons();
    m_pressedRow = -1;
}

void CPathsPalette::DrawRows(const CIntRect& update)
{
    CWindow* host = GetHostWindow();
    const CIntPoint size = m_container->GetSize();
    const CIntRect list(0, HEADER_HEIGHT + 1, size.x - SCROLL_BAR_SPACE, size.y);
    if (!host || !CIntRect::Intersects(update, list))
        return;
    const int count = m_commands->GetPathCount();
    const int clipping = m_commands->GetClippingPathIndex();
    int bottom = list.top;
    CRgbaBitmap picture(THUMBNAIL_SIDE, THUMBNAIL_SIDE);
    for (int row = m_commands->GetFirstVisibleRow(); row < count; ++row)
    {
        const CIntRect r = GetRowRect(row);
        if (r.top >= size.y)
            break;
        host->FillRectColor(r, g_uiHighlightColor);
        if (m_commands->IsCurrentPath(row))
            host->FillRectColor(CIntRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2),
                                g_uiFaceColor);
        if (CPathThumbnail* thumbnail = m_commands->GetPathThumbnail(row);
            thumbnail && picture.IsValid() && picture.Lock())
        {
            for (int y = 0; y < THUMBNAIL_SIDE; ++y)
                for (int x = 0; x < THUMBNAIL_SIDE; ++x)
                {
                    std::uint8_t* p = picture.PixelAddress(CIntPoint(x, y));
                    p[0] = thumbnail->GetPixel(x, y, 2);
                    p[1] = thumbnail->GetPixel(x, y, 1);
                    p[2] = thumbnail->GetPixel(x, y, 0);
                    p[3] = 255;
                }
            picture.Unlock();
            host->BlitImage(picture, CIntPoint(8, r.top + 3));
        }
        host->FrameRectBlack(
            CIntRect(7, r.top + 2, 8 + THUMBNAIL_SIDE + 1, r.top + 3 + THUMBNAIL_SIDE + 1));
        host->DrawLabelText(m_commands->GetPathName(row).c_str(),
                            CIntRect(51, r.top + 10, size.x - 36, r.top + 23), RGB(0, 0, 0),
                            DT_LEFT | DT_SINGLELINE, false, row == clipping, NAME_FONT_SIZE);
        host->DrawBlackLine(CIntPoint(0, r.top + ROW_HEIGHT), CIntPoint(r.right, r.top + ROW_HEIGHT));
        bottom = r.top + ROW_PITCH;
    }
    if (bottom < list.bottom)
        host->FillRectColor(CIntRect(list.left, bottom, list.right, list.bottom), g_uiHighlightColor);
    DisableMenuItems();
    UpdateMenuItems();
}

void CPathsPalette::Paint(const CIntRect& update)
{
    CPaletteBase::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !m_container)
        return;
    const CIntPoint size = m_container->GetSize();
    host->BeginDraw();
    host->IntersectClip(update);
    host->DrawBlackLine(CIntPoint(0, HEADER_HEIGHT), CIntPoint(size.x, HEADER_HEIGHT));
    DrawRows(update);
    if (size.y < HEADER_HEIGHT + 1)
        m_scrollBar->Hide();
    else
    {
        host->DrawGrowBox(update);
        m_scrollBar->Show();
    }
    host->EndDraw();
}

CPathsPalette* CreatePathsPalette(int commandId)
{
    auto* palette = new CPathsPalette(commandId);
    if (!palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
