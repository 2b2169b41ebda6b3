// The Objects palette: the active document's objects as rows, topmost first, with their
// thumbnails, names, sizes, view and lock marks; the header sets the selected objects' blend
// mode and opacity. Rows are dragged to reorder them, onto the new and delete buttons, onto the
// Brushes and Textures palettes and onto other document windows. Every read and change goes
// through the application's CObjectPaletteCommands.
#pragma once

#include "kiln/palettes/row_list_palette.h"

class CDocumentWindow;
class CObjectPaletteCommands;
class CPopupMenu;

// What a row dropped at the end of a drag does.
enum ObjectDropAction
{
    OBJECT_DROP_NONE = 0,
    OBJECT_DROP_NEW = 1,
    OBJECT_DROP_DELETE = 2,
    OBJECT_DROP_ROW = 3,
    OBJECT_DROP_BRUSHES = 4,
    OBJECT_DROP_TEXTURES = 5,
    OBJECT_DROP_WINDOW = 6,
};

// One drag at a time.
struct ObjectDragState
{
    int action = OBJECT_DROP_NONE;
    int targetRow = -1;
    CDocumentWindow* targetWindow = nullptr;
    bool windowFramed = false;
    bool deleteLit = false;
    bool newLit = false;
    bool brushesLit = false;
    bool texturesLit = false;
    CIntPoint dropPoint;
};

// Geometry of the list.
constexpr int OBJECTS_HEADER_HEIGHT = 78;
constexpr int OBJECTS_ROW_PITCH = 39;
constexpr int OBJECTS_ROW_HEIGHT = 38;
constexpr int OBJECTS_WIDTH = 210;
constexpr int OBJECTS_HEIGHT = 154;

class CObjectsPalette final : public CRowListPalette
{
public:
    explicit CObjectsPalette(int commandId);
    ~CObjectsPalette() override;

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;
    void DisableMenuItems() override;
    void UpdateMenuItems() override;
    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void SetSize(CIntPoint size) override;
    CIntPoint GetSize() const override;

    // The active document, its objects or the selection changed.
    void Refresh();
    void InvalidateList() override;
    void RefreshControls();
    void InvalidateSelectedRows();
    void UpdateScrollBar() override;
    static CIntPoint SnapHeight(CIntPoint size);

    // A click on row r (counted from the top of the whole list) with the modifier keys held now.
    void ClickRow(int row);

    CObjectPaletteCommands* GetController() const { return m_controller; }
    CPopupMenu* GetMenu() const { return m_menu; }
    int GetPressedRow() const { return m_pressedRow; }
    bool AreHeaderControlsShown() const { return m_headerShown; }
    static const ObjectDragState& GetDragState() { return s_drag; }
    // The palette whose row is being dragged, or null.
    static CObjectsPalette* GetDragPalette();

    // The drag after a press on a row, its move step with the pointer in palette and screen
    // coordinates, and the drop.
    void DragRow();
    void OnDragMove(CIntPoint point, CIntPoint screen);
    void Drop();

protected:
    void TakeSavedSize(CIntPoint size) override;
    bool GetListRows(int* count, int* first) const override;
    void SetFirstListRow(int row) override;
    void DrawList(const CIntRect& clip) override;

private:
    void ShowHeaderControls();
    void DrawRows(const CIntRect& update);
    int HitRow(CIntPoint point, int extra) const;
    void InvalidateCell(int row, int columnLeft);
    void InvalidateRow(int row);
    void ToggleInsertionLine(int row);
    void ClearDropFeedback();

    CObjectPaletteCommands* m_controller = nullptr;
    CPopupMenu* m_menu = nullptr;
    int m_pressedRow = -1;
    bool m_headerShown = true;

    static ObjectDragState s_drag;
    static CObjectsPalette* s_dragging;
};
