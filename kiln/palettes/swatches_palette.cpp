#include "kiln/palettes/swatches_palette.h"

#include <win32.h>

#include <algorithm>

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/image_document.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/busy_scope.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_file.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr int PALETTE_FILE_TYPE = FILE_FORMAT_PALETTE;
constexpr int TAB_TOP = 28;
constexpr int MENU_ITEMS[] = {IDS_LOAD_PALETTE, IDS_SAVE_PALETTE, IDS_APPEND_PALETTE,
                              IDS_LOAD_COLOR_INDEX_TABLE};
constexpr int COLOR_INDEX_TABLE_ITEM = 4;
constexpr CursorId CURSOR_FILL = 3;
constexpr CursorId CURSOR_EYEDROPPER = 14;
constexpr CursorId CURSOR_CUT = 32;
constexpr CursorId CURSOR_SIZE_NWSE = 41;

const CColorTable* ActiveColorTable()
{
    IPaletteApplication* app = g_paletteApplicationService.Get();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    CComposition* composition = document ? document->GetComposition() : nullptr;
    return composition ? composition->GetColorTable() : nullptr;
}

CComposition* ActiveComposition()
{
    IPaletteApplication* app = g_paletteApplicationService.Get();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    return document ? document->GetComposition() : nullptr;
}

// Right and bottom edges outside.
bool Inside(const CIntRect& r, CIntPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int RowsFor(int count)
{
    return (count + SWATCHES_COLUMNS - 1) / SWATCHES_COLUMNS;
}

COLORREF ScreenColor(const CColor& color)
{
    return RGB(color.GetChannel(0) & 255, color.GetChannel(1) & 255, color.GetChannel(2) & 255);
}

class CPaletteSwatchesColors final : public ISwatchesColors
{
public:
    int FillColorTable(CColorTable* table) override
    {
        CSwatchesPalette* swatches = GetPalettes().swatches;
        if (!swatches || !table)
            return 0;
        swatches->BuildColorTable(table);
        return 1;
    }
};

} // namespace

ISwatchesColors& GetSwatchesColors()
{
    static CPaletteSwatchesColors colors;
    return colors;
}

CSwatchesPalette* CreateSwatchesPalette(int commandId)
{
    return new CSwatchesPalette(commandId);
}

int CSwatchesPalette::SnapHeight(int height)
{
    int over = height - 54;
    int rows = over > 0 ? (over + SWATCHES_PITCH - 1) / SWATCHES_PITCH : 0;
    if (rows < 5)
        return SWATCHES_COLLAPSED_HEIGHT;
    return SWATCHES_LIST_TOP + SWATCHES_PITCH * rows;
}

CSwatchesPalette::CSwatchesPalette(int commandId)
    : CPlacedPalette(commandId, GetDefaultPalettePlace(PALETTE_ROW_SWATCHES),
                     CIntPoint(SWATCHES_WIDTH, SWATCHES_DEFAULT_HEIGHT), g_uiFaceColor)
{
    CControlContainer* c = m_container.get();
    auto* title = new CPaletteTitleBar(c, 1, CIntPoint(SWATCHES_WIDTH, 13), commandId, true, true);
    title->SetFoldedRect(CIntRect(0, 0, SWATCHES_WIDTH, SWATCHES_COLLAPSED_HEIGHT));
    new CPaletteTab(c, 4, IDS_SWATCHES_CAPTION, CIntPoint(5, 14), CIntPoint(50, 14),
                    g_uiFaceColor, g_uiTextColor);
    m_menu = std::make_unique<CPopupMenu>(CIntPoint(206, 34));
    m_menu->SetOwner(this);
    int added = 0;
    for (int id : MENU_ITEMS)
        added += m_menu->AppendMenuString(id) ? 1 : 0;
    if (added == static_cast<int>(std::size(MENU_ITEMS)))
        new CMenuArrowButton(c, SWATCHES_ID_MENU_BUTTON, CIntPoint(195, 28), CIntPoint(16, 25),
                             m_menu.get());
    m_scrollBar = new CScrollBarControl(c, SWATCHES_ID_SCROLL_BAR,
                                        CIntPoint(SWATCHES_WIDTH - 15, SWATCHES_LIST_TOP),
                                        CIntPoint(15, 54), 0, 0, 0, true);
    m_current = &m_own;
    LoadSwatches(m_own);
    UpdateScrollRange();
}

CSwatchesPalette::~CSwatchesPalette()
{
    m_current = &m_own;
    if (m_changed)
        SaveSwatches(m_own);
}

CIntRect CSwatchesPalette::ListArea() const
{
    CIntPoint size = m_container->GetSize();
    return CIntRect(0, SWATCHES_LIST_TOP, size.x - 15, size.y);
}

