#include "kiln/document/composition.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdio>
#include <cstring>
#include <new>

CServiceSlot<IDocumentApplication> g_documentApplicationService("document application");

CComposition::CComposition(int width, int height, int documentUnit, double resolution,
                           int resolutionUnit, int colorMode, const CColor& background,
                           int kilnMode, CColorTable* colorTable)
    : m_kilnMode(kilnMode ? 1 : 0), m_documentUnit(documentUnit),
      m_resolutionUnit(resolutionUnit), m_resolution(resolution), m_colorTable(colorTable),
      m_swatchesShowColorTable(0), m_compositeImage(nullptr), m_maskMode(0), m_currentPath(-1),
      m_clippingPath(-1), m_objects(new CObjectList), m_viewLevel(0), m_fitLevel(0),
      m_backgroundColor(background), m_transformOutlines(0), m_objectNameCounter(0),
      m_brushNib(nullptr)
{
    m_compositeImage = MakeComposite(width, height, colorMode);
    RebuildBrushNib();
}

CComposition::~CComposition()
{
    delete m_compositeImage;
    if (m_objects)
        m_objects->RemoveAll(true);
    delete m_objects;
    if (m_brushNib)
        if (IDocumentApplication* nibs = g_documentApplicationService.Require())
            nibs->DeleteBrushNib(m_brushNib);
    delete m_colorTable;
    m_pathList.Destroy();
}

CObjectLayer* CComposition::MakeComposite(int width, int height, int colorMode) const
{
    CObjectLayer* composite =
        new CObjectLayer(width, height, colorMode, MakeWhiteColor(colorMode),
                         GetModeChannelCount(colorMode), 1, m_kilnMode);
    if (composite && (!composite->IsValid() || !composite->InitLevelTileMaps()))
    {
        delete composite;
        return nullptr;
    }
    return composite;
}

void CComposition::InstallComposite(CObjectLayer* composite)
{
    delete m_compositeImage;
    m_compositeImage = composite;
}

int CComposition::MakeBrushNibFor(int kilnMode, CBrushNib** nib)
{
    *nib = nullptr;
    IDocumentApplication* nibs = g_documentApplicationService.Require();
    if (!nibs)
        return 0;
    if (!nibs->MakesBrushNibs())
        return 1;
    *nib = nibs->MakeBrushNib(kilnMode);
    return *nib ? 1 : 0;
}

void CComposition::ReplaceBrushNib(CBrushNib* nib)
{
    if (m_brushNib)
        if (IDocumentApplication* nibs = g_documentApplicationService.Get())
            nibs->DeleteBrushNib(m_brushNib);
    m_brushNib = nib;
}

int CComposition::RebuildBrushNib()
{
    CBrushNib* nib = nullptr;
    const int ok = MakeBrushNibFor(m_kilnMode, &nib);
    ReplaceBrushNib(nib);
    return ok;
}

// --- accessors ---------------------------------------------------------------------------------

int CComposition::GetLevelCount() const
{
    return m_kilnMode ? KILN_LEVEL_COUNT : 1;
}

int CComposition::GetColorMode() const
{
    return m_compositeImage ? m_compositeImage->GetColorMode() : COLOR_MODE_RGB;
}

int CComposition::GetMatteIndex() const
{
    return m_colorTable ? m_colorTable->GetMatteIndex() : -1;
}

CPathCollection* CComposition::GetCurrentPathEntry() const
{
    return m_pathList.GetAt(m_currentPath);
}

CPathCollection* CComposition::GetClippingPath() const
{
    return m_clippingPath < 0 ? nullptr : m_pathList.GetAt(m_clippingPath);
}

int CComposition::GetObjectCount() const
{
    return m_objects ? m_objects->GetCount() : 0;
}

CObjectLayer* CComposition::GetObject(int i) const
{
    if (!m_objects || i < 0 || i >= m_objects->GetCount())
        return nullptr;
    return m_objects->GetObjectAt(i);
}

int CComposition::GetViewLevelWidth() const
{
    return GetViewLevelSize().x;
}

int CComposition::GetViewLevelHeight() const
{
    return GetViewLevelSize().y;
}

