#include "kiln/palettes/objects_palette.h"

#include <win32.h>

#include <algorithm>
#include <new>

#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/object_palette_commands.h"
#include "kiln/foundation/font_measure.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/palettes/brushes_palette.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/textures_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

ObjectDragState CObjectsPalette::s_drag;
CObjectsPalette* CObjectsPalette::s_dragging = nullptr;

namespace
{

enum ObjectsControl
{
    ID_TITLE = 1,
    ID_TAB = 4,
    ID_BLEND = 5,
    ID_SLIDER = 6,
    ID_NUMBER = 7,
    ID_OPACITY_LABEL = 8,
    ID_SCROLL = 9,
    ID_DELETE = 10,
    ID_NEW = 11,
    ID_VIEW_LABEL = 12,
    ID_LOCK_LABEL = 13,
    ID_MENU_BUTTON = 14,
};

constexpr int LIST_TOP = OBJECTS_HEADER_HEIGHT + 1;
constexpr int CELL_WIDTH = 30;
constexpr int CELL_HEIGHT = 42;
constexpr int THUMB_SIDE = 32;
constexpr int BLEND_MENU_FIRST = IDS_BLEND_MODE_FIRST;
constexpr int BLEND_MODE_COUNT = 7;
constexpr CursorId CURSOR_HAND_GRAB = 40;
constexpr COLORREF BLACK = RGB(0, 0, 0);

PalettePlace ObjectsPlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_LAYERS_BOX_PLACE;
    place.window = 4;
    place.visible = true;
    place.front = true;
    place.index = 0;
    place.size = CIntPoint(OBJECTS_WIDTH, OBJECTS_HEIGHT);
    return place;
}

int FontHeight()
{
    return GetFontHeight(0, 9);
}

CImageDocument* ActiveDocument()
{
    IPaletteApplication* app = g_paletteApplicationService.Get();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    return document && document->GetComposition() ? document : nullptr;
}

// The object's picture at the level nearest the thumbnail's size, brought up to date first.
void DrawObjectPicture(CWindow* host, CObjectLayer* object, const CColorTable* table,
                       CIntPoint at)
{
    CRgbaBitmap picture(THUMB_SIDE, THUMB_SIDE);
    if (!object || !picture.IsValid() || !picture.Fill(255, 255, 255))
        return;
    const int level = object->PickLevelForSize(THUMB_SIDE, THUMB_SIDE);
    int cancelled = 0;
    if (!object->UpdateLevel(level, 0, &cancelled) || cancelled)
        return;
    if (object->GetLevel(level)->RenderToBitmap(&picture, table))
        host->BlitImage(picture, at);
}

// The 64 x 64 picture a brush set shows, made from the object; the caller owns it.
CThumbnail* MakeObjectThumbnail(CObjectLayer* object, const CColorTable* table)
{
    // The counted allocation answers null when memory is short.
    auto* thumbnail = new CThumbnail;
    if (!thumbnail || !thumbnail->IsValid() || !object)
    {
        delete thumbnail;
        return nullptr;
    }
    const int level = object->PickLevelForSize(THUMBNAIL_SIZE, THUMBNAIL_SIZE);
    int cancelled = 0;
    if (!object->UpdateLevel(level, 0, &cancelled) || cancelled ||
        !object->GetLevel(level)->RenderThumbnail(thumbnail, table, THUMBNAIL_SIZE,
                                                  THUMBNAIL_SIZE))
    {
        delete thumbnail;
        return nullptr;
    }
    return thumbnail;
}

// The group window of a palette that shows it in front and holds the screen point, or null.
CPaletteGroupWindow* FrontGroupAt(CPaletteBase* palette, CIntPoint screen)
{
    if (!palette || !palette->IsFrontTab())
        return nullptr;
    auto* group = dynamic_cast<CPaletteGroupWindow*>(palette->GetHostWindow());
    return group && group->IsVisible() && FindPaletteAt(screen) == group ? group : nullptr;
}

CPaletteGroupWindow* GroupOf(CPaletteBase* palette)
{
    return palette ? dynamic_cast<CPaletteGroupWindow*>(palette->GetHostWindow()) : nullptr;
}

