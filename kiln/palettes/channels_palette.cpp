#include "kiln/palettes/channels_palette.h"

#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_colors.h"

namespace
{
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
} // namespace

CChannelsPalette::CChannelsPalette(int commandId, CChannelsContext* context)
    : CPlacedPalette(commandId, ChannelsPlace(), CIntPoint(CHANNELS_WIDTH, CHANNELS_HEIGHT),
                     g_uiFaceColor),
      m_context(context)
{
}

CChannelsPalette::~CChannelsPalette() = default;

void CChannelsPalette::OnControlNotify(int) {}
int CChannelsPalette::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    return CPlacedPalette::GetCursor(point, rect, cursor);
}
void CChannelsPalette::OnButtonDown(CIntPoint point) { CPlacedPalette::OnButtonDown(point); }
void CChannelsPalette::OnDoubleClick(CIntPoint point) { CPlacedPalette::OnDoubleClick(point); }
void CChannelsPalette::OnButtonUp(CIntPoint point) { CPlacedPalette::OnButtonUp(point); }
void CChannelsPalette::Paint(const CIntRect& update) { CPlacedPalette::Paint(update); }
void CChannelsPalette::SetSize(CIntPoint size) { CPlacedPalette::SetSize(size); }
CIntPoint CChannelsPalette::GetSize() const { return CPlacedPalette::GetSize(); }
bool CChannelsPalette::IsValid() { return m_valid; }
void CChannelsPalette::Refresh() {}
void CChannelsPalette::SelectOnlyRow(int) {}
void CChannelsPalette::LoadChannelAsSelection(int) {}
void CChannelsPalette::UpdateScrollBar() {}
CIntPoint CChannelsPalette::SnapHeight(CIntPoint size) { return size; }
int CChannelsPalette::DragRow() { return CHANNEL_DROP_NONE; }
CIntRect CChannelsPalette::GetRowRect(int) const { return CIntRect(); }
int CChannelsPalette::GetConsideredRowCount() const { return 0; }
void CChannelsPalette::TakeSavedSize(CIntPoint size) { SetSize(size); }
void CChannelsPalette::DrawRows() {}
int CChannelsPalette::HitCell(CIntPoint, int) const { return -1; }
bool CChannelsPalette::ToggleColumn(CIntPoint) { return false; }
void CChannelsPalette::InvalidateList() {}

// Not wired yet: the start finds no palette and its Window-menu item stays grey.
CChannelsPalette* CreateChannelsPalette(int)
{
    return nullptr;
}