CIntPoint CComposition::GetViewLevelSize() const
{
    if (!m_compositeImage)
        return CIntPoint(0, 0);
    return m_compositeImage->GetLevelSize(m_viewLevel);
}

CIntRect CComposition::GetViewLevelRect() const
{
    CIntPoint size = GetViewLevelSize();
    return CIntRect(0, 0, size.x, size.y);
}

CIntPoint CComposition::PointToViewLevel(CIntPoint point, int level) const
{
    for (int n = level; n < m_viewLevel; ++n)
        point = CIntPoint(point.x / 2, point.y / 2);
    for (int n = level; n > m_viewLevel; --n)
        point = CIntPoint(point.x * 2, point.y * 2);
    return point;
}

// --- setters -----------------------------------------------------------------------------------

void CComposition::SetViewLevelRaw(int level)
{
    if (m_kilnMode)
        m_viewLevel = level;
}

void CComposition::SetFitLevel(int level)
{
    if (m_kilnMode)
        m_fitLevel = level;
}

void CComposition::SetColorTable(CColorTable* table)
{
    if (table == m_colorTable)
        return;
    delete m_colorTable;
    m_colorTable = table;
    SyncBackgroundToVoidIndex();
}

void CComposition::SyncBackgroundToVoidIndex()
{
    if (m_colorTable)
        m_backgroundColor.m_values[0] = static_cast<std::uint16_t>(m_colorTable->GetVoidIndex());
}

int CComposition::SetColorMode(int colorMode)
{
    if (m_compositeImage && m_compositeImage->GetColorMode() == colorMode)
        return 1;
    if (!m_compositeImage)
        return 0;
    CIntPoint size = m_compositeImage->GetSize();
    CObjectLayer* composite = MakeComposite(size.x, size.y, colorMode);
    if (!composite)
        return 0;
    InstallComposite(composite);
    return 1;
}

void CComposition::SetViewLevel(int level)
{
    if (!m_kilnMode || level == m_viewLevel || level < 0 || level >= KILN_LEVEL_COUNT)
        return;
    if (m_compositeImage && m_viewLevel != m_fitLevel)
        CLevelCompositor(m_compositeImage->GetLevel(m_viewLevel)).DiscardAllTiles();
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->DiscardRedo();
    m_viewLevel = level;
}

int CComposition::PutPath(int index, CPathCollection* collection, int insert)
{
    int result;
    if (insert)
        result = m_pathList.InsertAt(collection, index);
    else
    {
        CPathCollection* target = m_pathList.GetAt(index);
        result = target && target->Assign(*collection) ? 1 : 0;
    }
    if (result)
        m_currentPath = index;
    return result;
}

void CComposition::SetTransformOutlines(int flag)
{
    m_transformOutlines = flag;
    if (!flag)
        return;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (CObjectLayer* object = GetObject(i); object->IsSelected())
            object->SetOutline(object->GetDocumentBounds(m_viewLevel));
}

void CComposition::SetAllSelected(int flag)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->SetSelected(flag);
}

int CComposition::MarkObjectsModified(int flag)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->SetModified(flag);
    return GetObjectCount();
}

int CComposition::SetUndoLimitOfAllObjects(int depth)
{
    int ok = 1;
    for (int i = 0; ok && i < GetObjectCount(); ++i)
        ok = GetObject(i)->SetUndoLimit(depth);
    return ok;
}

int CComposition::SetUndoCountOfAllObjects(int count)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->SetUndoCount(count);
    return GetObjectCount();
}

// --- objects -----------------------------------------------------------------------------------

int CComposition::TakeObject(CObjectLayer* object)
{
    if (!object || !m_objects || !m_objects->Append(object))
        return 0;
    char name[OBJECT_NAME_CHARS + 1];
    object->GetName(name);
    if (name[0] != '\0')
        return 1;
    char source[SOURCE_PATH_BUFFER];
    object->GetSourcePath(source, sizeof source);
    char made[OBJECT_NAME_CHARS];
    if (source[0] != '\0')
    {
        char part[SOURCE_PATH_BUFFER];
        GetFileNamePart(part, source);
        // A longer file name is cut to the name's length.
        if (std::snprintf(made, sizeof made, "%s", part) < 0)
            made[0] = '\0';
    }
    else
    {
        char word[OBJECT_NAME_CHARS];
        LoadResString(IDS_DEFAULT_OBJECT_NAME, word, sizeof word);
        if (std::snprintf(made, sizeof made, "%s %d", word, ++m_objectNameCounter) < 0)
            made[0] = '\0';
    }
    // A name that cannot be stored leaves the object unnamed; it is still in the list.
    object->SetName(made);
    return 1;
}