void DragMoveCallback()
{
    if (CObjectsPalette* palette = CObjectsPalette::GetDragPalette())
    {
        CIntPoint point = palette->GetContainer()->GetMousePosition();
        palette->OnDragMove(point, GetCursorPoint());
    }
}

} // namespace

CObjectsPalette::CObjectsPalette(int commandId)
    : CRowListPalette(commandId, ObjectsPlace(), CIntPoint(OBJECTS_WIDTH, OBJECTS_HEIGHT),
                      RowListGeometry{OBJECTS_HEADER_HEIGHT, OBJECTS_ROW_PITCH,
                                      OBJECTS_ROW_HEIGHT, CELL_WIDTH, CELL_HEIGHT})
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    const int fh = FontHeight();
    auto* title = new CPaletteTitleBar(c, ID_TITLE, CIntPoint(OBJECTS_WIDTH, 13), commandId,
                                       true, true);
    title->SetFoldedRect(CIntRect(0, 0, OBJECTS_WIDTH, OBJECTS_HEADER_HEIGHT));
    new CPaletteTab(c, ID_TAB, IDS_OBJECTS_CAPTION, CIntPoint(5, 14), CIntPoint(50, 14),
                    g_uiFaceColor, BLACK);
    m_menu = new CPopupMenu(CIntPoint(206, 34));
    m_menu->SetOwner(this);
    if (m_menu->AppendMenuString(IDS_OBJECTS_SAVE_AS) && m_menu->AppendMenuString(IDS_OBJECTS_RENDER) &&
        m_menu->AppendMenuString(IDS_OBJECTS_DROP))
        new CMenuArrowButton(c, ID_MENU_BUTTON, CIntPoint(195, 28), CIntPoint(16, 24), m_menu);
    int blendIds[BLEND_MODE_COUNT];
    for (int i = 0; i < BLEND_MODE_COUNT; ++i)
        blendIds[i] = BLEND_MENU_FIRST + i;
    new CPopupMenuButton(c, ID_BLEND, CIntPoint(60, 57), CIntPoint(70, 15), blendIds,
                         BLEND_MODE_COUNT);
    new CSliderControl(c, ID_SLIDER, CIntPoint(53, 34), CIntPoint(84, 12), 0, 100, 0, -1);
    new CNumberField(c, ID_NUMBER, CIntPoint(145, 34), CIntPoint(30, fh), 0, 3, 0, -1);
    new CLabel(c, ID_OPACITY_LABEL, CIntPoint(10, 34), CIntPoint(35, fh), IDS_OBJECTS_OPACITY);
    new CLabel(c, ID_VIEW_LABEL, CIntPoint(138, 74 - fh),
               CIntPoint(GetStringWidth(IDS_OBJECTS_VIEW, 0, 9), fh), IDS_OBJECTS_VIEW);
    new CLabel(c, ID_LOCK_LABEL, CIntPoint(168, 74 - fh),
               CIntPoint(GetStringWidth(IDS_OBJECTS_LOCK, 0, 9), fh), IDS_OBJECTS_LOCK);
    m_scrollBar = new CScrollBarControl(c, ID_SCROLL, CIntPoint(195, OBJECTS_HEADER_HEIGHT),
                                        CIntPoint(GetSystemMetrics(SM_CXVSCROLL), 62), 0, 0, 0,
                                        true);
    auto* bin = new CFrameBox(c, ID_DELETE, CIntPoint(40, 58), CIntPoint(11, 14), 1);
    bin->SetHelpFromString(IDS_OBJECTS_DELETE_HELP);
    bin->SetFocusable(false);
    auto* page = new CFrameBox(c, ID_NEW, CIntPoint(10, 58), CIntPoint(11, 14), 0);
    page->SetHelpFromString(IDS_OBJECTS_NEW_HELP);
    if (IPaletteApplication* app = GetPaletteApplication())
        m_controller = app->GetObjectsController();
    ShowHeaderControls();
}

CObjectsPalette::~CObjectsPalette()
{
    if (s_dragging == this)
        s_dragging = nullptr;
    // The menu button keeps only a pointer to the menu.
    if (CControl* button = GetControl(ID_MENU_BUTTON))
        static_cast<CMenuArrowButton*>(button)->SetMenu(nullptr);
    delete m_menu;
}

