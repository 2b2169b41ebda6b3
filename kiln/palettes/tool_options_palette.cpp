#include "kiln/palettes/tool_options_palette.h"

#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_colors.h"

namespace
{
const PalettePlace TOOL_OPTIONS_PLACE = {IDS_KEY_BRUSH_OPTIONS_PLACE, 5, true, true, 0, CIntPoint(),
                                         true};
}

struct CToolOptionsPalette::Impl
{
};

CToolOptionsPalette::CToolOptionsPalette(int commandId)
    : CPlacedPalette(commandId, TOOL_OPTIONS_PLACE, CIntPoint(TOOL_OPTIONS_WIDTH, TOOL_OPTIONS_HEIGHT),
                     g_uiFaceColor),
      m_impl(nullptr)
{
}

CToolOptionsPalette::~CToolOptionsPalette() = default;

void CToolOptionsPalette::SelectToolPage(int, int) {}
void CToolOptionsPalette::HidePage(int) {}
void CToolOptionsPalette::SetBrush(CBrushDescriptor* brush) { m_brush = brush; }
void CToolOptionsPalette::SetBrushStyle(int) {}
void CToolOptionsPalette::GetRectSettings(CToolSizeSettings* settings) { *settings = m_rect; }
void CToolOptionsPalette::GetEllipseSettings(CToolSizeSettings* settings) { *settings = m_ellipse; }
void CToolOptionsPalette::GetCropSettings(CToolSizeSettings* settings) { *settings = m_crop; }
int CToolOptionsPalette::IsEraseFromUndo() { return 0; }
int CToolOptionsPalette::IsStampAligned() const { return 1; }
void CToolOptionsPalette::GetEditedGradient(CGradient*) const {}
void CToolOptionsPalette::LoadEditor() {}
void CToolOptionsPalette::FillGradientList() {}
void CToolOptionsPalette::SelectGradient(int) {}
void CToolOptionsPalette::SaveGradient() {}
void CToolOptionsPalette::SaveGradientsToFile() {}
void CToolOptionsPalette::AddGradient() {}
void CToolOptionsPalette::RenameGradient() {}
void CToolOptionsPalette::DeleteGradient() {}
void CToolOptionsPalette::RestoreDefaultGradients() {}
void CToolOptionsPalette::OnControlNotify(int) {}
void CToolOptionsPalette::OnMenuCommand(int) {}
void CToolOptionsPalette::Paint(const CIntRect& update) { CPaletteBase::Paint(update); }
CIntPoint CToolOptionsPalette::GetSize() const { return CIntPoint(TOOL_OPTIONS_WIDTH, TOOL_OPTIONS_HEIGHT); }
void CToolOptionsPalette::SavePlace() { CPlacedPalette::SavePlace(); }
void CToolOptionsPalette::RestoreFurtherKeys() {}
void CToolOptionsPalette::SaveFurtherKeys() {}

// Not wired yet: the start finds no palette and its Window-menu item stays grey.
CToolOptionsPalette* CreateToolOptionsPalette(int)
{
    return nullptr;
}
