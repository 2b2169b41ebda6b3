#include "kiln/palettes/shape_palette.h"

#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_colors.h"

namespace
{
const PalettePlace SHAPE_PLACE = {IDS_KEY_BRUSH_SHAPE_PLACE, 5, true, false, 1,
                                  CIntPoint(SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_HEIGHT), true};
}

CBrushShapePalette::CBrushShapePalette(int commandId)
    : CPlacedPalette(commandId, SHAPE_PLACE, CIntPoint(SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_HEIGHT),
                     g_uiFaceColor)
{
}

CBrushShapePalette::~CBrushShapePalette() = default;
void CBrushShapePalette::SetBrush(CBrushDescriptor* brush) { m_brush = brush; }
void CBrushShapePalette::SetSize(int) {}
void CBrushShapePalette::ShowSizeInPixels() {}
int CBrushShapePalette::RedrawPreview() { return 1; }
void CBrushShapePalette::OnControlNotify(int) {}
void CBrushShapePalette::Paint(const CIntRect& update) { CPaletteBase::Paint(update); }
CIntPoint CBrushShapePalette::GetSize() const { return CIntPoint(SHAPE_PALETTE_WIDTH, SHAPE_PALETTE_HEIGHT); }
void CBrushShapePalette::TakeSavedSize(CIntPoint size) { CPaletteBase::SetSize(size); }
int CBrushShapePalette::DrawPresetPicture(int) { return 1; }
int CBrushShapePalette::SizeScale() const { return 0; }

// Not wired yet: the start finds no palette and its Window-menu item stays grey.
CBrushShapePalette* CreateBrushShapePalette(int)
{
    return nullptr;
}
