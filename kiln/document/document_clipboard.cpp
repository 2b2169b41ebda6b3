// Cut, Copy, Paste and Duplicate of objects through the application's object clipboard, and
// the conversion of object lists from one document's modes into another's.
#include "kiln/document/image_document.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/document_output.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/swap_guards.h"
#include "kiln/document/system_clipboard.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

CServiceSlot<IObjectFileDialog> g_objectFileDialogService("object file dialog");
CServiceSlot<ISwatchesColors> g_swatchesColorsService("swatches colours");

namespace
{

constexpr int DIFFUSION_BUFFER_BYTES = 32768;
constexpr int FAST_MASK_MODE = 1;

IDocumentWindows* WindowsFor(CDocumentWindow* window)
{
    return window ? g_documentWindowsService.Require() : nullptr;
}

CIntRect ListBounds(const CObjectList& list, int level)
{
    CIntRect bounds;
    for (int i = 0; i < list.GetCount(); ++i)
        bounds = CIntRect::UnionNonEmpty(bounds, list.GetObjectAt(i)->GetBoundsAtLevel(level));
    return bounds;
}

CIntRect SelectedBounds(const CComposition& c, int level)
{
    CIntRect bounds;
    for (int i = 0; i < c.GetObjectCount(); ++i)
        if (c.GetObject(i)->IsSelected())
            bounds = CIntRect::UnionNonEmpty(bounds, c.GetObject(i)->GetBoundsAtLevel(level));
    return bounds;
}

void MoveObjects(CObjectList* list, CIntPoint delta, int level)
{
    for (int i = 0; i < list->GetCount(); ++i)
        list->GetObjectAt(i)->MoveByAtLevel(delta, level);
}

// The visible part of the view at the view level; the whole level without a window.
CIntRect VisibleImageRect(const CImageDocument& document)
{
    CComposition* c = document.GetComposition();
    if (IDocumentWindows* windows = WindowsFor(document.GetView()))
        return windows->GetVisibleImageRect(document.GetView());
    return c->GetViewLevelRect();
}

// Copies of the selected objects in the document's own modes, appended to the list.
int CopySelectedObjects(CImageDocument& document, CObjectList* out, int* cancelled)
{
    CComposition* c = document.GetComposition();
    CObjectList selected;
    for (int i = 0; i < c->GetObjectCount(); ++i)
        if (c->GetObject(i)->IsSelected() && !selected.Append(c->GetObject(i)))
            return 0;
    const int mode = c->GetColorMode();
    const int ok = document.ConvertObjectsMode(
        &selected, mode, c->IsKilnMode(), c->GetColorTable(), out, mode, c->IsKilnMode(),
        c->GetColorTable(), c->GetResolutionUnit(), c->GetResolution(), cancelled, nullptr);
    selected.RemoveAll(false);
    return ok;
}

// Direct mode: the first clipboard object also goes to the system clipboard.
int CopyFirstToSystemClipboard(const CImageDocument& document, const CObjectList& clipboard)
{
    const CComposition* c = document.GetComposition();
    const int mode = c->GetColorMode();
    CObjectLayer* first = clipboard.GetCount() > 0 ? clipboard.GetObjectAt(0) : nullptr;
    // The picture's resolution is per inch, whatever the document counts in.
    double ppi = 0;
    NormalizeResolution(c->GetResolution(), c->GetResolutionUnit(), &ppi, nullptr);
    const int copied = CopyToClipboardDib(first, &mode, c->GetColorTable(), ppi);
    // Nothing selected copies nothing, which is no failure; the old picture is gone all the same.
    return first ? copied : 1;
}

int TablesEqual(const CColorTable* a, const CColorTable* b)
{
    return a && b && a->Equals(*b);
}

long long SumTiles(const CObjectList& list)
{
    long long total = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        total += list.GetObjectAt(i)->GetTotalTileCount();
    return total;
}

int ClampTotal(long long total)
{
    return total > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(total);
}

// The two buffers of an error diffusion, cleared for every object diffused.
struct CDiffusionBuffers
{
    std::unique_ptr<std::uint8_t[]> m_inverse;
    std::unique_ptr<std::uint8_t[]> m_known;

