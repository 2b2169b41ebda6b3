#include "kiln/palettes/channels_palette.h"

#include <win32.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "kiln/foundation/font_measure.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

enum ChannelsControl
{
    ID_TITLE = 1,
    ID_TAB = 4,
    ID_SCROLL = 5,
    ID_VIEW_LABEL = 6,
    ID_MASK_LABEL = 7,
    ID_SELECTION = 8,
    ID_DELETE = 9,
    ID_NEW = 10,
};

constexpr int LIST_TOP = CHANNELS_HEADER_HEIGHT + 1;
constexpr int CELL_WIDTH = 30;
constexpr int CELL_HEIGHT = 22;
constexpr int DRAG_SLACK = 9;
constexpr CursorId CURSOR_HAND_GRAB = 40;
constexpr COLORREF BLACK = RGB(0, 0, 0);

PalettePlace ChannelsPlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_CHANNELS_BOX_PLACE;
    place.window = 4;
    place.visible = true;
    place.front = false;
    place.index = 1;
    place.size = CIntPoint(CHANNELS_WIDTH, CHANNELS_HEIGHT);
    return place;
}

int FontHeight()
{
    return GetFontHeight(0, 9);
}

// Begin ... End around one action.
class CAttachment
{
public:
    explicit CAttachment(CChannelsContext* context)
        : m_context(context), m_attached(context && context->Begin())
    {
    }
    ~CAttachment()
    {
        if (m_context)
            m_context->End();
    }
    CAttachment(const CAttachment&) = delete;
    CAttachment& operator=(const CAttachment&) = delete;
    bool IsAttached() const { return m_attached; }

private:
    CChannelsContext* m_context;
    bool m_attached;
};

} // namespace

CChannelsPalette::CChannelsPalette(int commandId, CChannelsContext* context)
    : CRowListPalette(commandId, ChannelsPlace(), CIntPoint(CHANNELS_WIDTH, CHANNELS_HEIGHT),
                      RowListGeometry{CHANNELS_HEADER_HEIGHT, CHANNELS_ROW_PITCH,
                                      CHANNELS_ROW_HEIGHT, CELL_WIDTH, CELL_HEIGHT}),
      m_context(context)
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    const int fh = FontHeight();
    auto* title = new CPaletteTitleBar(c, ID_TITLE, CIntPoint(CHANNELS_WIDTH, 13), commandId,
                                       true, true);
    title->SetFoldedRect(CIntRect(0, 0, CHANNELS_WIDTH, CHANNELS_HEADER_HEIGHT));
    new CPaletteTab(c, ID_TAB, IDS_CHANNELS_CAPTION, CIntPoint(5, 14), CIntPoint(50, 14),
                    g_uiFaceColor, BLACK);
    new CLabel(c, ID_VIEW_LABEL, CIntPoint(138, 50 - fh),
               CIntPoint(GetStringWidth(IDS_OBJECTS_VIEW, 0, 9), fh), IDS_OBJECTS_VIEW);
    new CLabel(c, ID_MASK_LABEL, CIntPoint(168, 50 - fh),
               CIntPoint(GetStringWidth(IDS_CHANNELS_MASK, 0, 9), fh), IDS_CHANNELS_MASK);
    m_scrollBar = new CScrollBarControl(c, ID_SCROLL, CIntPoint(195, CHANNELS_HEADER_HEIGHT),
                                        CIntPoint(GetSystemMetrics(SM_CXVSCROLL), 62), 0, 0, 0,
                                        true);
    auto* selection = new CFrameBox(c, ID_SELECTION, CIntPoint(10, 35), CIntPoint(11, 14), 2);
    selection->SetHelpFromString(IDS_CHANNELS_SELECTION_HELP);
    selection->SetFocusable(false);
    auto* bin = new CFrameBox(c, ID_DELETE, CIntPoint(70, 35), CIntPoint(11, 14), 1);
    bin->SetHelpFromString(IDS_CHANNELS_DELETE_HELP);
    bin->SetFocusable(false);
    auto* page = new CFrameBox(c, ID_NEW, CIntPoint(40, 35), CIntPoint(11, 14), 0);
    page->SetHelpFromString(IDS_CHANNELS_NEW_HELP);
    m_valid = m_context != nullptr;
}

