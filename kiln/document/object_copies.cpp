// Copies of an image object: the deep clone with its history, blank objects of the same kind,
// the attributes copied between objects, and the source file attached through the open-file
// registry.
#include "kiln/document/brush_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path_list.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/progress.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <cstring>

void CObjectLayer::CopyCopySet(const CObjectLayer& from)
{
    m_position = from.m_position;
    m_selected = from.m_selected;
    m_locked = from.m_locked;
    m_visible = from.m_visible;
    m_opacity = from.m_opacity;
    m_blendMode = from.m_blendMode;
    m_fillSource = from.m_fillSource;
    m_strokeTarget = from.m_strokeTarget;
}

void CObjectLayer::CopyAttributesFrom(const CObjectLayer& other)
{
    CopyCopySet(other);
    SetName(other.m_name);
    SetFillSource(other.m_fillSource);
}

CObjectLayer* CObjectLayer::CreateBlankCopy(int kilnMode) const
{
    CTileStateStack* stack = m_levels ? m_levels[0]->GetMostAdvancedTile() : nullptr;
    if (!stack)
        return nullptr;
    const int mode = stack->GetColorMode(0);
    auto* copy = new CObjectLayer(GetSize().x, GetSize().y, mode, GetBackgroundInMode(mode),
                                  stack->GetChannelCount(0), m_undoDepth, kilnMode);
    if (!copy || !copy->IsValid())
    {
        delete copy;
        return nullptr;
    }
    copy->CopyCopySet(*this);
    copy->SetFillSource(m_fillSource);
    copy->SetName(m_name);
    return copy;
}

