#include "kiln/palettes/objects_palette.h"

#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_colors.h"

ObjectDragState CObjectsPalette::s_drag;
CObjectsPalette* CObjectsPalette::s_dragging = nullptr;

namespace
{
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
} // namespace

CObjectsPalette::CObjectsPalette(int commandId)
    : CPlacedPalette(commandId, ObjectsPlace(), CIntPoint(OBJECTS_WIDTH, OBJECTS_HEIGHT),
                     g_uiFaceColor)
{
}

CObjectsPalette::~CObjectsPalette() = default;

void CObjectsPalette::OnControlNotify(int) {}
void CObjectsPalette::OnMenuCommand(int) {}
void CObjectsPalette::DisableMenuItems() {}
void CObjectsPalette::UpdateMenuItems() {}
int CObjectsPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    return CPlacedPalette::GetCursor(point, rect, cursor);
}
void CObjectsPalette::OnButtonDown(CIntPoint point) { CPlacedPalette::OnButtonDown(point); }
void CObjectsPalette::OnDoubleClick(CIntPoint point) { CPlacedPalette::OnDoubleClick(point); }
void CObjectsPalette::OnButtonUp(CIntPoint point) { CPlacedPalette::OnButtonUp(point); }
void CObjectsPalette::Paint(const CIntRect& update) { CPlacedPalette::Paint(update); }
void CObjectsPalette::SetSize(CIntPoint size) { CPlacedPalette::SetSize(size); }
CIntPoint CObjectsPalette::GetSize() const { return CPlacedPalette::GetSize(); }
void CObjectsPalette::Refresh() {}
void CObjectsPalette::InvalidateList() {}
void CObjectsPalette::RefreshControls() {}
void CObjectsPalette::InvalidateSelectedRows() {}
void CObjectsPalette::UpdateScrollBar() {}
CIntPoint CObjectsPalette::SnapHeight(CIntPoint size) { return size; }
void CObjectsPalette::ClickRow(int) {}
CIntRect CObjectsPalette::GetRowRect(int) const { return CIntRect(); }
int CObjectsPalette::GetConsideredRowCount() const { return 0; }
void CObjectsPalette::DragRow() {}
void CObjectsPalette::OnDragMove(CIntPoint, CIntPoint) {}
void CObjectsPalette::Drop() {}
void CObjectsPalette::TakeSavedSize(CIntPoint size) { SetSize(size); }

// Not wired yet: the start finds no palette and its Window-menu item stays grey.
CObjectsPalette* CreateObjectsPalette(int)
{
    return nullptr;
}