    int Allocate()
    {
        m_inverse.reset(new (std::nothrow) std::uint8_t[DIFFUSION_BUFFER_BYTES]);
        m_known.reset(new (std::nothrow) std::uint8_t[DIFFUSION_BUFFER_BYTES]);
        return m_inverse && m_known;
    }
    int Diffuse(CObjectLayer* object, const CColorTable& table, IProgress* progress,
                int* cancelled)
    {
        std::memset(m_inverse.get(), 0, DIFFUSION_BUFFER_BYTES);
        std::memset(m_known.get(), 0, DIFFUSION_BUFFER_BYTES);
        return object->DiffuseTilesToPalette(table, m_inverse.get(), m_known.get(), progress,
                                             cancelled);
    }
};

// The two sides of a conversion.
struct CModeSide
{
    int m_mode;
    int m_kiln;
    const CColorTable* m_table;
    int Indexed() const { return m_mode == COLOR_MODE_INDEXED; }
};

// One converted copy of the object, or null (a failure, or a stop in *cancelled).
CObjectLayer* ConvertObject(CObjectLayer* source, const CModeSide& from, const CModeSide& to,
                            CDiffusionBuffers& buffers, IProgress* progress, int* cancelled)
{
    const int depth = source->GetUndoDepth();
    if (from.m_kiln && to.m_kiln)
        return source->Clone(cancelled, depth, 1);
    CObjectLayer* copy = source->MakeFlattenedCopy(cancelled, depth, progress);
    if (!copy || *cancelled)
    {
        delete copy;
        return nullptr;
    }
    int ok = 1;
    if (!from.m_kiln && from.Indexed())
    {
        if (to.Indexed() && TablesEqual(from.m_table, to.m_table))
            return copy;
        ok = from.m_table != nullptr;
        if (ok)
            ok = copy->ExpandIndexedTiles(to.Indexed() ? COLOR_MODE_RGB : to.m_mode,
                                          *from.m_table, progress, cancelled);
    }
    if (ok && !*cancelled && to.Indexed())
        ok = to.m_table && buffers.Diffuse(copy, *to.m_table, progress, cancelled);
    if (!ok || *cancelled)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// How many times the source's tiles are walked, for the progress total.
int ProgressFactor(const CModeSide& from, const CModeSide& to)
{
    if (from.m_kiln || !from.Indexed())
        return to.Indexed() && !from.m_kiln ? 2 : 1;
    if (to.Indexed() && !TablesEqual(from.m_table, to.m_table))
        return 3;
    return 1;
}

int RecordConversions(CObjectList* list, int first, int targetMode, int sourceMode)
{
    for (int i = first; i < list->GetCount(); ++i)
        if (!list->GetObjectAt(i)->RecordModeConversion(targetMode, sourceMode))
            return 0;
    return 1;
}

// Direct-mode objects into a Kiln document: each written as an LRG file the user names and
// opened again over it. Appends to made; a cancelled dialog appends nothing and succeeds.
int ConvertDirectToKiln(const CObjectList& source, const CModeSide& from, const CModeSide& to,
                        int resolutionUnit, double resolution, int* cancelled, CObjectList* made)
{
    const int count = source.GetCount();
    if (count == 0)
        return 1;
    IKilnModeFiles* files = g_kilnModeFilesService.Require();
    IPxdSourceFiles* sources = g_pxdSourceFilesService.Require();
    if (!files || !sources)
        return 0;
    std::vector<std::string> defaults;
    std::vector<const char*> defaultNames;
    std::unique_ptr<char[][PATH_BUFFER]> paths(new (std::nothrow) char[count][PATH_BUFFER]);
    if (!paths)
        return 0;
    char word[PATH_BUFFER];
    LoadResString(IDS_CLIPBOARD_OBJECT, word, sizeof word);
    for (int i = 0; i < count; ++i)
    {
        char name[PATH_BUFFER];
        std::snprintf(name, sizeof name, word, i + 1);
        defaults.emplace_back(name);
    }
    for (const std::string& name : defaults)
        defaultNames.push_back(name.c_str());
    if (!AskObjectFilePaths(defaultNames.data(), defaultNames.data(), count, paths.get()))
        return 1;

    // An indexed source is written through RGB copies.
    CObjectList mapped;
    int ok = 1;
    if (from.Indexed())
    {
        ok = from.m_table != nullptr;
        for (int i = 0; ok && i < count; ++i)
        {
            CObjectLayer* o = source.GetObjectAt(i);
            CObjectLayer* copy = o->MakeFlattenedCopy(cancelled, o->GetUndoDepth(), nullptr);
            ok = copy && !*cancelled &&
                 copy->ExpandIndexedTiles(COLOR_MODE_RGB, *from.m_table, nullptr, cancelled) &&
                 !*cancelled && mapped.Append(copy);
            if (!ok && copy && mapped.IndexOf(copy) < 0)
                delete copy;
        }
    }
    const CObjectList& written = from.Indexed() ? mapped : source;
    std::vector<CObjectLayer*> objects;
    std::vector<const char*> targets;
    for (int i = 0; ok && i < count; ++i)
    {
        objects.push_back(written.GetObjectAt(i));
        targets.push_back(paths[i]);
    }
    if (ok)
    {
        IDocumentFileFormats* formats = g_documentFileFormatsService.Get();
        BeginProgress(IDS_CONVERTING_TO_KILN, ClampTotal(SumTiles(written)), 0);
        ok = files->WriteObjectsAsLrgFiles(objects.data(), targets.data(), count,
                                           formats ? formats->GetLoadFlag() : 0, resolutionUnit,
                                           resolution, to.m_table, cancelled) &&
             !*cancelled;
        EndProgress();
    }
    mapped.RemoveAll(true);
    const int first = made->GetCount();
    for (int i = 0; ok && i < count; ++i)
    {
        CObjectLayer* o = source.GetObjectAt(i);
        CObjectLayer* opened = sources->OpenImageFileAsObject(targets[i],
                                                              FILE_FORMAT_LRG, o->GetUndoDepth(),
                                                              o->GetSourceOption(), 1);
        ok = opened != nullptr;
        if (ok)
            opened->CopyAttributesFrom(*o);
        if (ok && !made->Append(opened))
        {
            delete opened;
            ok = 0;
        }
    }
    if (ok)
    {
        const int wasMode = from.Indexed() ? COLOR_MODE_RGB : from.m_mode;
        if (wasMode != to.m_mode)
            ok = RecordConversions(made, first, to.m_mode, wasMode);
    }
    return ok;
}

} // namespace

int AskObjectFilePaths(const char* const* objectNames, const char* const* proposals, int count,
                       char (*paths)[256])
{
    IObjectFileDialog* dialog = g_objectFileDialogService.Require();
    if (!dialog)
        return 0;
    char title[PATH_BUFFER];
    char format[PATH_BUFFER];
    LoadResString(IDS_SAVE_FILE_AS_TITLE, format, sizeof format);
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(title, sizeof title, format, objectNames[i]);
        std::snprintf(paths[i], PATH_BUFFER, "%s", proposals[i]);
        for (;;)
        {
            if (!dialog->AskLrgFilePath(title, paths[i]))
                return 0;
            const std::string key = COpenFileRegistry::ComparablePath(paths[i]);
            int taken = 0;
            for (int k = 0; !taken && k < i; ++k)
                taken = COpenFileRegistry::ComparablePath(paths[k]) == key;
            const COpenFileRegistry* registry = GetOpenFileRegistry();
            const int inUse = registry && registry->GetUseCount(paths[i]) > 0;
            if (!taken && !inUse)
                break;
            char name[PATH_BUFFER];
            GetFileNamePart(name, paths[i]);
            // A name chosen twice in one conversion is no file in use: it may not exist yet.
            ShowErrorBox(inUse ? IDS_FILE_IN_USE : IDS_FILE_CHOSEN_TWICE, name);
            std::snprintf(paths[i], PATH_BUFFER, "%s", name);
        }
    }
    return 1;
}

