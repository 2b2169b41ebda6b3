// A palette that lists rows below a fixed header, at a fixed pitch, with a scroll bar on the
// right and a grow box in the corner. The Objects and Channels palettes are such lists; they
// differ in what a row shows and holds, not in how the list is laid out, scrolled and painted.
#pragma once

#include "kiln/palettes/placed_palette.h"

class CScrollBarControl;

// How the rows sit below the header; a cell is the view (or mask, lock) mark of a row.
struct RowListGeometry
{
    int headerHeight = 0;
    int rowPitch = 0;
    int rowHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};

class CRowListPalette : public CPlacedPalette
{
public:
    CRowListPalette(int commandId, const PalettePlace& place, CIntPoint size,
                    const RowListGeometry& geometry);

    void Paint(const CIntRect& update) override;
    virtual void UpdateScrollBar() = 0;

    // Rectangle of row r counted from the first visible row.
    CIntRect GetRowRect(int visibleIndex) const;
    // The number of rows considered for drawing and hits.
    int GetConsideredRowCount() const;

protected:
    // The rows of the list and the first one shown; false while there is nothing to list.
    virtual bool GetListRows(int* count, int* first) const = 0;
    virtual void SetFirstListRow(int row) = 0;
    // The rows below the header, inside the painting clip.
    virtual void DrawList(const CIntRect& clip) = 0;

    // The height of size rounded up to whole rows, at least minimumRows of them.
    static CIntPoint SnapRowHeight(CIntPoint size, int headerHeight, int rowPitch,
                                   int minimumRows);
    // The row (whole list) whose cell of the column holds the point; -1 for none.
    int HitCell(CIntPoint point, int columnLeft) const;
    void DrawCheckMark(CIntPoint at);
    // The pointing hand over the first rows rows, the sizing cursor over the grow box's corner;
    // 0 elsewhere.
    int GetRowListCursor(CIntPoint point, int rows, const CIntRect& corner, CIntRect* rect,
                         CursorId* cursor) const;
    // The mark columns at the right edge, at the present width and at the coming one.
    void InvalidateMarkColumns(CIntPoint size);
    // Moves the bar along the right edge and keeps its position; hidden when folded to the
    // header.
    void PlaceScrollBar(CIntPoint size);
    // Page and range of the bar for rows rows; a list scrolled past its end moves back so that
    // it fills the page.
    void FitScrollBar(int rows);
    // No document: an empty bar.
    void ClearScrollBar();
    // The list part of the palette wants painting again.
    virtual void InvalidateList() = 0;

    int GetListTop() const { return m_geometry.headerHeight + 1; }

    RowListGeometry m_geometry;
    CScrollBarControl* m_scrollBar = nullptr;
};
