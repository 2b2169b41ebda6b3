#include "kiln/palettes/tile_grid_palette.h"

#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr CIntPoint GRID_LARGEST_SIZE(20000, 20000);
constexpr int GRID_LABEL_HEIGHT = 9;
constexpr CursorId CURSOR_GRABBING_HAND = 40;
constexpr CursorId CURSOR_SIZE_NWSE = 41;

// A started cell counts whole.
int WholeCells(int length)
{
    return length <= 0 ? 0 : (length + GRID_TILE - 1) / GRID_TILE;
}

// In the face DrawLabelText gives the tile labels.
int MeasureLabel(const char* text)
{
    return CWindow::MeasureLabelText(text, GRID_LABEL_HEIGHT);
}

// Unscaled: a tile shows only the picture's top-left 32 x 32 pixels.
void DrawThumbnail(CWindow* host, CThumbnail* thumbnail, CIntPoint at)
{
    if (!thumbnail || !thumbnail->Lock())
        return;
    constexpr int SIDE = GRID_TILE - 16;
    CRgbaBitmap picture(SIDE, SIDE);
    if (picture.IsValid() && picture.Lock())
    {
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
            {
                std::uint8_t* p = picture.PixelAddress(CIntPoint(x, y));
                p[0] = *thumbnail->GetBluePixel(x, y);
                p[1] = *thumbnail->GetGreenPixel(x, y);
                p[2] = *thumbnail->GetRedPixel(x, y);
                p[3] = 255;
            }
        picture.Unlock();
        host->BlitImage(picture, at);
    }
    thumbnail->Unlock();
}

PalettePlace GridPlace(int firstKeyId, bool front, int index)
{
    PalettePlace place;
    place.firstKeyId = firstKeyId;
    place.window = 3;
    place.visible = true;
    place.front = front;
    place.index = index;
    place.size = GRID_MINIMUM_SIZE;
    return place;
}

} // namespace

CTileGridPalette::CTileGridPalette(int commandId, int firstKeyId, bool front, int index)
    : CPlacedPalette(commandId, GridPlace(firstKeyId, front, index), GRID_MINIMUM_SIZE,
                     g_uiFaceColor)
{
}

void CTileGridPalette::AddHeaderControls(int tabTextId)
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    new CPaletteTitleBar(c, GRID_TITLE_BAR, CIntPoint(GRID_MINIMUM_SIZE.x, 13), GetCommandId(),
                         true, false);
    new CPaletteTab(c, GRID_TAB, tabTextId, CIntPoint(5, 14), CIntPoint(50, 14), g_uiFaceColor,
                    g_uiTextColor);
}

void CTileGridPalette::AddListControls(int deleteHelpId, int newHelpId)
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    const CIntPoint size = GRID_MINIMUM_SIZE;
    new CScrollBarControl(c, GRID_SCROLL_BAR, CIntPoint(size.x - 15, 52),
                          CIntPoint(15, size.y - 66), 0, 0, 0, true);
    CControl* del = new CFrameBox(c, GRID_DELETE_BUTTON, CIntPoint(40, 35), CIntPoint(11, 14), 1);
    del->SetHelpFromString(deleteHelpId);
    del->SetFocusable(false);
    CControl* add = new CFrameBox(c, GRID_NEW_BUTTON, CIntPoint(10, 35), CIntPoint(11, 14), 0);
    add->SetHelpFromString(newHelpId);
}

void CTileGridPalette::MakeCopyName(const char* name, char* out)
{
    char copy[OBJECT_NAME_LENGTH + 1] = "";
    std::strncpy(copy, name, OBJECT_NAME_LENGTH);
    AppendCopySuffix(copy);
    std::strncpy(out, copy, NAME_ENTRY_BYTES - 1);
    out[NAME_ENTRY_BYTES - 1] = '\0';
}

void CTileGridPalette::AppendDuplicate(int dragged, const char* name)
{
    const int before = GetEntryCount();
    DuplicateEntry(dragged, name);
    if (GetEntryCount() == before)
        return;
    RedrawTile(dragged);
    RedrawTile(GetCurrentEntry());
    SelectEntry(GetEntryCount() - 1);
    RedrawTile(GetEntryCount() - 1);
}