CIntRect CSwatchesPalette::SwatchRect(int index) const
{
    int k = index - m_firstVisible;
    int column = k % SWATCHES_COLUMNS;
    int row = k / SWATCHES_COLUMNS;
    int x = -1 + SWATCHES_PITCH * column;
    int y = SWATCHES_LIST_TOP + SWATCHES_PITCH * row;
    return CIntRect(x, y, x + 15, y + 15);
}

int CSwatchesPalette::HitTest(CIntPoint point) const
{
    CIntRect list = ListArea();
    for (int i = std::max(0, m_firstVisible); i < m_current->GetCount(); ++i)
    {
        CIntRect r = SwatchRect(i);
        if (r.top >= list.bottom)
            break;
        // The 14 x 14 square with both edges.
        if (point.x >= r.left && point.x <= r.left + SWATCHES_PITCH && point.y >= r.top &&
            point.y <= r.top + SWATCHES_PITCH)
            return i;
    }
    return -1;
}

void CSwatchesPalette::BuildColorTable(CColorTable* table) const
{
    ::BuildColorTable(m_own, table);
}

void CSwatchesPalette::Refresh()
{
    UpdateScrollRange();
    if (CWindow* host = GetHostWindow(); host && IsFrontTab())
    {
        CIntPoint size = m_container->GetSize();
        host->InvalidateRect(CIntRect(0, TAB_TOP, size.x, size.y));
    }
}

void CSwatchesPalette::SyncWithColorTable(const CColorTable* table, int showTable)
{
    if (table)
    {
        m_current = &m_table;
        m_table.RemoveAllColors();
        if (showTable)
            AppendColorTableColors(m_table, *table);
        else
            AppendNearestTableColors(m_table, m_own, *table);
        Refresh();
        return;
    }
    if (m_current == &m_own)
        return;
    m_current = &m_own;
    Refresh();
}

void CSwatchesPalette::UpdateScrollRange()
{
    if (!m_scrollBar)
        return;
    CIntRect list = ListArea();
    int visibleRows = (list.bottom - list.top - 2) / 15 + 1;
    int totalRows = RowsFor(m_current->GetCount());
    m_scrollBar->SetPage(visibleRows);
    m_scrollBar->SetRange(0, std::max(0, totalRows - visibleRows));
    if (totalRows - m_firstVisible / SWATCHES_COLUMNS < visibleRows)
    {
        int first = totalRows - visibleRows;
        m_firstVisible = first >= 0 ? SWATCHES_COLUMNS * first : 0;
        m_scrollBar->SetValue(std::max(0, first), false);
        if (CWindow* host = GetHostWindow(); host && IsFrontTab())
            host->InvalidateRect(list);
    }
    if (m_scrollBar->GetMaximum() > 0 && IsFrontTab() &&
        m_container->GetSize().y >= SWATCHES_COLLAPSED_HEIGHT + 1)
        m_scrollBar->Show();
}

void CSwatchesPalette::RedrawSwatch(int index)
{
    if (CWindow* host = GetHostWindow(); host && IsFrontTab())
        host->InvalidateRect(SwatchRect(index));
}

void CSwatchesPalette::AddColor(const CColor& color)
{
    if (!m_current->AppendColor(color))
        ReportSystemError();
}

void CSwatchesPalette::OnControlNotify(int id)
{
    if (id != SWATCHES_ID_SCROLL_BAR)
        return;
    m_firstVisible = SWATCHES_COLUMNS * m_scrollBar->GetValue();
    if (CWindow* host = GetHostWindow(); host && IsFrontTab())
        host->InvalidateRect(ListArea());
}

int CSwatchesPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    CIntPoint size = m_container->GetSize();
    CIntRect grow(size.x - 15, size.y - 16, size.x, size.y);
    if (size.y > SWATCHES_COLLAPSED_HEIGHT && Inside(grow, point))
    {
        *cursor = CURSOR_SIZE_NWSE;
        if (rect)
            *rect = grow;
        return 1;
    }
    CIntRect list = ListArea();
    if (!Inside(list, point))
        return CPlacedPalette::GetCursor(point, rect, cursor);
    int index = HitTest(point);
    bool shift = IsShiftDown() != 0;
    if (index < 0 || shift)
        *cursor = CURSOR_FILL;
    else if (IsControlDown())
        *cursor = CURSOR_CUT;
    else
        *cursor = CURSOR_EYEDROPPER;
    if (rect)
        *rect = index >= 0 ? SwatchRect(index) : list;
    return 1;
}

