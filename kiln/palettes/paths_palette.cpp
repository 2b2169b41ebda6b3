#include "kiln/palettes/paths_palette.h"

#include "kiln/palettes/palette_table.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/ui_colors.h"

namespace
{

const PalettePlace& PathsPlace()
{
    static const PalettePlace place{0, 4, true, false, 2, CIntPoint(210, 154)};
    return place;
}

} // namespace

CPathList* CPathPaletteCommands::GetPathList() const { return nullptr; }
int CPathPaletteCommands::GetPathCount() const { return 0; }
bool CPathPaletteCommands::HasComposition() const { return false; }
CPathCollection* CPathPaletteCommands::GetCurrentPath() const { return nullptr; }
int CPathPaletteCommands::GetCurrentPathIndex() const { return -1; }
bool CPathPaletteCommands::IsCurrentPath(int) const { return false; }
void CPathPaletteCommands::SelectPath(int) {}
std::string CPathPaletteCommands::GetPathName(int) const { return {}; }
void CPathPaletteCommands::RenameCurrentPath(const char*) {}
CPathThumbnail* CPathPaletteCommands::GetPathThumbnail(int) const { return nullptr; }
int CPathPaletteCommands::GetClippingPathIndex() const { return -1; }
void CPathPaletteCommands::MakeCurrentPathClipping() {}
void CPathPaletteCommands::ClearClippingPath() {}
void CPathPaletteCommands::NewPath() {}
void CPathPaletteCommands::DuplicateCurrentPath() {}
void CPathPaletteCommands::DeleteCurrentPath() {}
void CPathPaletteCommands::CopyCurrentPathToWindow(CImageDocument*) {}
void CPathPaletteCommands::LoadPath() {}
bool CPathPaletteCommands::SavePath() { return false; }
void CPathPaletteCommands::SelectFromPath() {}
void CPathPaletteCommands::StrokeCurrentPath() {}
int CPathPaletteCommands::GetSelectedNodeKind() const { return 0; }
void CPathPaletteCommands::SetSelectedNodeKind(int) {}
void CPathPaletteCommands::MakeSelectedNodesSmooth() {}

CPathPaletteCommands& GetPathPaletteCommands()
{
    static CPathPaletteCommands commands;
    return commands;
}

CPathsPalette::CPathsPalette(int commandId)
    : CPlacedPalette(commandId, PathsPlace(), CIntPoint(210, 154), g_uiFaceColor),
      m_commands(&GetPathPaletteCommands())
{
}
CPathsPalette::~CPathsPalette() = default;
void CPathsPalette::OnControlNotify(int) {}
void CPathsPalette::OnMenuCommand(int) {}
int CPathsPalette::GetCursor(CIntPoint p, CIntRect* r, CursorId* c) { return CPaletteBase::GetCursor(p, r, c); }
void CPathsPalette::OnButtonDown(CIntPoint p) { CPaletteBase::OnButtonDown(p); }
void CPathsPalette::OnDoubleClick(CIntPoint p) { CPaletteBase::OnDoubleClick(p); }
void CPathsPalette::OnButtonUp(CIntPoint) {}
void CPathsPalette::Paint(const CIntRect& u) { CPaletteBase::Paint(u); }
void CPathsPalette::SetSize(CIntPoint s) { CPaletteBase::SetSize(s); }
CIntPoint CPathsPalette::GetSize() const { return CPaletteBase::GetSize(); }
void CPathsPalette::DisableMenuItems() {}
void CPathsPalette::UpdateMenuItems() {}
void CPathsPalette::Refresh() {}
void CPathsPalette::RefreshList() {}
void CPathsPalette::SyncToolButtons(int) {}
void CPathsPalette::UpdateNodeButtons() {}
void CPathsPalette::SetNodeKind(int) {}
void CPathsPalette::ToggleInsertionLine(int) {}
CIntPoint CPathsPalette::SnapHeight(CIntPoint s) { return s; }
CIntRect CPathsPalette::GetRowRect(int) const { return {}; }
void CPathsPalette::SaveFurtherKeys() {}
void CPathsPalette::TakeSavedSize(CIntPoint s) { SetSize(s); }

// Not built yet: the start finds no palette and its Window-menu item stays grey.
CPathsPalette* CreatePathsPalette(int)
{
    return nullptr;
}