CChannelsPalette::~CChannelsPalette() = default;

bool CChannelsPalette::IsValid()
{
    if (!m_context)
        m_valid = false;
    return m_valid && IsReady();
}

// --- geometry ---

bool CChannelsPalette::GetListRows(int* count, int* first) const
{
    if (!m_context || !m_context->IsAttached())
        return false;
    *count = m_context->GetRowCount();
    *first = m_context->GetFirstVisibleRow();
    return true;
}

void CChannelsPalette::SetFirstListRow(int row)
{
    m_context->SetFirstVisibleRow(row);
}

CIntPoint CChannelsPalette::SnapHeight(CIntPoint size)
{
    return SnapRowHeight(size, CHANNELS_HEADER_HEIGHT, CHANNELS_ROW_PITCH, 3);
}

CIntPoint CChannelsPalette::GetSize() const
{
    CAttachment attachment(m_context);
    const int rows = attachment.IsAttached() ? m_context->GetRowCount() : 0;
    if (rows == 0)
        return CIntPoint(CHANNELS_WIDTH, CHANNELS_HEIGHT);
    return CIntPoint(CHANNELS_WIDTH,
                     std::max(rows, 4) * CHANNELS_ROW_PITCH + CHANNELS_HEADER_HEIGHT);
}

void CChannelsPalette::TakeSavedSize(CIntPoint size)
{
    CIntPoint snapped = SnapHeight(CIntPoint(std::max(size.x, CHANNELS_WIDTH), size.y));
    if (snapped.y < CHANNELS_HEIGHT)
        snapped.y = CHANNELS_HEADER_HEIGHT;
    SetSize(snapped);
}

void CChannelsPalette::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    InvalidateMarkColumns(size);
    const int w = size.x;
    const int fh = FontHeight();
    CPlacedPalette::SetSize(size);
    GetControl(ID_VIEW_LABEL)->MoveTo(CIntPoint(w - 72, 50 - fh));
    GetControl(ID_MASK_LABEL)->MoveTo(CIntPoint(w - 42, 50 - fh));
    PlaceScrollBar(size);
    GetControl(ID_TITLE)->Resize(CIntPoint(w, 13));
}

// --- refreshing ---

void CChannelsPalette::InvalidateList()
{
    if (!m_host)
        return;
    const CIntPoint size = CPaletteBase::GetSize();
    m_host->InvalidateRect(CIntRect(0, 28, size.x, size.y));
}

void CChannelsPalette::Refresh()
{
    if (!m_container || !m_host || !IsFrontTab())
        return;
    UpdateScrollBar();
    InvalidateList();
}

void CChannelsPalette::UpdateScrollBar()
{
    if (!m_scrollBar || !m_context)
        return;
    if (!m_context->HasComposition())
    {
        ClearScrollBar();
        return;
    }
    CAttachment attachment(m_context);
    FitScrollBar(attachment.IsAttached() ? m_context->GetRowCount() : 0);
}

// --- painting ---