void CTileGridPalette::OnDoubleClick(CIntPoint point)
{
    const int hit = HitTest(point);
    if (hit < 0)
        CPlacedPalette::OnDoubleClick(point);
    else
        OnEntryDoubleClick(hit);
}

int CTileGridPalette::RestoreRows(int firstRowKeyId, int selectedKeyId)
{
    RestoreFirstRow(ReadSettingInt(firstRowKeyId, 0));
    const int count = GetEntryCount();
    if (count <= 0)
        return -1;
    return std::clamp(ReadSettingInt(selectedKeyId, 0), 0, count - 1);
}

void CTileGridPalette::SaveRows(int firstRowKeyId, int selectedKeyId, int selected)
{
    WriteSettingInt(firstRowKeyId, GetScrollValue());
    WriteSettingInt(selectedKeyId, selected);
}

CTileGridPalette*& CTileGridPalette::DraggedPalette()
{
    static CTileGridPalette* palette = nullptr;
    return palette;
}

CIntPoint CTileGridPalette::SnapSize(CIntPoint size)
{
    int columns = std::max(1, WholeCells(size.x - 18));
    int rows = std::max(2, WholeCells(size.y - 54));
    return CIntPoint(18 + GRID_TILE * columns, 54 + GRID_TILE * rows);
}

std::string CTileGridPalette::FitTileLabel(const char* name, int (*measure)(const char* text))
{
    std::string label = name ? name : "";
    if (!measure)
        measure = MeasureLabel;
    if (measure(label.c_str()) <= GRID_TILE)
        return label;
    while (!label.empty() && measure(label.c_str()) > GRID_TILE)
        label.pop_back();
    if (!label.empty())
        label.back() = '.';
    return label + ".";
}

CIntPoint CTileGridPalette::GetPreferredSize() const
{
    int columns = std::max(1, GetColumns());
    int rows = (GetEntryCount() + columns - 1) / columns;
    return CIntPoint(GRID_MINIMUM_SIZE.x, std::max(GRID_MINIMUM_SIZE.y, 54 + GRID_TILE * rows));
}

int CTileGridPalette::GetColumns() const
{
    return (CPaletteBase::GetSize().x - 18) / GRID_TILE;
}

CIntRect CTileGridPalette::GetListArea() const
{
    CIntPoint size = CPaletteBase::GetSize();
    return CIntRect(0, GRID_LIST_TOP, size.x - 18, size.y);
}

CIntRect CTileGridPalette::GetTileRect(int index) const
{
    int columns = GetColumns();
    int i = index - GetFirstVisible();
    if (columns < 1 || i < 0)
        return CIntRect();
    int x = (i % columns) * GRID_TILE;
    int y = GRID_LIST_TOP + (i / columns) * GRID_TILE;
    return CIntRect(x, y, x + GRID_TILE, y + GRID_TILE);
}

int CTileGridPalette::HitTest(CIntPoint point) const
{
    if (!HasSet() || GetColumns() < 1)
        return -1;
    const int count = GetEntryCount();
    const int bottom = CPaletteBase::GetSize().y;
    for (int i = std::max(0, GetFirstVisible()); i < count; ++i)
    {
        CIntRect r = GetTileRect(i);
        if (r.top > bottom)
            break;
        if (r.ContainsPoint(point))
            return i;
    }
    return -1;
}

int CTileGridPalette::GetScrollValue() const
{
    CControl* bar = GetControl(GRID_SCROLL_BAR);
    return bar ? bar->GetValue() : 0;
}

void CTileGridPalette::UpdateScrollRange()
{
    auto* bar = dynamic_cast<CScrollBarControl*>(GetControl(GRID_SCROLL_BAR));
    const int columns = GetColumns();
    if (!bar || !HasSet() || columns < 1)
        return;
    const int visibleRows = GetListArea().Height() / GRID_TILE;
    const int totalRows = (GetEntryCount() + columns - 1) / columns;
    bar->SetPage(visibleRows);
    bar->SetRange(0, std::max(0, totalRows - visibleRows));
    if (totalRows - GetFirstVisible() / columns < visibleRows)
    {
        const int row = totalRows - visibleRows;
        SetFirstVisible(row >= 0 ? columns * row : 0);
        bar->SetValue(row, true);
        RedrawList();
    }
    if (totalRows - visibleRows > 0 && IsFrontTab())
        bar->Show();
}

