#include "kiln/palettes/row_list_palette.h"

#include <algorithm>

#include "kiln/ui/controls.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr CursorId CURSOR_SIZE_CORNER = 41;

} // namespace

CRowListPalette::CRowListPalette(int commandId, const PalettePlace& place, CIntPoint size,
                                 const RowListGeometry& geometry)
    : CPlacedPalette(commandId, place, size, g_uiFaceColor), m_geometry(geometry)
{
}

CIntRect CRowListPalette::GetRowRect(int visibleIndex) const
{
    const int w = CPaletteBase::GetSize().x;
    const int top = GetListTop() + m_geometry.rowPitch * visibleIndex;
    return CIntRect(0, top, w - 16, top + m_geometry.rowHeight);
}

int CRowListPalette::GetConsideredRowCount() const
{
    int count = 0;
    int first = 0;
    if (!GetListRows(&count, &first))
        return 0;
    const int h = CPaletteBase::GetSize().y;
    const int rows = std::max(h - m_geometry.headerHeight, 0) / m_geometry.rowHeight + 2;
    return std::max(std::min(rows, count - first), 0);
}

int CRowListPalette::HitCell(CIntPoint point, int columnLeft) const
{
    if (point.x < columnLeft || point.x >= columnLeft + m_geometry.cellWidth)
        return -1;
    const int count = GetConsideredRowCount();
    for (int i = 0; i < count; ++i)
    {
        const int top = GetRowRect(i).top;
        if (point.y >= top && point.y < top + m_geometry.cellHeight)
        {
            int rows = 0;
            int first = 0;
            GetListRows(&rows, &first);
            return first + i;
        }
    }
    return -1;
}

CIntPoint CRowListPalette::SnapRowHeight(CIntPoint size, int headerHeight, int rowPitch,
                                         int minimumRows)
{
    const int above = size.y - headerHeight;
    const int rows = above > 0 ? (above + rowPitch - 1) / rowPitch : 0;
    return CIntPoint(size.x, std::max(rows, minimumRows) * rowPitch + headerHeight);
}

void CRowListPalette::DrawCheckMark(CIntPoint at)
{
    for (int dy = 0; dy < 2; ++dy)
    {
        const CIntPoint a(at.x, at.y + dy);
        const CIntPoint b(at.x + 2, at.y + 2 + dy);
        const CIntPoint c(at.x + 8, at.y - 4 + dy);
        m_host->DrawBlackLine(a, b);
        m_host->DrawBlackLine(b, c);
    }
}

int CRowListPalette::GetRowListCursor(CIntPoint point, int rows, const CIntRect& corner,
                                      CIntRect* rect, CursorId* cursor) const
{
    const CIntPoint size = CPaletteBase::GetSize();
    const CIntRect list(0, GetListTop(), size.x - 16, GetListTop() + m_geometry.rowPitch * rows);
    if (list.ContainsPoint(point))
    {
        *cursor = CURSOR_POINTING_HAND;
        if (rect)
            *rect = list;
        return 1;
    }
    if (size.y > m_geometry.headerHeight && corner.ContainsPoint(point))
    {
        *cursor = CURSOR_SIZE_CORNER;
        if (rect)
            *rect = corner;
        return 1;
    }
    return 0;
}

void CRowListPalette::InvalidateMarkColumns(CIntPoint size)
{
    const CIntPoint old = CPaletteBase::GetSize();
    if (m_host)
        m_host->InvalidateTwoRects(CIntRect(old.x - 76, 0, old.x, old.y),
                                   CIntRect(size.x - 76, 0, size.x, size.y));
}

void CRowListPalette::PlaceScrollBar(CIntPoint size)
{
    if (size.y < GetListTop())
        m_scrollBar->Hide();
    else
    {
        const int position = m_scrollBar->GetValue();
        m_scrollBar->MoveTo(CIntPoint(size.x - 15, m_geometry.headerHeight));
        m_scrollBar->SetLength(size.y - m_geometry.headerHeight - 14);
        UpdateScrollBar();
        m_scrollBar->SetValue(position, true);
    }
}

void CRowListPalette::ClearScrollBar()
{
    m_scrollBar->SetRange(0, 0);
    if (IsFrontTab())
        m_scrollBar->Show();
}

void CRowListPalette::FitScrollBar(int rows)
{
    const int h = CPaletteBase::GetSize().y;
    const int page = std::max(h - m_geometry.headerHeight, 0) / m_geometry.rowHeight;
    const int maximum = std::max(rows - page, 0);
    m_scrollBar->SetPage(std::max(page, 1));
    m_scrollBar->SetRange(0, maximum);
    int count = 0;
    int first = 0;
    GetListRows(&count, &first);
    if (rows - first < page)
    {
        if (rows - page >= 0)
            SetFirstListRow(rows - page);
        else if (first != 0)
            SetFirstListRow(0);
        GetListRows(&count, &first);
        m_scrollBar->SetValue(first, true);
        InvalidateList();
    }
    else
        m_scrollBar->SetValue(first, true);
    if (IsFrontTab() && maximum > 0)
        m_scrollBar->Show();
}

void CRowListPalette::Paint(const CIntRect& update)
{
    if (!m_host || !m_container)
        return;
    const CIntPoint size = CPaletteBase::GetSize();
    const CIntRect clip = CIntRect::Intersect(update, CIntRect(0, 0, size.x, size.y));
    m_host->BeginDraw();
    CPlacedPalette::Paint(update);
    const int pushed = m_host->PushDC();
    m_host->IntersectClip(clip);
    m_host->DrawBlackLine(CIntPoint(0, m_geometry.headerHeight),
                          CIntPoint(size.x, m_geometry.headerHeight));
    if (CIntRect::Intersects(clip, CIntRect(0, GetListTop(), size.x - 16, size.y)))
        DrawList(clip);
    if (pushed)
        m_host->PopDC();
    if (size.y < GetListTop())
        m_scrollBar->Hide();
    else
    {
        m_host->DrawGrowBox(update);
        m_scrollBar->Show();
    }
    m_host->EndDraw();
}