int CComposition::AddObjectAsIs(CObjectLayer* object)
{
    if (!TakeObject(object))
        return 0;
    UpdateCompositeForObject(object, 1);
    return 1;
}

int CComposition::AddObject(CObjectLayer* object, CIntPoint position)
{
    if (!TakeObject(object))
        return 0;
    object->SetPositionAtLevel(position, 0);
    UpdateCompositeForObject(object, 1);
    return 1;
}

int CComposition::AddObjectList(CObjectList* list)
{
    DeselectAllObjects();
    int ok = 1;
    for (int i = 0; ok && i < list->GetCount(); ++i)
    {
        CObjectLayer* object = list->GetObjectAt(i);
        object->SetSelected(1);
        ok = AddObjectAsIs(object);
        if (!ok)
        {
            // The objects not taken stay the list's; the ones taken leave it.
            for (int k = 0; k < i; ++k)
                list->RemoveAt(0, false);
            MarkObjectsModified(1);
            return 0;
        }
    }
    MarkObjectsModified(1);
    list->RemoveAll(false);
    return 1;
}

void CComposition::DetachSelectedObjects()
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        UpdateCompositeForObject(object, 1);
        m_objects->RemoveAt(i, false);
    }
}

int CComposition::CutSelectedObjects(CObjectList* list)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (CObjectLayer* object = GetObject(i); object->IsSelected())
            if (!list->Append(object))
                return 0;
    DetachSelectedObjects();
    return 1;
}

int CComposition::SelectAllObjects()
{
    SetAllSelected(1);
    return GetObjectCount();
}

int CComposition::DeselectAllObjects()
{
    SetAllSelected(0);
    return GetObjectCount();
}

// --- selection queries -------------------------------------------------------------------------

int CComposition::CountSelectedObjects() const
{
    int n = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        n += GetObject(i)->IsSelected() ? 1 : 0;
    return n;
}

int CComposition::CountSelectedLockedObjects() const
{
    int n = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        n += GetObject(i)->IsSelected() && GetObject(i)->IsLocked() ? 1 : 0;
    return n;
}

CObjectLayer* CComposition::GetTopSelectedObject() const
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
        if (GetObject(i)->IsSelected())
            return GetObject(i);
    return nullptr;
}

int CComposition::AnySelectedHasMask() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected() && GetObject(i)->HasMask(m_viewLevel))
            return 1;
    return 0;
}

int CComposition::AnySelectedMaskInRect(const CIntRect& rect) const
{
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (object->IsSelected() && object->HasMask(m_viewLevel) &&
            CIntRect::Intersects(ObjectBoundsAtView(object), rect))
            return 1;
    }
    return 0;
}

int CComposition::AnySelectedChangedSinceCheckpoint() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected() && GetObject(i)->HasChangesSinceCheckpoint())
            return 1;
    return 0;
}

int CComposition::CanUndoSelected() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected() && GetObject(i)->CanUndo())
            return 1;
    return 0;
}

int CComposition::CanRedoSelected() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected() && GetObject(i)->CanRedo())
            return 1;
    return 0;
}

CObjectLayer* CComposition::FindObjectWithAnchorA() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->HasAnchorA())
            return GetObject(i);
    return nullptr;
}

int CComposition::IsModified() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsModified())
            return 1;
    return 0;
}

int CComposition::CountObjectsUsingOpenFile(int openFileId) const
{
    int n = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        n += GetObject(i)->CountOpenFileUsers(openFileId);
    return n;
}

// --- hit tests ---------------------------------------------------------------------------------

CIntRect CComposition::ObjectBoundsAtView(const CObjectLayer* object) const
{
    return object->GetBoundsAtLevel(m_viewLevel);
}

