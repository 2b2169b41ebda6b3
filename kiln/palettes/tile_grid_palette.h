// A palette that shows named pictures as a grid of 48 x 48 tiles under a header, one of them
// current, with a vertical scroll bar, a grow box, and tiles dragged onto New, Delete or
// another place in the list. The Brushes and Textures palettes are both this grid over their
// own sets.
#pragma once

#include <string>

#include "kiln/palettes/placed_palette.h"

class CThumbnail;

// Controls shared by the grid palettes.
constexpr int GRID_TITLE_BAR = 1;
constexpr int GRID_TAB = 4;
constexpr int GRID_SCROLL_BAR = 5;
constexpr int GRID_DELETE_BUTTON = 6;
constexpr int GRID_NEW_BUTTON = 7;

constexpr int GRID_TILE = 48;
constexpr int GRID_LIST_TOP = 53;
constexpr CIntPoint GRID_MINIMUM_SIZE(210, 150);

// Where a dragged tile was let go.
enum GridDropMode
{
    GRID_DROP_NONE = 0,
    GRID_DROP_NEW = 1,
    GRID_DROP_DELETE = 2,
    GRID_DROP_PLACE = 3,
};

class CTileGridPalette : public CPlacedPalette
{
public:
    // Both grids sit in the third group window at the smallest size; front and index give
    // their tab.
    CTileGridPalette(int commandId, int firstKeyId, bool front, int index);

    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    void OnButtonDown(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    // A double click on a tile goes to OnEntryDoubleClick; elsewhere it is the palette's.
    void OnDoubleClick(CIntPoint point) override;
    void Paint(const CIntRect& update) override;
    void SetSize(CIntPoint size) override;
    // 210 wide and as tall as every row needs, at least 150. (GetSize stays the size shown:
    // the group window fits itself and saves the place by it.)
    CIntPoint GetPreferredSize() const;

    // A size on the grid: whole 48-pixel columns and at least two rows; a started column or
    // row counts whole.
    static CIntPoint SnapSize(CIntPoint size);
    // "name" cut to fit a tile: the longest prefix that fits 48 pixels, its last character
    // replaced by "." and one more "." after it. Names that fit stay whole.
    static std::string FitTileLabel(const char* name, int (*measure)(const char* text));
    // "name" with " copy" after it, cut to NAME_ENTRY_BYTES - 1 characters for the name
    // entry.
    static void MakeCopyName(const char* name, char* out);

    int GetColumns() const;
    CIntRect GetListArea() const;
    CIntRect GetTileRect(int index) const;
    // The entry whose tile holds the point (edges included), or -1.
    int HitTest(CIntPoint point) const;
    int GetPressedEntry() const { return m_pressed; }
    // Page and range of the scroll bar from the entry count, and the list scrolled back when
    // fewer rows than fit remain below the first visible one.
    void UpdateScrollRange();
    void RedrawTile(int index);
    void RedrawList();

protected:
    // The set shown; all answer for a set without entries.
    virtual int GetEntryCount() const = 0;
    virtual int GetFirstVisible() const = 0;
    virtual void SetFirstVisible(int first) = 0;
    virtual int GetCurrentEntry() const = 0;
    virtual std::string GetEntryName(int index) const = 0;
    virtual CThumbnail* GetEntryThumbnail(int index) const = 0;
    // A set is there at all.
    virtual bool HasSet() const = 0;
    // A press chose another entry than the current one; the mark has moved already.
    virtual void OnPressSelects(int index) = 0;
    // The entry becomes current and the controls that show the current one follow.
    virtual void SelectEntry(int index) = 0;
    // Appends a copy of the entry under the name; the count stays when that failed.
    virtual void DuplicateEntry(int index, const char* name) = 0;
    virtual void OnEntryDoubleClick(int index) = 0;
    // A dragged entry was let go; the scroll range is brought up to date after it.
    virtual void OnDrop(int mode, int dragged, int target) = 0;
    // The tracking callback finds the palette being dragged through this.
    static CTileGridPalette*& DraggedPalette();

    // The title bar and the tab, then (after any controls of the header) the scroll bar and
    // the Delete and New boxes with their help texts. Delete never takes the focus.
    void AddHeaderControls(int tabTextId);
    void AddListControls(int deleteHelpId, int newHelpId);
    // A copy of the dragged entry under the name, made current at the end of the list.
    void AppendDuplicate(int dragged, const char* name);

    void DrawSelectionMark(int index);
    void DrawInsertionMark(int target, int side);
    // The scroll bar's value is the first visible row.
    void OnScrolled();
    // The size the settings gave: snapped, except that a height of 52 shows only the header.
    void TakeSavedSize(CIntPoint size) override;
    // The first visible row and the scroll bar from a stored row, clamped to count / columns.
    void RestoreFirstRow(int row);
    // The first visible row from its key, then the stored current entry clamped to the
    // entries; -1 (and that key unread) when there are none.
    int RestoreRows(int firstRowKeyId, int selectedKeyId);
    void SaveRows(int firstRowKeyId, int selectedKeyId, int selected);
    int GetScrollValue() const;
    void SetButtonsEnabled(bool enabled);

    // The New button keeps its enabled look outside a drag (the Brushes palette's).
    bool m_newEnabledOutsideDrag = false;

private:
    void DragTile(int index);
    void TrackDrop();
    static void OnTrackMove();

    int m_pressed = -1;
    // The one drag at a time.
    int m_dropMode = GRID_DROP_NONE;
    int m_target = -1;
    int m_side = 1;
    bool m_deleteHover = false;
    bool m_newHover = false;
};