void CTileGridPalette::OnScrolled()
{
    const int columns = GetColumns();
    if (!HasSet() || columns < 1)
        return;
    SetFirstVisible(columns * GetScrollValue());
    RedrawList();
}

void CTileGridPalette::RestoreFirstRow(int row)
{
    const int columns = GetColumns();
    if (!HasSet() || columns < 1)
        return;
    row = std::clamp(row, 0, std::max(0, GetEntryCount() / columns));
    SetFirstVisible(columns * row);
    if (CControl* bar = GetControl(GRID_SCROLL_BAR))
        bar->SetValue(row, false);
}

void CTileGridPalette::TakeSavedSize(CIntPoint size)
{
    CIntPoint snapped = SnapSize(size);
    if (size.y == 52)
        snapped.y = 52;
    SetSize(snapped);
}

void CTileGridPalette::SetButtonsEnabled(bool enabled)
{
    for (int id : {GRID_DELETE_BUTTON, GRID_NEW_BUTTON})
        if (CControl* button = GetControl(id))
        {
            if (id == GRID_NEW_BUTTON && m_newEnabledOutsideDrag)
                continue;
            button->SetFocusable(enabled);
            button->Repaint();
        }
}

void CTileGridPalette::RedrawTile(int index)
{
    if (m_host && index >= 0)
    {
        CIntRect r = GetTileRect(index);
        if (!r.IsEmpty())
            m_host->InvalidateRect(r);
    }
}

void CTileGridPalette::RedrawList()
{
    if (m_host)
        m_host->InvalidateRect(GetListArea());
}

void CTileGridPalette::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    const CIntPoint old = CPaletteBase::GetSize();
    if (m_host)
    {
        m_host->InvalidateRect(CIntRect(old.x - 16, 0, old.x, old.y));
        m_host->InvalidateRect(CIntRect(size.x - 16, 0, size.x, size.y));
        m_host->InvalidateRect(GetListArea());
    }
    CPaletteBase::SetSize(size);
    auto* bar = dynamic_cast<CScrollBarControl*>(GetControl(GRID_SCROLL_BAR));
    if (bar)
    {
        if (size.y < GRID_LIST_TOP)
            bar->Hide();
        else
        {
            const int value = bar->GetValue();
            bar->MoveTo(CIntPoint(size.x - 15, 52));
            bar->SetLength(size.y - 66);
            UpdateScrollRange();
            if (value <= bar->GetMaximum())
                bar->SetValue(value, true);
        }
    }
    if (CControl* title = GetControl(GRID_TITLE_BAR))
        title->Resize(CIntPoint(size.x, 13));
}

void CTileGridPalette::DrawSelectionMark(int index)
{
    if (!m_host || index < 0 || index >= GetEntryCount())
        return;
    CIntRect tile = GetTileRect(index);
    if (tile.IsEmpty())
        return;
    m_host->BeginDraw();
    m_host->PushDC();
    m_host->IntersectClip(GetListArea());
    m_host->InvertRectAt(CIntRect(tile.left, tile.top + 37, tile.right, tile.top + 48));
    m_host->DrawXorRect(CIntRect(tile.left + 7, tile.top + 4, tile.left + 41, tile.top + 38));
    m_host->PopDC();
    m_host->EndDraw();
}

void CTileGridPalette::DrawInsertionMark(int target, int side)
{
    if (!m_host || target < 0)
        return;
    CIntRect tile = GetTileRect(target);
    CIntPoint c(tile.right + 1, tile.top + 23);
    if (side == 0)
        c = CIntPoint(c.x + 1 - GetListArea().Width(), c.y + GRID_TILE);
    m_host->BeginDraw();
    for (int radius : {0, 1, 2})
        m_host->DrawXorEllipse(CIntRect(c.x - radius, c.y - radius, c.x + radius + 1,
                                        c.y + radius + 1));
    m_host->EndDraw();
}

