// The Effects runner's plug-in filters: a command asks the module for its parameters once,
// then records operation 13 on every selected object with a run record sharing the block; the
// document's render job runs the module over the levels it computes. Repeat runs the last one
// again with the same block, without asking.
#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/plugins/filter_host.h"
#include "kiln/plugins/filter_menu.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

// A run record with the current colours in the composition's mode.
bool FillRunRecord(CComposition* composition, CFilterRunRecord* record)
{
    IPlugInHost* host = g_plugInHost.Require();
    CColor foreground;
    CColor background;
    if (!host || !host->GetFilterColors(composition->GetColorMode(), &foreground, &background))
        return false;
    record->SetFirstColor(foreground);
    record->SetSecondColor(background);
    return true;
}

bool AnySelectedObjectMasked(CComposition* composition)
{
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (object->IsSelected() && object->GetLevel0() && object->GetLevel0()->HasMask())
            return true;
    }
    return false;
}

} // namespace

int CApplication::RunPlugInEffect(int category, int index)
{
    CFilterCategoryList* registry = g_filterRegistry.Get();
    const CPlugInEntry* entry = registry ? registry->GetFilter(category, index) : nullptr;
    if (!entry || entry->GetCallback())
        return 0;
    CImageDocument* document = GetActiveDocument();
    CComposition* composition = document ? document->GetComposition() : nullptr;
    if (!composition || !composition->CountSelectedObjects())
        return 1;
    CFilterRunRecord record;
    if (!FillRunRecord(composition, &record))
        return 1;
    CFilterParameterBlock* block = MakeFilterParameterBlock();
    if (!block)
    {
        ReportSystemError();
        return 1;
    }
    // The module's dialog comes before anything is recorded: a cancelled dialog leaves no step
    // in the history, and the replays never ask.
    int autoMask = 0;
    int stopped = 0;
    if (!GetFilterParametersOnDummy(entry, block, &autoMask, composition->GetColorMode(),
                                    AnySelectedObjectMasked(composition) ? 1 : 0, &stopped))
        return 1;
    document->BeginObjectEdit();
    block->m_obtained = 1;
    block->m_hostWord = autoMask;
    record.SetFlag(autoMask);
    record.SetParameterData(block);
    if (composition->CheckpointSelectedObjects(0) &&
        composition->RunPlugInFilterOnSelected(category, index, record))
    {
        EnableCursorChanges(0);
        if (CDocumentWindow* window = document->GetView())
        {
            window->InvalidateObjects(1);
            window->RestartRenderJob();
        }
        m_lastEffect = entry;
        m_lastEffectData = block;
        m_lastEffectCategory = category;
        m_lastEffectIndex = index;
        SetLastFilterMenuItem(Shell().m_menu, *entry);
        EnableCursorChanges(1);
    }
    return 1;
}

int CApplication::RepeatPlugInEffect()
{
    if (!m_lastEffect || m_lastEffect->GetCallback())
        return 0;
    CImageDocument* document = GetActiveDocument();
    CComposition* composition = document ? document->GetComposition() : nullptr;
    if (!composition || !composition->CountSelectedObjects() || !m_lastEffectData)
        return 1;
    document->BeginObjectEdit();
    CFilterRunRecord record(m_lastEffectData, 1);
    if (!FillRunRecord(composition, &record))
        return 1;
    if (composition->CheckpointSelectedObjects(0) &&
        composition->RunPlugInFilterOnSelected(m_lastEffectCategory, m_lastEffectIndex, record))
    {
        EnableCursorChanges(0);
        if (CDocumentWindow* window = document->GetView())
        {
            window->InvalidateObjects(1);
            window->RestartRenderJob();
            window->RedrawAll();
            window->SetMenuRefreshPending(1);
        }
        EnableCursorChanges(1);
    }
    return 1;
}