int CImageDocument::ConvertObjectsMode(const CObjectList* source, int sourceMode, int sourceKiln,
                                       const CColorTable* sourceTable, CObjectList* destination,
                                       int destinationMode, int destinationKiln,
                                       const CColorTable* destinationTable, int resolutionUnit,
                                       double resolution, int* cancelled, IProgress* progress)
{
    *cancelled = 0;
    CDiffusionBuffers buffers;
    if (!source || !destination || !buffers.Allocate())
        return 0;
    const CModeSide from{sourceMode, sourceKiln ? 1 : 0, sourceTable};
    const CModeSide to{destinationMode, destinationKiln ? 1 : 0, destinationTable};
    CObjectList made;
    int ok = 1;
    if (!from.m_kiln && to.m_kiln)
        ok = ConvertDirectToKiln(*source, from, to, resolutionUnit, resolution, cancelled, &made);
    else
    {
        const int counted = progress && progress->Begin(
                                            "", ClampTotal(SumTiles(*source) *
                                                           ProgressFactor(from, to)),
                                            0);
        for (int i = 0; ok && !*cancelled && i < source->GetCount(); ++i)
        {
            CObjectLayer* copy =
                ConvertObject(source->GetObjectAt(i), from, to, buffers, progress, cancelled);
            ok = copy != nullptr || *cancelled;
            if (copy && !made.Append(copy))
            {
                delete copy;
                ok = 0;
            }
        }
        if (counted)
            progress->End();
        // Indexed sides take their tables in the diffusion or the expansion instead.
        const int recorded = from.m_kiln ? !to.Indexed() : !from.Indexed() && !to.Indexed();
        if (ok && !*cancelled && recorded && sourceMode != destinationMode)
            ok = RecordConversions(&made, 0, destinationMode, sourceMode);
    }
    if (!ok || *cancelled)
    {
        made.RemoveAll(true);
        return 0;
    }
    const int before = destination->GetCount();
    for (int i = 0; i < made.GetCount(); ++i)
        if (!destination->Append(made.GetObjectAt(i)))
        {
            // The ones already handed over leave with the rest.
            while (destination->GetCount() > before)
                destination->RemoveAt(destination->GetCount() - 1, false);
            made.RemoveAll(true);
            return 0;
        }
    made.RemoveAll(false);
    return 1;
}