void CTileGridPalette::Paint(const CIntRect& update)
{
    CPlacedPalette::Paint(update);
    if (!m_host)
        return;
    const CIntPoint size = CPaletteBase::GetSize();
    m_host->BeginDraw();
    m_host->PushDC();
    m_host->IntersectClip(update);
    m_host->DrawBlackLine(CIntPoint(0, 52), CIntPoint(size.x, 52));
    m_host->FillRectColor(CIntRect(size.x - 18, GRID_LIST_TOP, size.x - 16, size.y),
                          RGB(255, 255, 255));
    m_host->PopDC();
    const CIntRect list = GetListArea();
    if (CIntRect::Intersects(update, list))
    {
        CIntRect clip(std::max(update.left, list.left), std::max(update.top, list.top),
                      std::min(update.right, list.right), std::min(update.bottom, list.bottom));
        m_host->PushDC();
        m_host->IntersectClip(clip);
        const int count = HasSet() ? GetEntryCount() : 0;
        const int first = std::max(0, GetFirstVisible());
        const int columns = std::max(1, GetColumns());
        int i = first;
        for (; i < count; ++i)
        {
            CIntRect tile = GetTileRect(i);
            if (tile.top > size.y)
                break;
            m_host->FillRectColor(tile, RGB(255, 255, 255));
            m_host->PushDC();
            m_host->IntersectClip(CIntRect(tile.left + 8, tile.top + 5, tile.left + 40, tile.top + 37));
            DrawThumbnail(m_host, GetEntryThumbnail(i), CIntPoint(tile.left + 8, tile.top + 5));
            m_host->PopDC();
            std::string label = FitTileLabel(GetEntryName(i).c_str(), nullptr);
            m_host->DrawLabelText(label.c_str(),
                                  CIntRect(tile.left, tile.top + 37, tile.right, tile.top + 48),
                                  RGB(0, 0, 0), DT_CENTER | DT_BOTTOM | DT_SINGLELINE, false, false,
                                  GRID_LABEL_HEIGHT);
        }
        // The rest of the last row and everything below it.
        const int drawn = i - first;
        const int rowTop = GRID_LIST_TOP + (drawn / columns) * GRID_TILE;
        const int rowLeft = (drawn % columns) * GRID_TILE;
        if (rowLeft > 0)
        {
            m_host->FillRectColor(CIntRect(rowLeft, rowTop, list.right, rowTop + GRID_TILE),
                                  RGB(255, 255, 255));
            m_host->FillRectColor(CIntRect(0, rowTop + GRID_TILE, list.right, size.y),
                                  RGB(255, 255, 255));
        }
        else
            m_host->FillRectColor(CIntRect(0, rowTop, list.right, size.y), RGB(255, 255, 255));
        m_host->PopDC();
        if (HasSet())
            DrawSelectionMark(GetCurrentEntry());
    }
    m_host->EndDraw();
    CControl* bar = GetControl(GRID_SCROLL_BAR);
    if (size.y < GRID_LIST_TOP)
    {
        if (bar)
            bar->Hide();
    }
    else
    {
        m_host->DrawGrowBox(update);
        if (bar && IsFrontTab())
            bar->Show();
    }
}

int CTileGridPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    const CIntPoint size = CPaletteBase::GetSize();
    // The dragged tile is held in the hand wherever it goes.
    if (DraggedPalette() == this)
    {
        *cursor = CURSOR_GRABBING_HAND;
        if (rect)
            *rect = CIntRect(0, 0, size.x, size.y);
        return 1;
    }
    const int hit = HitTest(point);
    if (hit >= 0)
    {
        *cursor = CURSOR_POINTING_HAND;
        if (rect)
            *rect = GetTileRect(hit);
        return 1;
    }
    CIntRect grow(size.x - 15, size.y - 16, size.x, size.y);
    if (size.y >= GRID_LIST_TOP && grow.ContainsPoint(point))
    {
        *cursor = CURSOR_SIZE_NWSE;
        if (rect)
            *rect = grow;
        return 1;
    }
    return CPlacedPalette::GetCursor(point, rect, cursor);
}