void CChannelsPalette::DrawRows()
{
    const CIntPoint size = CPaletteBase::GetSize();
    const int w = size.x;
    int bottom = LIST_TOP;
    CAttachment attachment(m_context);
    if (attachment.IsAttached())
    {
        const int first = m_context->GetFirstVisibleRow();
        const int count = m_context->GetRowCount();
        const int viewLeft = w - 76;
        const int maskLeft = w - 46;
        for (int row = first; row < count; ++row)
        {
            const CIntRect r = GetRowRect(row - first);
            if (r.top >= size.y)
                break;
            m_host->FillRectColor(r, RGB(255, 255, 255));
            if (m_context->IsRowSelected(row))
                m_host->FillRectColor(r.Inflate(-2, -2), g_uiFaceColor);
            char name[64] = "";
            m_context->GetRowName(row, name, sizeof(name));
            m_host->DrawLabelText(name, CIntRect(12, r.top + 3, viewLeft, r.top + 16), BLACK,
                                  DT_LEFT, false, false, 9);
            m_host->DrawXorDottedLine(CIntPoint(viewLeft, r.top + 1),
                                      CIntPoint(viewLeft, r.top + 17));
            m_host->DrawXorDottedLine(CIntPoint(maskLeft, r.top + 1),
                                      CIntPoint(maskLeft, r.top + 17));
            if (m_context->IsRowViewed(row))
                DrawCheckMark(CIntPoint(viewLeft + 8, r.top + 9));
            if (m_context->IsRowMasked(row))
                DrawCheckMark(CIntPoint(maskLeft + 8, r.top + 9));
            m_host->DrawBlackLine(CIntPoint(0, r.top + 18), CIntPoint(w - 16, r.top + 18));
            bottom = r.top + CHANNELS_ROW_PITCH;
        }
    }
    if (bottom < size.y)
        m_host->FillRectColor(CIntRect(0, bottom, w - 16, size.y), g_uiHighlightColor);
}

void CChannelsPalette::DrawList(const CIntRect&)
{
    DrawRows();
}

// --- notifications ---

void CChannelsPalette::OnControlNotify(int id)
{
    if (id != ID_SCROLL && id != ID_NEW)
        return;
    {
        CAttachment attachment(m_context);
        if (!attachment.IsAttached())
        {
            MessageBeep(0);
            return;
        }
        if (id == ID_SCROLL)
        {
            m_context->SetFirstVisibleRow(m_scrollBar->GetValue());
            if (m_host)
            {
                const CIntPoint size = CPaletteBase::GetSize();
                m_host->InvalidateRect(CIntRect(0, 28, size.x - 16, size.y));
            }
            return;
        }
        m_context->NewChannel();
    }
    Refresh();
}

// --- the mouse ---

int CChannelsPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    const CIntPoint size = CPaletteBase::GetSize();
    int rows = 0;
    {
        CAttachment attachment(m_context);
        if (attachment.IsAttached())
            rows = std::min((size.y - CHANNELS_HEADER_HEIGHT) / CHANNELS_ROW_HEIGHT + 1,
                            m_context->GetRowCount());
    }
    if (GetRowListCursor(point, rows, CIntRect(size.x - 15, size.y - 16, size.x, size.y), rect,
                         cursor))
        return 1;
    return CPlacedPalette::GetCursor(point, rect, cursor);
}

void CChannelsPalette::RepaintColumn(int row, int columnLeft)
{
    if (!m_host)
        return;
    const int first = m_context->GetFirstVisibleRow();
    auto cell = [&](int r)
    {
        const int i = r - first;
        if (i < 0 || i >= GetConsideredRowCount())
            return;
        const int top = GetRowRect(i).top;
        m_host->InvalidateRect(CIntRect(columnLeft, top + 2, columnLeft + CELL_WIDTH, top + 16));
    };
    cell(row);
    const bool composite = m_context->HasCompositeRow();
    if (composite && row == 0)
        for (int r = 1; r < m_context->GetRowCount(); ++r)
            cell(r);
    else if (composite && row <= m_context->GetColorChannelCount())
        cell(0);
}

bool CChannelsPalette::ToggleColumn(CIntPoint point)
{
    const int w = CPaletteBase::GetSize().x;
    int row = HitCell(point, w - 76);
    if (row >= 0)
    {
        m_context->SetRowViewed(row, !m_context->IsRowViewed(row));
        RepaintColumn(row, w - 76);
        return true;
    }
    row = HitCell(point, w - 46);
    if (row >= 0)
    {
        m_context->SetRowMasked(row, !m_context->IsRowMasked(row));
        RepaintColumn(row, w - 46);
        return true;
    }
    return false;
}