// --- geometry ---

bool CObjectsPalette::GetListRows(int* count, int* first) const
{
    if (!m_controller)
        return false;
    *count = m_controller->GetObjectCount();
    *first = m_controller->GetFirstVisibleRow();
    return true;
}

void CObjectsPalette::SetFirstListRow(int row)
{
    m_controller->SetFirstVisibleRow(row);
}

int CObjectsPalette::HitRow(CIntPoint point, int extra) const
{
    const int count = GetConsideredRowCount();
    for (int i = 0; i < count; ++i)
    {
        CIntRect r = GetRowRect(i);
        r.bottom += extra;
        if (r.ContainsPoint(point))
            return m_controller->GetFirstVisibleRow() + i;
    }
    return -1;
}

CIntPoint CObjectsPalette::SnapHeight(CIntPoint size)
{
    return SnapRowHeight(size, OBJECTS_HEADER_HEIGHT, OBJECTS_ROW_PITCH, 2);
}

CIntPoint CObjectsPalette::GetSize() const
{
    const int n = m_controller ? m_controller->GetObjectCount() : 0;
    if (n == 0)
        return CIntPoint(OBJECTS_WIDTH, OBJECTS_HEIGHT);
    return CIntPoint(OBJECTS_WIDTH, std::max(n, 2) * OBJECTS_ROW_PITCH + OBJECTS_HEADER_HEIGHT);
}

void CObjectsPalette::TakeSavedSize(CIntPoint size)
{
    SetSize(SnapHeight(CIntPoint(std::max(size.x, OBJECTS_WIDTH), size.y)));
}

void CObjectsPalette::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    InvalidateMarkColumns(size);
    const int w = size.x;
    const int fh = FontHeight();
    if (CControl* button = GetControl(ID_MENU_BUTTON))
        button->MoveTo(CIntPoint(w - 15, 28));
    if (m_menu)
        m_menu->SetPosition(CIntPoint(w - 4, 34));
    CPlacedPalette::SetSize(size);
    GetControl(ID_VIEW_LABEL)->MoveTo(CIntPoint(w - 72, 74 - fh));
    GetControl(ID_LOCK_LABEL)->MoveTo(CIntPoint(w - 42, 74 - fh));
    PlaceScrollBar(size);
    GetControl(ID_TITLE)->Resize(CIntPoint(w, 13));
}

// --- refreshing ---

void CObjectsPalette::Refresh()
{
    if (!m_container || !m_host || !IsFrontTab())
        return;
    UpdateScrollBar();
    RefreshControls();
    InvalidateList();
}

void CObjectsPalette::InvalidateList()
{
    if (!m_host)
        return;
    const CIntPoint size = CPaletteBase::GetSize();
    m_host->InvalidateRect(CIntRect(0, PALETTE_CONTENT_TOP, size.x, size.y));
}

void CObjectsPalette::InvalidateRow(int row)
{
    if (!m_host || !m_controller)
        return;
    const int i = row - m_controller->GetFirstVisibleRow();
    if (i >= 0 && i < GetConsideredRowCount())
        m_host->InvalidateRect(GetRowRect(i));
}

void CObjectsPalette::InvalidateSelectedRows()
{
    if (!m_controller)
        return;
    const int first = m_controller->GetFirstVisibleRow();
    const int count = GetConsideredRowCount();
    for (int i = 0; i < count; ++i)
        if (m_controller->IsRowSelected(first + i))
            InvalidateRow(first + i);
}

void CObjectsPalette::InvalidateCell(int row, int columnLeft)
{
    if (!m_host || !m_controller)
        return;
    const int top = GetRowRect(row - m_controller->GetFirstVisibleRow()).top;
    m_host->InvalidateRect(CIntRect(columnLeft, top, columnLeft + CELL_WIDTH, top + CELL_HEIGHT));
}

void CObjectsPalette::UpdateScrollBar()
{
    if (!m_scrollBar || !m_controller)
        return;
    if (!m_controller->HasComposition())
    {
        ClearScrollBar();
        return;
    }
    FitScrollBar(m_controller->GetObjectCount());
}