void CTileGridPalette::OnButtonDown(CIntPoint point)
{
    const CIntPoint size = CPaletteBase::GetSize();
    CIntRect grow(size.x - 15, size.y - 16, size.x, size.y);
    if (m_host && grow.ContainsPoint(point))
    {
        CIntPoint tracked = m_host->TrackResize(point, GRID_MINIMUM_SIZE, GRID_LARGEST_SIZE);
        SetSize(SnapSize(tracked));
        m_pressed = -1;
        return;
    }
    const int hit = HitTest(point);
    m_pressed = hit;
    if (hit < 0)
    {
        CPlacedPalette::OnButtonDown(point);
        return;
    }
    if (hit != GetCurrentEntry())
    {
        DrawSelectionMark(GetCurrentEntry());
        DrawSelectionMark(hit);
        OnPressSelects(hit);
    }
    if (!m_host)
        return;
    const CIntRect tile = GetTileRect(hit);
    while (m_host->IsLeftButtonDownNow())
    {
        CIntPoint p;
        m_host->GetMousePosition(&p);
        if (!tile.ContainsPoint(p))
        {
            DragTile(hit);
            return;
        }
        PumpWaitingMessages();
    }
    m_host->CaptureMouse();
}

void CTileGridPalette::OnButtonUp(CIntPoint point)
{
    if (m_host)
        m_host->ReleaseMouse();
    CPlacedPalette::OnButtonUp(point);
}

void CTileGridPalette::DragTile(int index)
{
    const CIntRect tile = GetTileRect(index);
    const int x = tile.left, y = tile.top;
    const CIntPoint outline[] = {{x, y + 37},      {x + 8, y + 37},  {x + 8, y + 5},
                                 {x + 40, y + 5},  {x + 40, y + 37}, {x + 48, y + 37},
                                 {x + 48, y + 48}, {x, y + 48},      {x, y + 37}};
    m_deleteHover = m_newHover = false;
    SetButtonsEnabled(true);
    m_dropMode = GRID_DROP_NONE;
    m_target = -1;
    DraggedPalette() = this;
    m_host->TrackRubberBand(CIntPoint(x + 24, y + 29), outline, 9, &CTileGridPalette::OnTrackMove);
    DraggedPalette() = nullptr;
    if (CControl* del = GetControl(GRID_DELETE_BUTTON))
        del->SetValue(0, false);
    if (CControl* add = GetControl(GRID_NEW_BUTTON))
        add->SetValue(0, false);
    SetButtonsEnabled(false);
    const int mode = m_dropMode;
    const int target = m_target;
    if (mode == GRID_DROP_PLACE)
        DrawInsertionMark(target, m_side);
    m_target = -1;
    m_dropMode = GRID_DROP_NONE;
    OnDrop(mode, index, target);
    UpdateScrollRange();
}

void CTileGridPalette::OnTrackMove()
{
    if (CTileGridPalette* palette = DraggedPalette())
        palette->TrackDrop();
}

void CTileGridPalette::TrackDrop()
{
    CIntPoint p;
    m_host->GetMousePosition(&p);
    CControl* del = GetControl(GRID_DELETE_BUTTON);
    CControl* add = GetControl(GRID_NEW_BUTTON);
    const bool overDelete = del && del->HitTest(p);
    const bool overNew = !overDelete && add && add->HitTest(p);
    if (overDelete != m_deleteHover && del)
    {
        m_deleteHover = overDelete;
        del->SetValue(overDelete ? 1 : 0, true);
    }
    if (overDelete)
        m_dropMode = GRID_DROP_DELETE;
    if (overNew != m_newHover && add)
    {
        m_newHover = overNew;
        add->SetValue(overNew ? 1 : 0, true);
    }
    if (overNew)
        m_dropMode = GRID_DROP_NEW;
    if (!overDelete && !overNew)
    {
        const CIntRect list = GetListArea();
        if (list.ContainsPoint(p))
        {
            CIntPoint probe;
            int side;
            if (p.x < 24)
            {
                probe = CIntPoint(p.x + list.Width() - 24, p.y - GRID_TILE);
                side = 0;
            }
            else
            {
                probe = CIntPoint(p.x - 24, p.y);
                side = 1;
            }
            const int hit = HitTest(probe);
            if (hit < 0)
            {
                DrawInsertionMark(m_target, m_side);
                m_target = -1;
                m_dropMode = GRID_DROP_NONE;
            }
            else if (hit != m_target)
            {
                DrawInsertionMark(m_target, m_side);
                m_side = side;
                DrawInsertionMark(hit, side);
                m_target = hit;
                m_dropMode = GRID_DROP_PLACE;
            }
        }
        else
            m_dropMode = GRID_DROP_NONE;
    }
    if (m_target >= 0 && m_dropMode != GRID_DROP_PLACE)
    {
        DrawInsertionMark(m_target, m_side);
        m_target = -1;
    }
}