CObjectLayer* CObjectLayer::CreateBlankLike() const
{
    CTileStateStack* stack = m_levels ? m_levels[0]->GetMostAdvancedTile() : nullptr;
    if (!stack)
        return nullptr;
    const int mode = stack->GetColorMode(0);
    auto* copy = new CObjectLayer(GetSize().x, GetSize().y, mode, GetBackgroundInMode(mode),
                                  stack->GetChannelCount(0), m_undoDepth, 0);
    if (copy && !copy->IsValid())
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

CObjectLayer* CObjectLayer::MakeFlattenedCopy(int* cancelled, int undoDepth, IProgress* progress)
{
    *cancelled = 0;
    CTileStateStack* advanced = m_levels ? m_levels[0]->GetMostAdvancedTile() : nullptr;
    if (!advanced)
        return nullptr;
    const int mode = advanced->GetColorMode(0);
    const CIntPoint size = GetSize();
    auto* copy = new CObjectLayer(size.x, size.y, mode, GetBackgroundInMode(mode),
                                  advanced->GetChannelCount(0), undoDepth, 0);
    if (!copy || !copy->IsValid())
    {
        delete copy;
        return nullptr;
    }
    copy->CopyCopySet(*this);
    copy->SetFillSource(m_fillSource);
    CTiledImage* from = m_levels[0];
    CTiledImage* to = copy->m_levels[0];
    const bool coverage = from->HasCoverageGrid();
    int ok = copy->SetName(m_name) && (!coverage || to->AllocCoverageGrid());
    for (int r = 0; ok && !*cancelled && r < from->GetTileRows(); ++r)
        for (int c = 0; ok && !*cancelled && c < from->GetTileColumns(); ++c)
        {
            const CIntPoint tile(c, r);
            CTileStateStack* stack = UpdateTile(tile, 0, nullptr) ? from->GetTileStackAt(tile)
                                                                  : nullptr;
            CTileChannelSet* state = stack ? stack->GetState(0)->Clone() : nullptr;
            auto* kept = state ? new CTileStateStack(undoDepth, state) : nullptr;
            if (!kept || !kept->IsValid())
            {
                if (kept)
                    delete kept;
                else
                    delete state;
                ok = 0;
                break;
            }
            delete to->GetTileStackAt(tile);
            to->SetTileStackAt(tile, kept);
            if (coverage)
                if (CTile* cover = from->GetCoverageTile(c, r))
                {
                    auto* copied = new CTile;
                    if (!copied || !copied->CopyFrom(cover))
                    {
                        if (copied)
                            copied->Delete(1);
                        ok = 0;
                        break;
                    }
                    to->SetCoverageTile(c, r, copied);
                }
            *cancelled = PollUserCancel() ? 1 : 0;
            if (progress)
                progress->Step();
        }
    if (!ok || *cancelled)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

CObjectLayer* CObjectLayer::Clone(int* cancelled, int undoDepth, int withHistory)
{
    *cancelled = 0;
    CObjectLayer* linkedClone = nullptr;
    CIntPoint linkedOffset;
    CObjectLayer* linkedSource = m_linked;
    if (linkedSource)
        linkedOffset = m_linkedOffset;
    else if (m_untransformed && m_untransformed->m_linked)
    {
        linkedSource = m_untransformed->m_linked;
        linkedOffset = m_untransformed->m_linkedOffset;
    }
    if (linkedSource)
    {
        linkedClone = linkedSource->Clone(cancelled, 2, 1);
        if (!linkedClone)
            return nullptr;
    }
    CObjectLayer* copy = nullptr;
    if (m_sourcePath)
    {
        if (IPxdSourceFiles* files = g_pxdSourceFilesService.Require())
            copy = files->OpenImageFileAsObject(m_sourcePath, m_sourceFormat, undoDepth,
                                                m_sourceOption, m_kilnMode);
    }
    else
    {
        const CIntPoint size = m_untransformed ? m_untransformed->GetSize() : GetSize();
        copy = new CObjectLayer(size.x, size.y, m_colorMode, m_background, m_channelCount,
                                undoDepth, m_kilnMode);
        CTextBlock* text = m_textBlock ? m_textBlock
                                       : (m_untransformed ? m_untransformed->m_textBlock : nullptr);
        if (copy && copy->IsValid() && text && m_transform.IsIdentity())
        {
            CTextBlock* textCopy = text->Clone();
            if (!textCopy)
            {
                delete copy;
                delete linkedClone;
                return nullptr;
            }
            copy->SetTextBlock(textCopy);
        }
    }
    auto fail = [&]()
    {
        delete copy;
        delete linkedClone;
        return nullptr;
    };
    if (!copy || !copy->IsValid() || !DiscardRedo())
        return fail();
    copy->CopyCopySet(*this);
    if (m_sourcePath && !copy->SetSourceFile(m_sourcePath, m_sourceFormat, m_sourceOption,
                                             m_sourceRowCount))
        return fail();
    if (!copy->SetName(m_name))
        return fail();
    copy->m_colorMode = m_colorMode;
    copy->m_background = m_background;
    copy->m_channelCount = m_channelCount;
    copy->m_undoDepth = m_undoDepth;
    if (linkedClone)
    {
        copy->SetLinkedObject(linkedClone, linkedOffset);
        linkedClone = nullptr;
    }
    if (!m_transform.IsIdentity())
    {
        if (m_untransformed && m_untransformed->m_textBlock && !copy->m_textBlock)
        {
            CTextBlock* textCopy = m_untransformed->m_textBlock->Clone();
            if (!textCopy)
                return fail();
            copy->SetTextBlock(textCopy);
        }
        if (!copy->TransformObjectLevels(m_transform, m_interpolate, cancelled) || *cancelled)
            return fail();
    }
    if (withHistory)
    {
        // The copy's history is this one's; its undo and redo counts start at 0.
        if (!copy->m_journal->CopyFrom(*m_journal) || !copy->m_brushTable->CopyFrom(*m_brushTable) ||
            !copy->m_polygons->CopyPolygonList(*m_polygons) ||
            !copy->m_lookupTables->CopyFrom(*m_lookupTables) ||
            !copy->m_paths->CopyFrom(*m_paths) ||
            !copy->m_filterRuns->CopyFilterOpList<CFilterRunRecord>(*m_filterRuns) ||
            !copy->m_textureNames->CopyStringItems(*m_textureNames))
            return fail();
    }
    copy->SetFillSource(m_fillSource);
    return copy;
}

int CObjectLayer::AttachSourceFile(const char* path)
{
    COpenFileRegistry* registry = GetOpenFileRegistry();
    int handle = NO_FILE;
    // A file the registry cannot open leaves the object without a pixel source: a failure.
    if (!registry || !path || !registry->Open(&handle, path))
        return 0;
    if (m_openFileId != NO_FILE)
        registry->Release(m_openFileId);
    m_openFileId = handle;
    // A level without a table has nothing it could read from the file.
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        if (m_levels[i]->GetFileTileRow(0))
            m_levels[i]->SetFile(handle);
    return 1;
}