void CObjectsPalette::ShowHeaderControls()
{
    const bool any = m_controller && m_controller->CountSelected() > 0;
    static const int order[] = {ID_BLEND, ID_OPACITY_LABEL, ID_NUMBER, ID_SLIDER};
    if (any && !m_headerShown)
    {
        for (int id : order)
            GetControl(id)->Show();
        m_headerShown = true;
    }
    else if (!any && m_headerShown)
    {
        for (int id : order)
            GetControl(id)->Hide();
        m_headerShown = false;
    }
    else if (!any)
        GetControl(ID_NUMBER)->Hide();
}

void CObjectsPalette::RefreshControls()
{
    if (!m_container)
        return;
    const bool front = IsFrontTab();
    if (m_controller && m_controller->CountSelected() > 0)
    {
        CControl* slider = GetControl(ID_SLIDER);
        GetControl(ID_BLEND)->SetValue(m_controller->GetSelectedBlendMode() + 1, front);
        slider->SetValue(m_controller->GetSelectedOpacityPercent() + 1, front);
        GetControl(ID_NUMBER)->SetValue(slider->GetValue(), front);
    }
    else if (m_host && front)
    {
        const int w = CPaletteBase::GetSize().x;
        m_host->FillRectColor(CIntRect(0, PALETTE_CONTENT_TOP, w - 16, 52), g_uiFaceColor);
        m_host->FillRectColor(GetControl(ID_BLEND)->GetBounds(), g_uiFaceColor);
    }
    ShowHeaderControls();
    // The menu opens from the palette's own button, so its items follow every refresh too.
    DisableMenuItems();
    UpdateMenuItems();
}

// --- painting ---

void CObjectsPalette::DrawRows(const CIntRect&)
{
    const CIntPoint size = CPaletteBase::GetSize();
    const int w = size.x;
    int bottom = LIST_TOP;
    if (m_controller)
    {
        CImageDocument* document = ActiveDocument();
        const CColorTable* table = document ? document->GetComposition()->GetColorTable()
                                            : nullptr;
        const int first = m_controller->GetFirstVisibleRow();
        const int count = m_controller->GetObjectCount();
        const int viewLeft = w - 76;
        const int lockLeft = w - 46;
        for (int row = first; row < count; ++row)
        {
            const CIntRect r = GetRowRect(row - first);
            if (r.top >= size.y)
                break;
            m_host->FillRectColor(r, RGB(255, 255, 255));
            if (m_controller->IsRowSelected(row))
                m_host->FillRectColor(r.Inflate(-2, -2), g_uiFaceColor);
            m_host->DrawXorDottedLine(CIntPoint(viewLeft, r.top + 2),
                                      CIntPoint(viewLeft, r.top + 38));
            m_host->DrawXorDottedLine(CIntPoint(lockLeft, r.top + 2),
                                      CIntPoint(lockLeft, r.top + 38));
            if (m_controller->IsRowVisible(row))
                DrawCheckMark(CIntPoint(viewLeft + 10, r.top + 19));
            if (m_controller->IsRowLocked(row))
                DrawCheckMark(CIntPoint(lockLeft + 10, r.top + 19));
            DrawObjectPicture(m_host, m_controller->GetObjectAtRow(row), table,
                              CIntPoint(8, r.top + 3));
            m_host->FrameRectBlack(CIntRect(7, r.top + 2, 8 + THUMB_SIDE + 1,
                                            r.top + 3 + THUMB_SIDE + 1));
            char name[OBJECT_NAME_CHARS + 1] = "";
            m_controller->GetObjectName(row, name);
            m_host->DrawLabelText(name, CIntRect(46, r.top + 6, viewLeft, r.top + 19), BLACK,
                                  DT_LEFT, false, false, 9);
            char memory[32] = "";
            m_controller->GetRowMemoryText(row, memory);
            m_host->DrawLabelText(memory, CIntRect(46, r.top + 20, viewLeft, r.top + 33), BLACK,
                                  DT_LEFT, false, false, 9);
            m_host->DrawBlackLine(CIntPoint(0, r.top + 38), CIntPoint(w - 16, r.top + 38));
            bottom = r.top + OBJECTS_ROW_PITCH;
        }
    }
    if (bottom < size.y)
        m_host->FillRectColor(CIntRect(0, bottom, w - 16, size.y), g_uiHighlightColor);
}