int CImageDocument::CopyToClipboard(CObjectList* clipboard, int* clipboardColorMode)
{
    CComposition* c = m_composition;
    clipboard->RemoveAll(true);
    const int level = c->GetViewLevel();
    const CIntRect visible = VisibleImageRect(*this);
    int cancelled = 0;
    int ok = 0;
    if (!c->AnySelectedMaskInRect(visible) || c->GetMaskMode() == FAST_MASK_MODE)
    {
        ok = CopySelectedObjects(*this, clipboard, &cancelled);
        MoveObjects(clipboard, CIntPoint(0, 0) - SelectedBounds(*c, level).TopLeft(), level);
    }
    else
    {
        ok = c->IsKilnMode() ? c->CopyMaskedAreasLinked(clipboard, visible, &cancelled)
                             : c->CopyMaskedAreas(clipboard, nullptr, &cancelled);
        // Linked copies come unplaced: each goes where its pixels are in its source, so that
        // the copies keep their places relative to each other.
        for (int i = 0; c->IsKilnMode() && i < clipboard->GetCount(); ++i)
        {
            CObjectLayer* copy = clipboard->GetObjectAt(i);
            if (const CObjectLayer* source = copy->GetLinkedObject())
                copy->SetPositionAtLevel(source->GetPosition() + copy->GetLinkedOffset(), 0);
        }
        MoveObjects(clipboard, CIntPoint(0, 0) - ListBounds(*clipboard, level).TopLeft(), level);
    }
    *clipboardColorMode = GetColorMode();
    if (cancelled || !ok)
    {
        // All or nothing: a half-made copy is no clipboard.
        clipboard->RemoveAll(true);
        return cancelled ? 1 : 0;
    }
    if (!IsKilnMode())
        return CopyFirstToSystemClipboard(*this, *clipboard);
    return 1;
}