void CSwatchesPalette::OnButtonDown(CIntPoint point)
{
    CIntPoint size = m_container->GetSize();
    CIntRect grow(size.x - 15, size.y - 16, size.x, size.y);
    CWindow* host = GetHostWindow();
    if (size.y > SWATCHES_COLLAPSED_HEIGHT && Inside(grow, point))
    {
        if (host)
        {
            CIntPoint chosen = host->TrackResize(point, CIntPoint(SWATCHES_WIDTH, 120),
                                                 CIntPoint(SWATCHES_WIDTH, 10000));
            SetSize(CIntPoint(SWATCHES_WIDTH, SnapHeight(chosen.y)));
        }
        return;
    }
    if (!Inside(ListArea(), point))
    {
        if (CControl* menuButton = GetControl(SWATCHES_ID_MENU_BUTTON))
            if (menuButton->HitTest(point))
            {
                DisableMenuItems();
                UpdateMenuItems();
            }
        CPlacedPalette::OnButtonDown(point);
        return;
    }
    CPickerPalette* picker = GetPalettes().picker;
    int index = HitTest(point);
    if (index < 0 || IsShiftDown())
    {
        if (!picker)
        {
            // Without a Picker there is no colour to add.
            MessageBeep(0);
            return;
        }
        CColor color;
        picker->GetColor(COLOR_MODE_RGB, &color);
        if (index < 0)
        {
            AddColor(color);
            RedrawSwatch(m_current->GetCount() - 1);
        }
        else
        {
            m_current->RemoveColor(index);
            if (!m_current->InsertColor(color, index))
                ReportSystemError();
            RedrawSwatch(index);
        }
        m_changed = true;
        return;
    }
    if (IsControlDown())
    {
        m_current->RemoveColor(index);
        Refresh();
        m_changed = true;
        return;
    }
    if (!picker)
    {
        MessageBeep(0);
        return;
    }
    picker->SetModel(PICKER_MODEL_RGB);
    picker->SetColor(COLOR_MODE_RGB, *m_current->GetColor(index));
    picker->RedrawPlane();
}

void CSwatchesPalette::OnDoubleClick(CIntPoint point)
{
    OnButtonDown(point);
}

void CSwatchesPalette::Paint(const CIntRect& update)
{
    CPlacedPalette::Paint(update);
    CWindow* host = GetHostWindow();
    if (!host || !m_container->BeginDraw())
        return;
    host->PushDC();
    host->IntersectClip(update);
    CIntPoint size = m_container->GetSize();
    CIntRect list = ListArea();
    host->DrawLine(CIntPoint(0, SWATCHES_LIST_TOP), CIntPoint(size.x, SWATCHES_LIST_TOP),
                   RGB(0, 0, 0));
    int i = std::max(0, m_firstVisible);
    CIntRect last(-1, SWATCHES_LIST_TOP, -1, SWATCHES_LIST_TOP);
    for (; i < m_current->GetCount(); ++i)
    {
        CIntRect r = SwatchRect(i);
        if (r.top >= list.bottom)
            break;
        host->FillRectColor(CIntRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1),
                            ScreenColor(*m_current->GetColor(i)));
        host->FrameRectBlack(r);
        last = r;
    }
    // White after the last swatch: the rest of its row, then everything below.
    CIntRect rest(last.right, last.top + 1, list.right, last.top + 15);
    if (last.left < 0 && last.right < 0)
        rest = CIntRect(0, SWATCHES_LIST_TOP + 1, list.right, SWATCHES_LIST_TOP + 1);
    if (i >= m_current->GetCount())
    {
        host->FillRectColor(rest, RGB(255, 255, 255));
        host->FillRectColor(CIntRect(0, std::max(rest.bottom, SWATCHES_LIST_TOP + 1), list.right,
                                     list.bottom),
                            RGB(255, 255, 255));
    }
    CIntRect header(10, 33, 185, 51);
    host->FillRectColor(header, g_uiFaceColor);
    host->DrawLabelText(m_fileName.c_str(), header, RGB(0, 0, 0), DT_LEFT | DT_SINGLELINE, true,
                        false, 9);
    host->PopDC();
    if (size.y < SWATCHES_COLLAPSED_HEIGHT + 1)
        m_scrollBar->Hide();
    else
    {
        host->DrawGrowBox(update);
        m_scrollBar->Show();
    }
    m_container->EndDraw();
}

void CSwatchesPalette::SetSize(CIntPoint size)
{
    CWindow* host = GetHostWindow();
    if (host && IsFrontTab())
        host->InvalidateRect(m_container->GetRect());
    CPlacedPalette::SetSize(size);
    if (host && IsFrontTab())
        host->InvalidateRect(m_container->GetRect());
    if (size.y < SWATCHES_COLLAPSED_HEIGHT + 1)
        m_scrollBar->Hide();
    else
    {
        int remembered = m_scrollBar->GetValue();
        m_scrollBar->SetPosition(CIntPoint(size.x - 15, SWATCHES_LIST_TOP));
        m_scrollBar->SetLength(size.y - 66);
        UpdateScrollRange();
        if (remembered <= m_scrollBar->GetMaximum())
        {
            m_scrollBar->SetValue(remembered, true);
            m_firstVisible = SWATCHES_COLUMNS * remembered;
        }
    }
    if (CControl* title = GetControl(1))
        title->Resize(CIntPoint(size.x, 13));
}