void CObjectsPalette::DrawList(const CIntRect& clip)
{
    DrawRows(clip);
    RefreshControls();
}

// --- notifications and menus ---

void CObjectsPalette::OnControlNotify(int id)
{
    if (!m_controller)
        return;
    switch (id)
    {
    case ID_BLEND:
        m_controller->SetSelectedBlendMode(GetControl(ID_BLEND)->GetValue() - 1);
        break;
    case ID_SLIDER:
        CopyControlValue(ID_SLIDER, ID_NUMBER);
        m_controller->SetSelectedOpacityPercent(GetControl(ID_SLIDER)->GetValue());
        break;
    case ID_NUMBER:
        CopyControlValue(ID_NUMBER, ID_SLIDER);
        m_controller->SetSelectedOpacityPercent(GetControl(ID_SLIDER)->GetValue());
        break;
    case ID_SCROLL:
        m_controller->SetFirstVisibleRow(m_scrollBar->GetValue());
        if (m_host)
        {
            const CIntPoint size = CPaletteBase::GetSize();
            m_host->InvalidateRect(CIntRect(0, LIST_TOP, size.x - 16, size.y));
        }
        break;
    case ID_NEW:
        m_controller->NewObject();
        break;
    default:
        break;
    }
}

void CObjectsPalette::OnMenuCommand(int commandId)
{
    if (commandId >= BLEND_MENU_FIRST && commandId < BLEND_MENU_FIRST + BLEND_MODE_COUNT)
    {
        static_cast<CPopupMenuButton*>(GetControl(ID_BLEND))
            ->SelectItem(commandId - BLEND_MENU_FIRST + 1);
        return;
    }
    CImageDocument* document = ActiveDocument();
    switch (commandId)
    {
    case IDS_OBJECTS_SAVE_AS:
        if (document)
            document->SaveObjectsAsFiles();
        break;
    case IDS_OBJECTS_DROP:
        if (m_controller && m_controller->DropObjects())
            InvalidateList();
        break;
    default:
        break;
    }
}

void CObjectsPalette::DisableMenuItems()
{
    if (!m_menu)
        return;
    for (int position = 1; position <= 3; ++position)
        m_menu->EnableItem(position, false);
}

void CObjectsPalette::UpdateMenuItems()
{
    if (!m_menu || !m_controller)
        return;
    const int selected = m_controller->CountSelected();
    if (selected > 0)
        m_menu->EnableItem(1, true);
    CImageDocument* document = ActiveDocument();
    // Render Objects (item 2) stays grey: the composition does not render selected objects yet.
    if (document && !document->IsKilnMode() && selected < m_controller->GetObjectCount())
        m_menu->EnableItem(3, true);
}

// --- the mouse ---

int CObjectsPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    const CIntPoint size = CPaletteBase::GetSize();
    if (GetRowListCursor(point, GetConsideredRowCount(),
                         CIntRect(size.x - 14, size.y - 15, size.x, size.y), rect, cursor))
        return 1;
    return CPlacedPalette::GetCursor(point, rect, cursor);
}

void CObjectsPalette::OnButtonDown(CIntPoint point)
{
    if (!m_container || !m_controller)
        return;
    const CIntPoint size = CPaletteBase::GetSize();
    if (m_host && CIntRect(size.x - 14, size.y - 15, size.x, size.y).ContainsPoint(point))
    {
        CIntPoint grown = m_host->TrackResize(point, CIntPoint(OBJECTS_WIDTH, OBJECTS_HEIGHT),
                                              CIntPoint(20000, 20000));
        SetSize(SnapHeight(grown));
        m_pressedRow = -1;
        return;
    }
    int row = HitCell(point, size.x - 76);
    if (row >= 0)
    {
        m_pressedRow = -1;
        if (m_controller->IsRowSelected(row))
        {
            // A selected object stays visible.
            MessageBeep(0);
            return;
        }
        m_controller->SetRowVisible(row, !m_controller->IsRowVisible(row));
        InvalidateCell(row, size.x - 76);
        return;
    }
    row = HitCell(point, size.x - 46);
    if (row >= 0)
    {
        m_pressedRow = -1;
        m_controller->SetRowLocked(row, !m_controller->IsRowLocked(row));
        InvalidateCell(row, size.x - 46);
        return;
    }
    row = m_controller->GetObjectCount() > 0 ? HitRow(point, 0) : -1;
    if (row < 0)
    {
        m_pressedRow = -1;
        CPlacedPalette::OnButtonDown(point);
        return;
    }
    m_pressedRow = row;
    const CIntRect pressed = GetRowRect(row - m_controller->GetFirstVisibleRow());
    // Polling the button moves the input on; a message pump here would swallow the release
    // that clicks the row.
    while (m_container->IsLeftButtonDown())
        if (!pressed.ContainsPoint(m_container->GetMousePosition()))
        {
            DragRow();
            Drop();
            return;
        }
}