CObjectLayer* CComposition::HitTestObject(CIntPoint point) const
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = GetObject(i);
        if (object->IsSelected() && object->IsVisible() &&
            ObjectBoundsAtView(object).ContainsPoint(point))
            return object;
    }
    return nullptr;
}

CObjectLayer* CComposition::HitTestSelectedObject(CIntPoint point) const
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = GetObject(i);
        if (object->IsSelected() && ObjectBoundsAtView(object).ContainsPoint(point))
            return object;
    }
    return nullptr;
}

CObjectLayer* CComposition::GetTopVisibleObjectAt(CIntPoint point) const
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = GetObject(i);
        if (object->IsVisible() && ObjectBoundsAtView(object).ContainsPoint(point))
            return object;
    }
    return nullptr;
}

CObjectLayer* CComposition::HitTestCornerHandle(CIntPoint point, int* corner) const
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || !object->IsVisible() || object->IsLocked())
            continue;
        CIntRect handles[4];
        object->GetDocumentBounds(m_viewLevel).GetCornerHandles(handles);
        int found = -1;
        for (int k = 0; k < 4; ++k)
            if (handles[k].ContainsPoint(point))
                found = k;
        if (found >= 0)
        {
            if (corner)
                *corner = found;
            return object;
        }
    }
    return nullptr;
}

// --- recording ---------------------------------------------------------------------------------

int CComposition::CheckpointSelectedObjects(int share)
{
    int all = 1;
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        // An earlier failure must not be hidden by a later success.
        if (!object->RecordCheckpoint(share))
            all = 0;
        object->SetModified(1);
    }
    return all;
}

// --- marking -----------------------------------------------------------------------------------

void CComposition::UpdateCompositeRect(const CIntRect& level0Rect, int alsoComposite)
{
    if (!m_compositeImage)
        return;
    for (int n = 0; n < m_compositeImage->GetLevelCount(); ++n)
    {
        CTiledImage* level = m_compositeImage->GetLevel(n);
        CLevelCompositor compositor(level);
        if (!compositor.HasMaps())
            continue;
        CIntRect r = CObjectLayer::ScaleIntRectToLevel(level0Rect, n);
        compositor.InvalidateRect(r, alsoComposite != 0);
    }
}

void CComposition::UpdateCompositeForObject(CObjectLayer* object, int alsoComposite)
{
    if (!m_compositeImage)
        return;
    for (int n = 0; n < m_compositeImage->GetLevelCount(); ++n)
    {
        CTiledImage* level = m_compositeImage->GetLevel(n);
        CLevelCompositor compositor(level);
        if (compositor.HasMaps())
            compositor.InvalidateRect(object->GetBoundsAtLevel(n), alsoComposite != 0);
    }
}

int CComposition::GetPxdProgressTotal() const
{
    long total = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        total += GetObject(i)->GetPxdProgressCount();
    return total > 0x7fffffffL ? 0x7fffffff : static_cast<int>(total);
}

CComposition* MakeCompositionForObject(CObjectLayer* object, int colorMode, double resolution,
                                       int resolutionUnit, int kilnMode, CColorTable* colorTable)
{
    auto* composition = new (std::nothrow)
        CComposition(object->GetLevel0Width(), object->GetLevel0Height(), 0, resolution,
                     resolutionUnit, colorMode, MakeZeroColor(static_cast<ColorMode>(colorMode)),
                     kilnMode, nullptr);
    if (composition && composition->GetCompositeImage())
    {
        if (colorTable)
            composition->SetColorTable(colorTable);
        colorTable = nullptr;
        if (composition->AddObject(object, CIntPoint(0, 0)))
            return composition;
    }
    delete composition;
    delete object;
    delete colorTable;
    ReportSystemError();
    return nullptr;
}

int CComposition::RunPlugInFilterOnSelected(int category, int filterIndex,
                                            const CFilterRunRecord& record)
{
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        const int ok = object->RecordPluginFilter(category, filterIndex, record);
        UpdateCompositeForObject(object, 1);
        if (!ok)
            return 0;
    }
    return 1;
}