int CImageDocument::Cut(CObjectList* clipboard, int* clipboardColorMode)
{
    // Undo records may hold shallow lists of these objects, which the clipboard now owns.
    ClearUndo();
    CComposition* c = m_composition;
    clipboard->RemoveAll(true);
    IDocumentWindows* windows = WindowsFor(m_window);
    if (windows)
        windows->ResetObjectOutlines(m_window);
    if (!c->CutSelectedObjects(clipboard))
    {
        // The objects listed so far are still the composition's.
        clipboard->RemoveAll(false);
        return 0;
    }
    if (c->GetObjectCount() > 0)
        c->GetObject(0)->SetSelected(1);
    const int level = c->GetViewLevel();
    // Like Copy, the cut objects start at (0, 0), so that Paste puts them where it puts copies.
    MoveObjects(clipboard, CIntPoint(0, 0) - ListBounds(*clipboard, level).TopLeft(), level);
    if (windows)
    {
        windows->ResetObjectOutlines(m_window);
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    *clipboardColorMode = GetColorMode();
    RefreshMemorySize();
    if (!IsKilnMode())
        return CopyFirstToSystemClipboard(*this, *clipboard);
    return 1;
}

int CImageDocument::Paste(const CObjectList* clipboard, int clipboardColorMode,
                          const CColorTable* clipboardTable)
{
    if (!clipboard || clipboard->GetCount() == 0 ||
        !CheckSwapForObjectList(const_cast<CObjectList*>(clipboard)))
        return 1;
    CComposition* c = m_composition;
    CObjectList made;
    int cancelled = 0;
    int ok = ConvertObjectsMode(clipboard, clipboardColorMode,
                                clipboard->GetObjectAt(0)->IsKilnMode(), clipboardTable, &made,
                                GetColorMode(), IsKilnMode(), c->GetColorTable(),
                                c->GetResolutionUnit(), c->GetResolution(), &cancelled, nullptr);
    if (ok && !cancelled && made.GetCount() > 0)
    {
        const int level = c->GetViewLevel();
        MoveObjects(&made, VisibleImageRect(*this).TopLeft(), level);
        ok = c->AddObjectList(&made);
        if (IDocumentWindows* windows = WindowsFor(m_window))
        {
            windows->ResetObjectOutlines(m_window);
            windows->InvalidateObjects(m_window, 1);
            windows->RestartRenderJob(m_window);
            windows->MarkAllRefreshes(m_window);
        }
    }
    made.RemoveAll(true);
    RefreshMemorySize();
    return ok || cancelled;
}

int CImageDocument::DuplicateObjects()
{
    CComposition* c = m_composition;
    if (c->CountSelectedObjects() == 0)
        return 1;
    const int level = c->GetViewLevel();
    const CIntPoint offset =
        VisibleImageRect(*this).TopLeft() - SelectedBounds(*c, level).TopLeft();
    CObjectList copies;
    int cancelled = 0;
    if (!CopySelectedObjects(*this, &copies, &cancelled) || cancelled)
    {
        copies.RemoveAll(true);
        return cancelled ? 1 : 0;
    }
    MoveObjects(&copies, offset, level);
    if (!CheckSwapForObjectList(&copies))
    {
        copies.RemoveAll(true);
        return 1;
    }
    // AddObjectList deselects every object it did not add.
    if (!c->AddObjectList(&copies))
    {
        copies.RemoveAll(true);
        return 0;
    }
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->ResetObjectOutlines(m_window);
        windows->RepaintNow(m_window);
        windows->MarkAllRefreshes(m_window);
        windows->UpdateInfoPalette(m_window);
    }
    if (IDocumentShell* shell = g_documentShellService.Require())
        shell->UpdateMenus();
    RefreshMemorySize();
    return 1;
}