void CObjectsPalette::OnButtonUp(CIntPoint)
{
    if (!m_controller)
        return;
    if (m_controller->GetObjectCount() > 0 && m_pressedRow >= 0)
    {
        ClickRow(m_pressedRow);
        m_pressedRow = -1;
        if (IPaletteApplication* app = GetPaletteApplication())
            app->UpdateMenus();
    }
    m_pressedRow = -1;
}

void CObjectsPalette::OnDoubleClick(CIntPoint point)
{
    if (!m_controller)
        return;
    const int w = CPaletteBase::GetSize().x;
    if (HitCell(point, w - 76) >= 0 || HitCell(point, w - 46) >= 0)
    {
        OnButtonDown(point);
        return;
    }
    const int row = m_controller->GetObjectCount() > 0 ? HitRow(point, 1) : -1;
    if (row >= 0)
    {
        if (CObjectLayer* object = m_controller->GetObjectAtRow(row))
            if (IPaletteDialogs* dialogs = GetPaletteDialogs())
                dialogs->ShowObjectOptionsDialog(object);
        return;
    }
    CPlacedPalette::OnDoubleClick(point);
}

// --- selection ---

void CObjectsPalette::ClickRow(int row)
{
    if (!m_controller)
        return;
    const int count = m_controller->GetObjectCount();
    if (row < 0 || row >= count)
        return;
    m_controller->BeginOutlineDrag();
    const bool selected = m_controller->IsRowSelected(row) != 0;
    const bool onlyThis = selected && m_controller->CountSelected() == 1;
    auto toggle = [&]
    {
        if (onlyThis)
            return;
        m_controller->SelectObjectAtRow(row, !selected, 1);
        InvalidateRow(row);
    };
    if (IsAltDown())
        toggle();
    else if (IsShiftDown())
    {
        int other = -1;
        for (int r = 0; r < count && other < 0; ++r)
            if (r != row && m_controller->IsRowSelected(r))
                other = r;
        if (other > row)
            for (int r = count - 1; r > row; --r)
                if (m_controller->IsRowSelected(r))
                {
                    other = r;
                    break;
                }
        if (other < 0)
            toggle();
        else
        {
            InvalidateSelectedRows();
            m_controller->SelectAll(0);
            const int from = std::min(other, row);
            const int to = std::max(other, row);
            for (int r = from; r <= to; ++r)
                m_controller->SelectObjectAtRow(r, 1, 1);
            InvalidateSelectedRows();
        }
    }
    else
    {
        InvalidateSelectedRows();
        m_controller->SelectAll(0);
        m_controller->SelectObjectAtRow(row, 1, 1);
        InvalidateRow(row);
    }
    RefreshControls();
    m_controller->EndOutlineDrag();
}

// --- dragging rows ---

CObjectsPalette* CObjectsPalette::GetDragPalette()
{
    return s_dragging;
}

void CObjectsPalette::ToggleInsertionLine(int row)
{
    if (!m_host || row < 0 || !m_controller)
        return;
    const int w = CPaletteBase::GetSize().x;
    const CIntRect r = GetRowRect(row - m_controller->GetFirstVisibleRow());
    m_host->InvertRectAt(CIntRect(0, r.bottom + 1, w - 16, r.bottom + 3));
}

