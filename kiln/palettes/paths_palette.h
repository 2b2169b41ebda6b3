// The Paths palette: one row per named path (path collection) of the active document, the
// pen and path-selection buttons, the node-kind buttons and the path commands. It keeps no
// path state: CPathPaletteCommands reads and changes the active document.
#pragma once

#include <memory>
#include <string>

#include "kiln/palettes/placed_palette.h"

class CImageDocument;
class CPathCollection;
class CPathList;
class CPathThumbnail;
class CPopupMenu;
class CScrollBarControl;

// The palette's menu items; their string ids are their command ids.
enum PathsMenuCommand
{
    PATHS_MENU_NEW = 3191,
    PATHS_MENU_DELETE = 3192,
    PATHS_MENU_SAVE = 3193,
    PATHS_MENU_LOAD = 3194,
    PATHS_MENU_SELECT = 3195,
    PATHS_MENU_STROKE = 3196,
    PATHS_MENU_MAKE_CLIPPING = 3197,
    PATHS_MENU_REMOVE_CLIPPING = 3198,
};

// The palette's controls.
enum PathsPaletteControl
{
    PATHS_TITLE_BAR = 1,
    PATHS_TAB = 4,
    PATHS_MENU_BUTTON = 5,
    PATHS_PEN_BUTTON = 6,
    PATHS_SELECT_TOOL_BUTTON = 7,
    PATHS_SMOOTH_BUTTON = 8,
    PATHS_CUSP_BUTTON = 9,
    PATHS_SCROLL_BAR = 10,
    PATHS_MAKE_SELECTION_BOX = 11,
    PATHS_DELETE_BOX = 12,
    PATHS_NEW_BOX = 13,
};

// What a dragged row is over.
enum PathDropAction
{
    PATH_DROP_NONE = 0,
    PATH_DROP_DUPLICATE = 1,
    PATH_DROP_DELETE = 2,
    PATH_DROP_ROW = 3,
    PATH_DROP_MAKE_SELECTION = 5,
    PATH_DROP_WINDOW = 6,
};

// Every read and change of the palette on the active document; each does nothing (or answers
// 0, -1 or null) without one. Path i is row i.
class CPathPaletteCommands
{
public:
    CPathList* GetPathList() const;
    int GetPathCount() const;
    bool HasComposition() const;

    CPathCollection* GetCurrentPath() const;
    int GetCurrentPathIndex() const;
    bool IsCurrentPath(int index) const;
    // -1 for none; the selection path's drawing follows.
    void SelectPath(int index);

    // The collection's name, "Path <index + 1>" for one without a name.
    std::string GetPathName(int index) const;
    void RenameCurrentPath(const char* text);
    CPathThumbnail* GetPathThumbnail(int index) const;

    int GetClippingPathIndex() const;
    void MakeCurrentPathClipping();
    void ClearClippingPath();

    void NewPath();
    void DuplicateCurrentPath();
    // Recorded as the document's path undo; without that record nothing is deleted.
    void DeleteCurrentPath();
    // A copy goes into the document of the other window, which becomes active with the copy
    // current.
    void CopyCurrentPathToWindow(CImageDocument* target);
    void LoadPath();
    // True when the file was written.
    bool SavePath();
    void SelectFromPath();
    void StrokeCurrentPath();

    // 1 smooth, 2 cusp, 0 when no anchor is selected or their kinds differ.
    int GetSelectedNodeKind() const;
    void SetSelectedNodeKind(int kind);
    void MakeSelectedNodesSmooth();

    int GetFirstVisibleRow() const { return m_firstVisibleRow; }
    void SetFirstVisibleRow(int row) { m_firstVisibleRow = row; }

private:
    int m_firstVisibleRow = 0;
};

// The one controller of the running program.
CPathPaletteCommands& GetPathPaletteCommands();

class CPathsPalette : public CPlacedPalette
{
public:
    explicit CPathsPalette(int commandId);
    ~CPathsPalette() override;

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;
    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void Paint(const CIntRect& update) override;
    void SetSize(CIntPoint size) override;
    CIntPoint GetSize() const override;

    void DisableMenuItems();
    void UpdateMenuItems();
    // When the palette is the front tab: the scroll bar, the list and the menu follow the
    // active document.
    void Refresh();
    // The list and the menu follow the active document.
    void RefreshList();
    // The pen button shows pressed for the pen, the path-selection button for its tool.
    void SyncToolButtons(int tool);
    // The node-kind buttons follow the selected anchors.
    void UpdateNodeButtons();
    void SetNodeKind(int kind);
    void ToggleInsertionLine(int row);
    static CIntPoint SnapHeight(CIntPoint size);

    int GetPressedToolButton() const { return m_pressedTool; }
    CPopupMenu* GetMenu() const { return m_menu.get(); }
    // The row's rectangle (row counted from the first path), as the list lays it out.
    CIntRect GetRowRect(int row) const;

protected:
    void SaveFurtherKeys() override;
    void TakeSavedSize(CIntPoint size) override;

private:
    void UpdateScrollBar();
    void RepaintRow(int row);
    void RepaintList();
    void DrawRows(const CIntRect& update);
    int RowAt(CIntPoint point, int slack) const;
    void PressToolButton(int id);
    void DragRow(int row);
    void Drop(int row);

    CPathPaletteCommands* m_commands;
    CScrollBarControl* m_scrollBar = nullptr;
    std::unique_ptr<CPopupMenu> m_menu;
    int m_pressedRow = -1;
    int m_pressedTool = -1;
};
