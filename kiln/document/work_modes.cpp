// A Direct-mode composition moved into the Kiln work mode: its objects written as LRG files and
// opened again over them, the composite remade with every level.
#include "kiln/document/composition.h"

#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"

#include <new>
#include <vector>

CServiceSlot<IKilnModeFiles> g_kilnModeFilesService("kiln mode files");

namespace
{

void DeleteList(CObjectList* list)
{
    if (!list)
        return;
    list->RemoveAll(true);
    delete list;
}

} // namespace

int CComposition::ConvertToKilnMode(CObjectList** oldList, const char* const* targets,
                                    int* cancelled)
{
    *cancelled = 0;
    if (oldList)
        *oldList = nullptr;
    const int count = GetObjectCount();
    if (!oldList || !m_compositeImage || (count > 0 && !targets))
        return 0;
    for (int i = 0; i < count; ++i)
        if (!targets[i] || !*targets[i])
            return 0;
    std::vector<CObjectLayer*> objects;
    auto* list = new CObjectList;
    try
    {
        objects.reserve(static_cast<std::size_t>(count));
    }
    catch (const std::bad_alloc&)
    {
        delete list;
        list = nullptr;
    }
    if (!list)
    {
        ReportSystemError();
        return 0;
    }
    for (int i = 0; i < count; ++i)
        objects.push_back(GetObject(i));

    int ok = 1;
    if (count > 0)
    {
        IKilnModeFiles* files = g_kilnModeFilesService.Require();
        IPxdSourceFiles* sources = g_pxdSourceFilesService.Require();
        ok = files && sources;
        if (ok)
        {
            BeginProgress(IDS_CONVERTING_TO_KILN, count, 0);
            // The targets replace their files only when every object was written.
            ok = files->WriteObjectsAsLrgFiles(objects.data(), targets, count, 0,
                                               m_resolutionUnit, m_resolution, m_colorTable,
                                               cancelled) &&
                 !*cancelled;
            EndProgress();
        }
        // A failed open leaves the old objects in place; the written files stay on disk.
        for (int i = 0; ok && i < count; ++i)
        {
            CObjectLayer* made = sources->OpenImageFileAsObject(
                targets[i], FILE_FORMAT_LRG, objects[i]->GetUndoDepth(),
                objects[i]->GetSourceOption(), 1);
            ok = made != nullptr;
            if (ok && !list->Append(made))
            {
                delete made;
                ok = 0;
            }
            if (ok)
            {
                char name[PATH_BUFFER];
                GetFileNamePart(name, targets[i]);
                made->CopyAttributesFrom(*objects[i]);
                ok = made->SetName(name);
            }
        }
    }
    CObjectLayer* composite = nullptr;
    if (ok)
    {
        const CIntPoint size = m_compositeImage->GetSize();
        const int colorMode = GetColorMode();
        const int wasKiln = m_kilnMode;
        m_kilnMode = 1;
        composite = MakeComposite(size.x, size.y, colorMode);
        m_kilnMode = wasKiln;
        ok = composite != nullptr;
    }
    // The nib first: once the objects are switched nothing may fail.
    CBrushNib* nib = nullptr;
    if (ok && !MakeBrushNibFor(1, &nib))
    {
        delete composite;
        ok = 0;
    }
    if (!ok)
    {
        DeleteList(list);
        return 0;
    }
    for (CObjectLayer* object : objects)
        object->SetModified(1);
    InstallComposite(composite);
    m_kilnMode = 1;
    *oldList = m_objects;
    m_objects = list;
    for (int i = 0; i < GetObjectCount(); ++i)
        UpdateCompositeForObject(GetObject(i), 1);
    ReplaceBrushNib(nib);
    return 1;
}