void CObjectsPalette::DragRow()
{
    if (!m_host || !m_controller || m_pressedRow < 0)
        return;
    IPaletteApplication* app = GetPaletteApplication();
    if (app)
        app->SetCursorById(CURSOR_HAND_GRAB);
    s_drag = ObjectDragState();
    s_dragging = this;
    CControl* bin = GetControl(ID_DELETE);
    CControl* page = GetControl(ID_NEW);
    bin->SetFocusable(true);
    bin->Repaint();
    page->Repaint();
    const CIntRect r = GetRowRect(m_pressedRow - m_controller->GetFirstVisibleRow());
    const CIntPoint outline[5] = {r.TopLeft(), CIntPoint(r.right, r.top), r.BottomRight(),
                                  CIntPoint(r.left, r.bottom), r.TopLeft()};
    const CIntPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    m_host->BeginDraw();
    const int pushed = m_host->PushDC();
    m_host->ExcludeClip(bin->GetBounds());
    m_host->ExcludeClip(page->GetBounds());
    m_host->TrackRubberBand(centre, outline, 5, DragMoveCallback);
    if (pushed)
        m_host->PopDC();
    m_host->EndDraw();
    s_dragging = nullptr;
    bin->SetValue(0, true);
    page->SetValue(0, true);
    bin->SetFocusable(false);
    s_drag.deleteLit = false;
    s_drag.newLit = false;
}

void CObjectsPalette::OnDragMove(CIntPoint point, CIntPoint screen)
{
    if (!m_controller || !m_host)
        return;
    s_drag.dropPoint = screen;
    const CIntPoint size = CPaletteBase::GetSize();
    CControl* bin = GetControl(ID_DELETE);
    CControl* page = GetControl(ID_NEW);
    const bool onBin = bin->GetBounds().ContainsPoint(point);
    const bool onPage = !onBin && page->GetBounds().ContainsPoint(point);
    if (onBin != s_drag.deleteLit)
    {
        bin->SetValue(onBin ? 1 : 0, true);
        s_drag.deleteLit = onBin;
    }
    if (onPage != s_drag.newLit)
    {
        page->SetValue(onPage ? 1 : 0, true);
        s_drag.newLit = onPage;
    }
    IPaletteApplication* app = GetPaletteApplication();
    CImageDocument* document = ActiveDocument();
    if (onBin)
        s_drag.action = OBJECT_DROP_DELETE;
    else if (onPage)
        s_drag.action = OBJECT_DROP_NEW;
    else if (CIntRect(0, LIST_TOP, size.x - 16, size.y).ContainsPoint(point))
    {
        // The gap nearest the pointer: the row holding the point half a row higher.
        const int target = HitRow(CIntPoint(point.x, point.y - 19), 1);
        if (target != s_drag.targetRow)
        {
            ToggleInsertionLine(s_drag.targetRow);
            ToggleInsertionLine(target);
            s_drag.targetRow = target;
        }
        s_drag.action = target >= 0 ? OBJECT_DROP_ROW : OBJECT_DROP_NONE;
    }
    else if (CPaletteGroupWindow* group = FrontGroupAt(GetPalettes().brushes, screen))
    {
        if (!s_drag.brushesLit)
            group->InvertDropFrame();
        s_drag.brushesLit = true;
        s_drag.action = OBJECT_DROP_BRUSHES;
    }
    else if (CPaletteGroupWindow* group = FrontGroupAt(GetPalettes().textures, screen))
    {
        if (!s_drag.texturesLit)
            group->InvertDropFrame();
        s_drag.texturesLit = true;
        s_drag.action = OBJECT_DROP_TEXTURES;
    }
    else if (CDocumentWindow* window = app && document ? app->GetDocumentWindowAt(screen)
                                                       : nullptr)
    {
        const CIntRect palette(m_host->ClientToScreenPoint(CIntPoint()),
                               m_host->ClientToScreenPoint(size));
        if (window != document->GetView() && !palette.ContainsPoint(screen))
        {
            if (s_drag.windowFramed && s_drag.targetWindow != window)
            {
                app->DrawImageFrame(s_drag.targetWindow);
                s_drag.windowFramed = false;
            }
            if (!s_drag.windowFramed)
            {
                app->DrawImageFrame(window);
                s_drag.windowFramed = true;
                s_drag.targetWindow = window;
            }
            s_drag.action = OBJECT_DROP_WINDOW;
        }
        else
            s_drag.action = OBJECT_DROP_NONE;
    }
    else
        s_drag.action = OBJECT_DROP_NONE;
    ClearDropFeedback();
}