void CChannelsPalette::OnButtonDown(CIntPoint point)
{
    if (!m_container)
        return;
    const CIntPoint size = CPaletteBase::GetSize();
    if (m_host && CIntRect(size.x - 15, size.y - 16, size.x, size.y).ContainsPoint(point))
    {
        const CIntPoint grown = m_host->TrackResize(
            point, CIntPoint(CHANNELS_WIDTH, 124), CIntPoint(20000, 20000));
        SetSize(SnapHeight(grown));
        return;
    }
    int result = CHANNEL_DROP_NONE;
    int pressedRow = -1;
    {
        CAttachment attachment(m_context);
        if (!attachment.IsAttached())
        {
            CPlacedPalette::OnButtonDown(point);
            return;
        }
        if (ToggleColumn(point))
        {
            if (m_host)
                m_host->CaptureMouse();
            return;
        }
        const int count = GetConsideredRowCount();
        for (int i = 0; i < count && m_pressedRow < 0; ++i)
        {
            CIntRect r = GetRowRect(i);
            r.bottom += 1;
            if (r.ContainsPoint(point))
            {
                m_pressedRow = i;
                m_pressedRect = GetRowRect(i);
            }
        }
        if (m_pressedRow < 0)
        {
            CPlacedPalette::OnButtonDown(point);
            return;
        }
        if (m_host)
        {
            m_host->CaptureMouse();
            m_host->InvertRectAt(m_pressedRect);
        }
        m_pressPoint = point;
        pressedRow = m_context->GetFirstVisibleRow() + m_pressedRow;
        result = DragRow();
        switch (result)
        {
        case CHANNEL_DROP_REMOVE:
            m_context->RemoveChannel(pressedRow);
            break;
        case CHANNEL_DROP_DUPLICATE:
            m_context->DuplicateChannel(pressedRow);
            break;
        case CHANNEL_DROP_SELECTION:
            m_context->LoadChannelAsSelection(pressedRow);
            break;
        default:
            break;
        }
    }
    if (result == CHANNEL_DROP_REMOVE || result == CHANNEL_DROP_DUPLICATE)
        Refresh();
}

int CChannelsPalette::DragRow()
{
    if (!m_host || !m_context)
        return CHANNEL_DROP_NONE;
    const CIntPoint size = CPaletteBase::GetSize();
    const int row = m_context->GetFirstVisibleRow() + m_pressedRow;
    CControl* selection = GetControl(ID_SELECTION);
    CControl* bin = GetControl(ID_DELETE);
    CControl* page = GetControl(ID_NEW);
    // The composite row and the colour channels cannot be deleted.
    const bool deletable = m_context->GetRowChannel(row) >= m_context->GetColorChannelCount();
    CControl* active[3] = {selection, deletable ? bin : nullptr, page};
    m_host->BeginDraw();
    const int pushed = m_host->PushDC();
    m_host->IntersectClip(CIntRect(0, 27, size.x - 15, size.y));
    for (CControl* button : active)
        if (button)
        {
            button->SetFocusable(true);
            button->Repaint();
            m_host->ExcludeClip(button->GetBounds());
        }
    bool moved = false;
    bool framed = false;
    CIntRect frame;
    CIntPoint p = m_pressPoint;
    // Polling the button moves the input on; a message pump here would swallow the release
    // that OnButtonUp needs.
    while (m_container->IsLeftButtonDown())
    {
        p = m_container->GetMousePosition();
        for (CControl* button : active)
            if (button)
            {
                const int over = button->GetBounds().ContainsPoint(p) ? 1 : 0;
                if (button->GetValue() != over)
                    button->SetValue(over, true);
            }
        if (!moved && std::abs(p.y - m_pressPoint.y) > DRAG_SLACK)
        {
            moved = true;
            if (IPaletteApplication* app = GetPaletteApplication())
                app->SetCursorById(CURSOR_HAND_GRAB);
        }
        if (moved)
        {
            const CIntRect next(m_pressedRect.left, p.y - DRAG_SLACK, m_pressedRect.right,
                                p.y + DRAG_SLACK);
            if (!framed || next != frame)
            {
                if (framed)
                    m_host->DrawXorRect(frame);
                frame = next;
                m_host->DrawXorRect(frame);
                framed = true;
            }
        }
    }
    if (framed)
        m_host->DrawXorRect(frame);
    if (pushed)
        m_host->PopDC();
    m_host->EndDraw();
    int result = CHANNEL_DROP_NONE;
    if (deletable && bin->GetBounds().ContainsPoint(p))
        result = CHANNEL_DROP_REMOVE;
    else if (page->GetBounds().ContainsPoint(p))
        result = CHANNEL_DROP_DUPLICATE;
    else if (selection->GetBounds().ContainsPoint(p))
        result = CHANNEL_DROP_SELECTION;
    for (CControl* button : {selection, bin, page})
        button->SetValue(0, true);
    selection->SetFocusable(false);
    bin->SetFocusable(false);
    return result;
}