CIntPoint CSwatchesPalette::GetSize() const
{
    int rows = RowsFor(m_current->GetCount());
    return CIntPoint(SWATCHES_WIDTH, std::max(SWATCHES_DEFAULT_HEIGHT,
                                              SWATCHES_LIST_TOP + SWATCHES_PITCH * rows));
}

void CSwatchesPalette::DisableMenuItems()
{
    m_menu->EnableItem(COLOR_INDEX_TABLE_ITEM, false);
}

void CSwatchesPalette::UpdateMenuItems()
{
    if (ActiveColorTable())
        m_menu->EnableItem(COLOR_INDEX_TABLE_ITEM, true);
}

void CSwatchesPalette::LoadOrAppend(bool append)
{
    char path[256] = "";
    int type = PALETTE_FILE_TYPE;
    if (!ShowLoadFileDialog(path, &type, 0) || !path[0])
        return;
    int ok = 0;
    {
        CBusyScope busy;
        CColorList read;
        ok = LoadPaletteFile(path, read);
        if (ok && read.GetCount() > 0)
        {
            if (!append)
                m_own.RemoveAllColors();
            if (!m_own.AppendColorsOf(read))
                ReportSystemError();
            const CColorTable* table = ActiveColorTable();
            if (m_current == &m_table && table)
            {
                m_table.RemoveAllColors();
                AppendNearestTableColors(m_table, m_own, *table);
            }
        }
    }
    if (!ok)
        return;
    m_firstVisible = 0;
    if (m_scrollBar)
        m_scrollBar->SetValue(0, true);
    UpdateScrollRange();
    char name[256] = "";
    GetFileNamePart(name, path);
    m_fileName = name;
    Refresh();
    m_changed = true;
}

void CSwatchesPalette::SavePalette()
{
    char path[256] = "";
    if (!ShowSaveAsDialogForType(path, PALETTE_FILE_TYPE) || !path[0])
        return;
    if (SavePaletteFile(path, *m_current))
        SetFileTypeInfo(path, PALETTE_FILE_TYPE);
}

void CSwatchesPalette::LoadColorIndexTable()
{
    if (const CColorTable* table = ActiveColorTable())
    {
        m_table.RemoveAllColors();
        m_current = &m_table;
        AppendColorTableColors(m_table, *table);
        Refresh();
    }
    if (CComposition* composition = ActiveComposition())
        composition->SetSwatchesShowColorTable(1);
}

void CSwatchesPalette::OnMenuCommand(int commandId)
{
    switch (commandId)
    {
    case IDS_LOAD_PALETTE:
        LoadOrAppend(false);
        break;
    case IDS_APPEND_PALETTE:
        LoadOrAppend(true);
        break;
    case IDS_SAVE_PALETTE:
        SavePalette();
        break;
    case IDS_LOAD_COLOR_INDEX_TABLE:
        LoadColorIndexTable();
        break;
    default:
        break;
    }
}

void CSwatchesPalette::RestoreFurtherKeys()
{
    // Only the height is read: the width is always 210.
    const int key = GetPlace().firstKeyId;
    int height = static_cast<int>(ReadSettingLong(key + PLACE_KEY_SIZE_Y, SWATCHES_DEFAULT_HEIGHT));
    height = SnapHeight(std::max(height, SWATCHES_COLLAPSED_HEIGHT));
    SetSize(CIntPoint(SWATCHES_WIDTH, height));
    int row = ReadSettingInt(IDS_KEY_COLOR_PALETTE_CURRENT, 0);
    row = std::clamp(row, 0, m_current->GetCount() / SWATCHES_COLUMNS);
    m_firstVisible = SWATCHES_COLUMNS * row;
    m_scrollBar->SetValue(row, true);
}

void CSwatchesPalette::SaveFurtherKeys()
{
    const int key = GetPlace().firstKeyId;
    CIntPoint size = m_container->GetSize();
    WriteSettingLong(key + PLACE_KEY_SIZE_X, size.x);
    WriteSettingLong(key + PLACE_KEY_SIZE_Y, size.y);
    WriteSettingInt(IDS_KEY_COLOR_PALETTE_CURRENT, m_scrollBar->GetValue());
}

void CSwatchesPalette::TakeSavedSize(CIntPoint)
{
    // The height is read with the further keys.
}