void CObjectsPalette::ClearDropFeedback()
{
    if (s_drag.targetRow >= 0 && s_drag.action != OBJECT_DROP_ROW)
    {
        ToggleInsertionLine(s_drag.targetRow);
        s_drag.targetRow = -1;
    }
    if (s_drag.brushesLit && s_drag.action != OBJECT_DROP_BRUSHES)
    {
        if (CPaletteGroupWindow* group = GroupOf(GetPalettes().brushes))
            group->InvertDropFrame();
        s_drag.brushesLit = false;
    }
    if (s_drag.texturesLit && s_drag.action != OBJECT_DROP_TEXTURES)
    {
        if (CPaletteGroupWindow* group = GroupOf(GetPalettes().textures))
            group->InvertDropFrame();
        s_drag.texturesLit = false;
    }
    if (s_drag.windowFramed && s_drag.action != OBJECT_DROP_WINDOW)
    {
        if (IPaletteApplication* app = GetPaletteApplication())
            app->DrawImageFrame(s_drag.targetWindow);
        s_drag.windowFramed = false;
        s_drag.targetWindow = nullptr;
    }
}

void CObjectsPalette::Drop()
{
    if (!m_controller)
        return;
    const int pressed = m_pressedRow;
    switch (s_drag.action)
    {
    case OBJECT_DROP_NEW:
        ClickRow(pressed);
        m_controller->DuplicateSelected(pressed);
        break;
    case OBJECT_DROP_DELETE:
        ClickRow(pressed);
        m_controller->DeleteSelected();
        m_controller->SelectObjectAtRow(0, 1, 0);
        break;
    case OBJECT_DROP_ROW:
    {
        const int target = s_drag.targetRow;
        ToggleInsertionLine(target);
        s_drag.targetRow = -1;
        ClickRow(pressed);
        m_controller->MoveSelectedToRow(target);
        break;
    }
    case OBJECT_DROP_BRUSHES:
    case OBJECT_DROP_TEXTURES:
    {
        // The pressed row's object, whatever the selection.
        const bool brushes = s_drag.action == OBJECT_DROP_BRUSHES;
        CPaletteBase* target = brushes ? static_cast<CPaletteBase*>(GetPalettes().brushes)
                                       : static_cast<CPaletteBase*>(GetPalettes().textures);
        if (CPaletteGroupWindow* group = GroupOf(target))
            group->InvertDropFrame();
        s_drag.brushesLit = false;
        s_drag.texturesLit = false;
        CImageDocument* document = ActiveDocument();
        const CColorTable* table = document ? document->GetComposition()->GetColorTable()
                                            : nullptr;
        CObjectLayer* object = m_controller->GetObjectAtRow(pressed);
        if (brushes)
        {
            CThumbnail* thumbnail = MakeObjectThumbnail(object, table);
            if (thumbnail)
                GetPalettes().brushes->SetCurrentThumbnail(thumbnail);
            delete thumbnail;
        }
        else if (object)
            GetPalettes().textures->AddTextureFromObject(object, table);
        break;
    }
    case OBJECT_DROP_WINDOW:
    {
        CDocumentWindow* window = s_drag.targetWindow;
        if (IPaletteApplication* app = GetPaletteApplication())
            app->DrawImageFrame(window);
        s_drag.windowFramed = false;
        s_drag.targetWindow = nullptr;
        ClickRow(pressed);
        m_controller->CopySelectedToWindow(window, s_drag.dropPoint);
        break;
    }
    default:
        break;
    }
    s_drag.action = OBJECT_DROP_NONE;
    m_pressedRow = -1;
    Refresh();
}

// The palette is ready only with its controls and the application's objects controller.
CObjectsPalette* CreateObjectsPalette(int commandId)
{
    auto* palette = new (std::nothrow) CObjectsPalette(commandId);
    if (palette && (!palette->IsReady() || !palette->GetController()))
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