void CChannelsPalette::SelectAndViewOnly(int row)
{
    m_context->SelectAllRows(false);
    m_context->SetAllRowsViewed(false);
    m_context->SetRowSelected(row, true);
    m_context->SetRowViewed(row, true);
}

void CChannelsPalette::OnButtonUp(CIntPoint point)
{
    if (m_context && m_pressedRow >= 0)
    {
        CAttachment attachment(m_context);
        if (m_host)
            m_host->InvertRectAt(m_pressedRect);
        if (attachment.IsAttached())
        {
            CIntRect cell = m_pressedRect;
            cell.bottom += 1;
            if (cell.ContainsPoint(point))
            {
                const int row = m_context->GetFirstVisibleRow() + m_pressedRow;
                if (row < m_context->GetRowCount())
                {
                    if (IsShiftDown())
                    {
                        const bool on = !m_context->IsRowSelected(row);
                        m_context->SetRowSelected(row, on);
                        m_context->SetRowViewed(row, on);
                    }
                    else
                        SelectAndViewOnly(row);
                    InvalidateList();
                }
            }
            else
            {
                GetControl(ID_DELETE)->Repaint();
                GetControl(ID_SELECTION)->Repaint();
            }
        }
    }
    m_pressedRow = -1;
    if (m_host)
        m_host->ReleaseMouse();
}

void CChannelsPalette::OnDoubleClick(CIntPoint point)
{
    CAttachment attachment(m_context);
    if (!attachment.IsAttached())
        return;
    if (ToggleColumn(point))
        return;
    const int count = GetConsideredRowCount();
    for (int i = 0; i < count; ++i)
    {
        CIntRect r = GetRowRect(i);
        r.bottom += 1;
        if (!r.ContainsPoint(point))
            continue;
        const int row = m_context->GetFirstVisibleRow() + i;
        if (row != 0 || !m_context->HasCompositeRow())
            if (IPaletteDialogs* dialogs = GetPaletteDialogs())
                dialogs->ShowChannelOptionsDialog(m_context, row);
        return;
    }
}

void CChannelsPalette::SelectOnlyRow(int row)
{
    {
        CAttachment attachment(m_context);
        if (!attachment.IsAttached() || m_context->GetRowCount() < 1)
            return;
        SelectAndViewOnly(std::clamp(row, 0, m_context->GetRowCount() - 1));
    }
    InvalidateList();
}

void CChannelsPalette::LoadChannelAsSelection(int row)
{
    CAttachment attachment(m_context);
    if (!attachment.IsAttached() || m_context->GetRowCount() < 1)
        return;
    m_context->LoadChannelAsSelection(std::clamp(row, 0, m_context->GetRowCount() - 1));
}

// The palette edits through the application's channels context.
CChannelsPalette* CreateChannelsPalette(int commandId)
{
    IPaletteApplication* app = GetPaletteApplication();
    auto* palette =
        new (std::nothrow) CChannelsPalette(commandId, app ? app->GetChannelsContext() : nullptr);
    if (palette && !palette->IsValid())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
