// The Objects palette's queries and changes of rows.
#include "kiln/document/object_palette_commands.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/selection_shell.h"

#include <win32.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{

void UpdateMenus()
{
    if (IDocumentShell* shell = g_documentShellService.Get())
        shell->UpdateMenus();
}

} // namespace

int OpacityToPercent(std::uint8_t opacity)
{
    return static_cast<int>(static_cast<double>(opacity) * 100.0 / 255.0);
}

std::uint8_t PercentToOpacity(int percent)
{
    const int value = static_cast<int>(static_cast<double>(percent) * 255.0 / 100.0);
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void FormatObjectMemoryText(double bytes, char* text)
{
    if (bytes < 1048576.0)
        std::snprintf(text, 32, "%3.1fK", bytes / 1024.0);
    else
        std::snprintf(text, 32, "%3.1fM", bytes / 1048576.0);
}

void CentreObjectsOnPoint(CObjectList* objects, CIntPoint point)
{
    if (!objects || objects->GetCount() == 0)
        return;
    CIntRect bounds = objects->GetObjectAt(0)->GetBoundsAtLevel(0);
    for (int i = 1; i < objects->GetCount(); ++i)
        bounds = CIntRect::Union(bounds, objects->GetObjectAt(i)->GetBoundsAtLevel(0));
    objects->ApplyToAll<CObjectLayer>(CIntPoint(-bounds.left, -bounds.top), 0);
    const CIntPoint size = bounds.GetSize();
    objects->ApplyToAll<CObjectLayer>(CIntPoint(point.x - size.x / 2, point.y - size.y / 2), 0);
}

CObjectPaletteCommands* CreateObjectPaletteCommands()
{
    return new (std::nothrow) CObjectPaletteCommands;
}

CImageDocument* CObjectPaletteCommands::ActiveDocument() const
{
    IDocumentShell* shell = g_documentShellService.Get();
    CImageDocument* document = shell ? shell->GetActiveDocument() : nullptr;
    return document && document->GetComposition() ? document : nullptr;
}

int CObjectPaletteCommands::GetObjectCount() const
{
    CImageDocument* document = ActiveDocument();
    return document ? document->GetComposition()->GetObjectCount() : 0;
}

CObjectLayer* CObjectPaletteCommands::GetObjectAtRow(int row) const
{
    CImageDocument* document = ActiveDocument();
    if (!document)
        return nullptr;
    CComposition* c = document->GetComposition();
    const int n = c->GetObjectCount();
    return row >= 0 && row < n ? c->GetObject(n - row - 1) : nullptr;
}

int CObjectPaletteCommands::HasComposition() const
{
    return ActiveDocument() ? 1 : 0;
}

int CObjectPaletteCommands::IsRowSelected(int row) const
{
    CObjectLayer* object = GetObjectAtRow(row);
    return object && object->IsSelected() ? 1 : 0;
}

int CObjectPaletteCommands::IsRowVisible(int row) const
{
    CObjectLayer* object = GetObjectAtRow(row);
    return object && object->IsVisible() ? 1 : 0;
}

int CObjectPaletteCommands::IsRowLocked(int row) const
{
    CObjectLayer* object = GetObjectAtRow(row);
    return object && object->IsLocked() ? 1 : 0;
}

int CObjectPaletteCommands::CountSelected() const
{
    CImageDocument* document = ActiveDocument();
    return document ? document->GetComposition()->CountSelectedObjects() : 0;
}

void CObjectPaletteCommands::GetObjectName(int row, char* text) const
{
    text[0] = '\0';
    if (CObjectLayer* object = GetObjectAtRow(row))
        object->GetName(text);
}

CThumbnail* CObjectPaletteCommands::GetRowThumbnail(int row) const
{
    // The painting engine keeps the thumbnails up to date.
    CObjectLayer* object = GetObjectAtRow(row);
    return object ? object->GetThumbnail() : nullptr;
}

int CObjectPaletteCommands::GetRowMemoryText(int row, char* text) const
{
    CObjectLayer* object = GetObjectAtRow(row);
    if (!object)
        return 0;
    const CIntPoint size = object->GetSize();
    const double bytes = static_cast<double>(GetModeChannelCount(
                             ActiveDocument()->GetComposition()->GetColorMode())) *
                         size.x * static_cast<double>(size.y);
    FormatObjectMemoryText(bytes, text);
    return 1;
}

int CObjectPaletteCommands::GetSelectedBlendMode() const
{
    CImageDocument* document = ActiveDocument();
    CObjectLayer* top = document ? document->GetComposition()->GetTopSelectedObject() : nullptr;
    return top ? top->GetBlendMode() : 0;
}

int CObjectPaletteCommands::GetSelectedOpacityPercent() const
{
    CImageDocument* document = ActiveDocument();
    CObjectLayer* top = document ? document->GetComposition()->GetTopSelectedObject() : nullptr;
    return top ? OpacityToPercent(top->GetOpacity()) : 100;
}

void CObjectPaletteCommands::SelectObjectAtRow(int row, int select, int clearUndo)
{
    CImageDocument* document = ActiveDocument();
    if (document && clearUndo)
        document->ClearUndo();
    CObjectLayer* object = GetObjectAtRow(row);
    if (!object)
        return;
    if (select)
        SetRowVisible(row, 1);
    object->SetSelected(select);
}

int CObjectPaletteCommands::SelectAll(int select)
{
    const int n = GetObjectCount();
    for (int row = 0; row < n; ++row)
        SelectObjectAtRow(row, select, 1);
    return n;
}

void CObjectPaletteCommands::SetRowVisible(int row, int flag)
{
    CObjectLayer* object = GetObjectAtRow(row);
    if (!object || (object->IsVisible() != 0) == (flag != 0))
        return;
    CImageDocument* document = ActiveDocument();
    document->RecordObjectPositionsUndo();
    object->SetVisible(flag);
    RefreshObject(object);
    if (document->GetView())
        if (IDocumentWindows* windows = g_documentWindowsService.Require())
            windows->RebuildObjectOutlines(document->GetView());
    UpdateMenus();
}

void CObjectPaletteCommands::SetRowLocked(int row, int flag)
{
    CImageDocument* document = ActiveDocument();
    if (!document)
        return;
    document->RecordObjectPositionsUndo();
    if (CObjectLayer* object = GetObjectAtRow(row))
        object->SetLocked(flag);
    UpdateMenus();
}

void CObjectPaletteCommands::SetSelectedBlendMode(int mode)
{
    CImageDocument* document = ActiveDocument();
    if (!document)
        return;
    document->RecordObjectPositionsUndo();
    for (int row = 0; row < GetObjectCount(); ++row)
    {
        CObjectLayer* object = GetObjectAtRow(row);
        if (!object->IsSelected())
            continue;
        object->SetBlendMode(mode);
        RefreshObject(object);
    }
    UpdateMenus();
}

int CObjectPaletteCommands::SetSelectedOpacityPercent(int percent)
{
    const std::uint8_t opacity = PercentToOpacity(percent);
    const int n = GetObjectCount();
    for (int row = 0; row < n; ++row)
    {
        CObjectLayer* object = GetObjectAtRow(row);
        if (!object->IsSelected())
            continue;
        object->SetOpacity(opacity);
        RefreshObject(object);
    }
    return n;
}

void CObjectPaletteCommands::RefreshObject(CObjectLayer* object)
{
    CImageDocument* document = ActiveDocument();
    if (!document || !object)
        return;
    CComposition* c = document->GetComposition();
    c->UpdateCompositeForObject(object, 1);
    if (document->GetView())
        if (ISelectionShell* selection = g_selectionShellService.Require())
            selection->InvalidateImageRect(document->GetView(),
                                           object->GetBoundsAtLevel(c->GetViewLevel()));
}

void CObjectPaletteCommands::BeginOutlineDrag()
{
    CImageDocument* document = ActiveDocument();
    if (!document || !document->GetView())
        return;
    if (ISelectionShell* selection = g_selectionShellService.Require())
        m_outlineBounds = selection->GetOutlinedObjectsBounds(document->GetView());
    if (IDocumentWindows* windows = g_documentWindowsService.Require())
        windows->DrawObjectOutlines(document->GetView());
}

void CObjectPaletteCommands::EndOutlineDrag()
{
    CImageDocument* document = ActiveDocument();
    if (!document || !document->GetView())
        return;
    CDocumentWindow* window = document->GetView();
    IDocumentWindows* windows = g_documentWindowsService.Require();
    if (!windows)
        return;
    windows->DrawObjectOutlines(window);
    UpdateMenus();
    if (!m_outlineBounds.IsEmpty())
    {
        windows->RepaintNow(window);
        windows->SetViewRefreshPending(window);
    }
    else
        windows->RebuildObjectOutlines(window);
    if (IDocumentShell* shell = g_documentShellService.Get())
        shell->RefreshChannelsPalette();
}

int CObjectPaletteCommands::DropObjects()
{
    CImageDocument* document = ActiveDocument();
    return document ? document->DropObjects() : 0;
}

void CObjectPaletteCommands::NewObject()
{
    CImageDocument* document = ActiveDocument();
    if (!document)
    {
        MessageBeep(0);
        return;
    }
    CComposition* c = document->GetComposition();
    int mode = c->GetColorMode();
    if (ISelectionShell* selection = g_selectionShellService.Require())
        selection->ShowNewObjectDialog(&mode, c->GetResolution(), c->GetResolutionUnit());
}
