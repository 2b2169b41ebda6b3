// CObjectLayer: construction and destruction, the level pyramid, coordinates, bounds, the
// attributes and their snapshot, and the member tables.
#include "kiln/document/object_layer.h"

#include "kiln/document/brush_table.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path_list.h"
#include "kiln/document/text_block.h"
#include "kiln/resources/string_ids.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/string_items.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstring>

CServiceSlot<ICurrentTool> g_currentToolService("current tool");

namespace
{

// Canvas tools under which an object shows its untransformed rectangle.
constexpr int TOOL_RESIZE = 1;
constexpr int TOOL_SKEW = 9;

char* CopyText(const char* text, std::size_t limit)
{
    std::size_t n = std::strlen(text);
    if (n > limit)
        n = limit;
    auto* copy = static_cast<char*>(MemAlloc(n + 1));
    if (copy)
    {
        std::memcpy(copy, text, n);
        copy[n] = '\0';
    }
    return copy;
}

} // namespace

CPolygonList::~CPolygonList() = default;
CFilterRunList::~CFilterRunList() = default;
CTextureNameList::~CTextureNameList() = default;

// --- construction ----------------------------------------------------------------------------

CObjectLayer::CObjectLayer(int width, int height, int colorMode, const CColor& background,
                           int channelCount, int undoDepth, int kilnMode)
    : m_valid(1), m_levels(nullptr), m_kilnMode(kilnMode ? 1 : 0), m_selected(0), m_locked(0),
      m_visible(1), m_opacity(255), m_blendMode(0), m_position(), m_savedSelected(0),
      m_savedLocked(0), m_savedVisible(1), m_savedOpacity(255), m_savedBlendMode(0),
      m_savedPosition(), m_name(nullptr), m_fillSource(0), m_strokeTarget(0), m_sourcePath(nullptr),
      m_sourceRowCount(0), m_sourceFormat(FILE_FORMAT_LRG), m_sourceOption(0),
      m_colorMode(colorMode), m_background(background), m_channelCount(channelCount),
      m_undoDepth(undoDepth), m_savedUndoDepth(undoDepth), m_textBlock(nullptr), m_transform(),
      m_savedTransform(), m_interpolate(0), m_journal(nullptr), m_brushTable(nullptr),
      m_polygons(nullptr), m_lookupTables(nullptr), m_paths(nullptr), m_filterRuns(nullptr),
      m_textureNames(nullptr), m_redoCount(0), m_undoCount(0), m_thumbnail(nullptr), m_outline(),
      m_untransformed(nullptr), m_linked(nullptr), m_linkedOffset(), m_maskOutline(nullptr),
      m_maskOutlineBounds(), m_modified(0), m_anchorA(), m_hasAnchorA(0), m_anchorB(),
      m_hasAnchorB(0), m_pxdIndex(0), m_conversionMark(0), m_strokeTexture(0),
      m_strokeBrushIndex(0), m_strokeAux(0), m_strokeColor{}, m_textureName{}, m_textureParam(0),
      m_strokeVariation(0), m_strokeScalar(0), m_strokeOrigin(), m_lrgChannels(nullptr),
      m_openFileId(NO_FILE), m_undoCopy(nullptr)
{
    // Every failed allocation clears m_valid; the later steps still run, so that the
    // destructor finds each member either made or null.
    if (!(m_brushTable = new CObjectBrushTable(m_kilnMode)))
        m_valid = 0;
    if (!(m_lookupTables = new CLookupTableStore))
        m_valid = 0;
    if (!(m_polygons = new CPolygonList))
        m_valid = 0;
    if (!(m_paths = new CPathList))
        m_valid = 0;
    if (!(m_filterRuns = new CFilterRunList))
        m_valid = 0;
    if (!(m_textureNames = new CTextureNameList))
        m_valid = 0;
    if (!BuildLevels(width, height, channelCount, colorMode, background, undoDepth,
                     GetLevelCount()))
        m_valid = 0;
    if (m_valid && !(m_journal = new COperationJournal))
        m_valid = 0;
    if (m_valid && !(m_maskOutline = new CPointBuffer))
        m_valid = 0;
    SnapshotAttributes();
}

CObjectLayer::~CObjectLayer()
{
    DeleteLevels();
    if (m_openFileId != NO_FILE)
        if (COpenFileRegistry* registry = GetOpenFileRegistry())
            registry->Release(m_openFileId);
    if (m_polygons)
        m_polygons->RemoveAll(true);
    if (m_filterRuns)
        m_filterRuns->RemoveAll(true);
    if (m_textureNames)
        m_textureNames->RemoveAll(true);
    delete m_textBlock;
    if (m_lrgChannels)
        if (ILevelFileSource* files = g_levelFileSourceService.Require())
            files->DeleteChannelRecord(m_lrgChannels);
    MemFree(m_sourcePath);
    delete m_untransformed;
    delete m_linked;
    delete m_maskOutline;
    MemFree(m_name);
    delete m_journal;
    delete m_brushTable;
    delete m_lookupTables;
    delete m_polygons;
    delete m_textureNames;
    if (m_paths)
        m_paths->Destroy();
    delete m_paths;
    delete m_filterRuns;
    if (m_thumbnail)
        if (IThumbnailService* thumbnails = g_thumbnailService.Require())
            thumbnails->Delete(m_thumbnail);
}

int CObjectLayer::BuildLevels(int width, int height, int channelCount, int colorMode,
                              const CColor& fill, int undoDepth, int levelCount)
{
    DeleteLevels();
    if (levelCount < 1)
        return 0;
    m_levels = static_cast<CTiledImage**>(
        MemAlloc(sizeof(CTiledImage*) * static_cast<std::size_t>(levelCount)));
    if (!m_levels)
        return 0;
    int w = width;
    int h = height;
    for (int i = 0; i < levelCount; ++i)
    {
        w = std::max(w, 1);
        h = std::max(h, 1);
        auto* level = new CTiledImage(w, h, channelCount, colorMode, fill, undoDepth);
        if (!level || !level->IsValid())
        {
            delete level;
            for (int j = 0; j < i; ++j)
                delete m_levels[j];
            MemFree(m_levels);
            m_levels = nullptr;
            return 0;
        }
        m_levels[i] = level;
        w /= 2;
        h /= 2;
    }
    return 1;
}

int CObjectLayer::BuildReducedLevels(int interruptible, int* cancelled, int* progressLevel)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!m_levels)
        return 0;
    CTileStateStack* stack = m_levels[0]->FindMostAdvancedTile(nullptr, nullptr);
    if (!stack)
        return 0;
    int planeCount = stack->GetChannelCount(0);
    int colorMode = stack->GetColorMode(0);
    for (int i = 1; i < GetLevelCount() && !*cancelled; ++i)
    {
        if (progressLevel)
            *progressLevel = i;
        int stop = 0;
        int ok = m_levels[i]->ReduceAllFrom(m_levels[i - 1], interruptible, &stop, planeCount,
                                            colorMode, nullptr, 1);
        *cancelled = stop;
        if (!ok && !stop)
            return 0;
    }
    return 1;
}

void CObjectLayer::DeleteLevels()
{
    if (!m_levels)
        return;
    for (int i = 0; i < GetLevelCount(); ++i)
        delete m_levels[i];
    MemFree(m_levels);
    m_levels = nullptr;
}

void CObjectLayer::ReleaseAll()
{
    // The states a tile keeps for undo and redo stay, so that an undo recorded afterwards
    // still finds them; only the records and the stamps that point into them go.
    RestartHistory(false);
}

void CObjectLayer::KeepTilesAsStartingState()
{
    RestartHistory(true);
}

void CObjectLayer::RestartHistory(bool dropStates)
{
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
    {
        CTiledImage* level = m_levels[i];
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
            {
                if (CTileStateStack* stack = level->GetTileStackAt(CIntPoint(c, r)))
                {
                    if (dropStates)
                        stack->DropHistory();
                    else
                        stack->ClearSpare();
                    stack->ClearStamps();
                }
                level->SetTileStampAt(c, r, 0);
            }
    }
    ClearHistoryTables();
}

void CObjectLayer::ClearHistoryTables()
{
    if (m_journal)
        m_journal->Clear();
    if (m_brushTable)
        m_brushTable->Clear();
    if (m_polygons)
        m_polygons->RemoveAll(false);
    if (m_lookupTables)
        m_lookupTables->Clear();
    if (m_paths)
        m_paths->Clear();
    if (m_filterRuns)
        m_filterRuns->RemoveAll(true);
    if (m_textureNames)
        m_textureNames->RemoveAll(true);
}

void CObjectLayer::DeleteUndoCopy()
{
    delete m_undoCopy;
    m_undoCopy = nullptr;
}

int CObjectLayer::InitLevelTileMaps()
{
    for (int i = 0; i < GetLevelCount(); ++i)
        if (!m_levels[i]->AllocChangeMaps())
            return 0;
    return 1;
}

int CObjectLayer::AllocLevelRecordTables()
{
    for (int i = 0; i < GetLevelCount(); ++i)
        if (!m_levels[i]->AllocFileTileTable())
            return 0;
    return 1;
}

void CObjectLayer::FreeLevelRecordTables()
{
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->FreeFileTileTable();
}

// --- levels and sizes ------------------------------------------------------------------------

CIntPoint CObjectLayer::GetSize() const
{
    return m_levels[0]->GetPixelSize();
}

CIntPoint CObjectLayer::GetLevelSize(int i) const
{
    return m_levels[i]->GetPixelSize();
}

CIntPoint CObjectLayer::GetUntransformedLevelSize(int i) const
{
    return m_untransformed ? m_untransformed->GetLevelSize(i) : GetLevelSize(i);
}

CIntRect CObjectLayer::GetLocalRect() const
{
    CIntPoint size = GetSize();
    return CIntRect(0, 0, size.x, size.y);
}

CIntRect CObjectLayer::GetLocalRectAtLevel(int i) const
{
    CIntPoint size = GetLevelSize(i);
    return CIntRect(0, 0, size.x, size.y);
}

long CObjectLayer::GetLevel0TileCount() const
{
    return m_levels[0]->GetTileCount();
}

long CObjectLayer::GetTotalTileCount() const
{
    long total = 0;
    for (int i = 0; i < GetLevelCount(); ++i)
        total += m_levels[i]->GetTileCount();
    return total;
}

long CObjectLayer::GetExistingTileCount() const
{
    long total = 0;
    for (int i = 0; i < GetLevelCount(); ++i)
        total += m_levels[i]->CountPresentTiles();
    return total;
}

long CObjectLayer::SizeOfLevelsAbove(int n) const
{
    long total = 0;
    for (int i = std::max(n + 1, 0); i < GetLevelCount(); ++i)
        total += m_levels[i]->GetTileCount();
    return total;
}

CIntPoint CObjectLayer::TilePositionOfIndex(long n) const
{
    int columns = std::max(m_levels[0]->GetTileColumns(), 1);
    return CIntPoint(static_cast<int>(n % columns), static_cast<int>(n / columns));
}

int CObjectLayer::PickLevelForSize(int width, int height) const
{
    int count = GetLevelCount();
    int level = count - 1;
    for (int i = 0; i < count; ++i)
    {
        CIntPoint size = GetLevelSize(i);
        if (size.x < width && size.y < height)
        {
            level = i - 1;
            break;
        }
    }
    return std::clamp(level, 0, count - 1);
}

CTileStateStack* CObjectLayer::FindMostAdvancedTileStack() const
{
    CTileStateStack* best = nullptr;
    int bestStamp = -1;
    int levels = m_kilnMode ? GetLevelCount() : 1;
    for (int i = 0; i < levels; ++i)
    {
        int stamp = -1;
        CTileStateStack* stack = m_levels[i]->FindMostAdvancedTile(nullptr, &stamp);
        if (stack && (!best || stamp > bestStamp))
        {
            best = stack;
            bestStamp = stamp;
        }
    }
    return best;
}

void CObjectLayer::DiscardLevelTiles(int n)
{
    if (n < 0 || n >= GetLevelCount())
        return;
    // An object imported from any other format keeps its tiles: nothing could make them again.
    if (!m_sourcePath || m_sourceFormat == FILE_FORMAT_LRG || m_untransformed || m_linked)
        m_levels[n]->ReleaseAllTiles();
    if (m_untransformed)
    {
        m_untransformed->DiscardLevelTiles(n);
        for (int i = 0; i < GetLevelCount(); ++i)
            m_levels[i]->SetSourceLevel(m_levels[i]->GetSourceLevel());
    }
    if (m_linked)
        m_linked->DiscardLevelTiles(n);
}

void CObjectLayer::DiscardLevelsAbove(int n)
{
    for (int i = std::max(n + 1, 0); i < GetLevelCount(); ++i)
        m_levels[i]->ReleaseAllTiles();
}

int CObjectLayer::HasMask(int level) const
{
    if (level < 0 || level >= GetLevelCount())
        return 0;
    CTileStateStack* stack = m_levels[level]->FindMostAdvancedTile(nullptr, nullptr);
    return stack && stack->GetMaskPlane(0) ? 1 : 0;
}

int CObjectLayer::IsMaskedAt(int level, CIntPoint pixel) const
{
    if (level < 0 || level >= GetLevelCount())
        return 0;
    CTiledImage* image = m_levels[level];
    if (!image->ContainsPixel(pixel))
        return 0;
    CTileStateStack* stack = image->GetTileStackAt(CTiledImage::TileOfPixel(pixel));
    if (!stack)
        return 0;
    CTile* mask = stack->GetMaskPlane(0);
    if (!mask || !mask->Lock())
        return 0;
    CIntPoint p = CTiledImage::PixelOffsetInTile(pixel);
    int masked = mask->GetPixel(p.x, p.y) != 0;
    mask->Unlock();
    return masked;
}

// --- coordinates -----------------------------------------------------------------------------

CRealPoint CObjectLayer::ScalePointToLevel(CRealPoint p, int n)
{
    return CRealPoint::ScaleDownPow2(p, n);
}

CRealPoint CObjectLayer::ScalePointFromLevel(CRealPoint p, int n)
{
    return CRealPoint::ScaleUpPow2(p, n);
}

CIntPoint CObjectLayer::ScaleIntPointToLevel(CIntPoint p, int n)
{
    return CIntPoint::ScaleDownPow2(p, n);
}

CIntPoint CObjectLayer::ScaleIntPointFromLevel(CIntPoint p, int n)
{
    return CIntPoint::ScaleUpPow2(p, n);
}

CRealRect CObjectLayer::ScaleRectToLevel(const CRealRect& r, int n)
{
    return CRealRect::ScaleDownPow2(r, n);
}

CRealRect CObjectLayer::ScaleRectFromLevel(const CRealRect& r, int n)
{
    return CRealRect::ScaleUpPow2(r, n);
}

CIntRect CObjectLayer::ScaleIntRectToLevel(const CIntRect& r, int n)
{
    return CIntRect::ScaleDownPow2(r, n);
}

CIntRect CObjectLayer::ScaleIntRectFromLevel(const CIntRect& r, int n)
{
    return CIntRect::ScaleUpPow2(r, n);
}

CIntPoint CObjectLayer::DocumentToLocal(CIntPoint p, int n) const
{
    return p - GetPositionAtLevel(n);
}

CIntRect CObjectLayer::RectDocumentToLocal(const CIntRect& r, int n) const
{
    return CIntRect::Subtract(r, GetPositionAtLevel(n));
}

CIntPoint CObjectLayer::LocalToDocument(CIntPoint p, int n) const
{
    return p + GetPositionAtLevel(n);
}

CIntRect CObjectLayer::RectLocalToDocument(const CIntRect& r, int n) const
{
    return CIntRect::Add(r, GetPositionAtLevel(n));
}

bool CObjectLayer::ContainsPoint(CIntPoint p, int n) const
{
    return GetBoundsAtLevel(n).ContainsPoint(p);
}

CQuad CObjectLayer::GetDocumentBounds(int n) const
{
    ICurrentTool* currentTool = g_currentToolService.Require();
    int tool = currentTool ? currentTool->GetCurrentTool() : -1;
    if (!m_untransformed || tool == TOOL_RESIZE || tool == TOOL_SKEW)
        return CQuad(GetBoundsAtLevel(n));
    CQuad q(m_untransformed->GetLevelSize(n));
    q = CQuad::Subtract(q, q.GetCenter());
    q = CQuad::Transform(m_transform, q);
    q = CQuad::Subtract(q, q.GetMinCorner());
    return CQuad::Offset(q, GetPositionAtLevel(n));
}

CIntPoint CObjectLayer::GetPositionAtLevel(int level) const
{
    return CIntPoint::ShiftRight(m_position, level);
}

CIntPoint CObjectLayer::GetLevelExtent(int level) const
{
    return GetLevelSize(level);
}

CIntRect CObjectLayer::GetBoundsAtLevel(int level) const
{
    CIntPoint p = GetPositionAtLevel(level);
    return CIntRect(p, p + GetLevelExtent(level));
}

void CObjectLayer::MoveByAtLevel(CIntPoint delta, int level)
{
    m_position = CIntPoint::ShiftLeft(GetPositionAtLevel(level) + delta, level);
}

void CObjectLayer::SetPositionAtLevel(CIntPoint point, int level)
{
    m_position = CIntPoint::ShiftLeft(point, level);
}

// --- the mask outline and bounds -------------------------------------------------------------

int CObjectLayer::BuildMaskOutline(int level, const CIntRect& rect)
{
    if (!m_maskOutline || level < 0 || level >= GetLevelCount())
        return 0;
    m_maskOutline->Reset();
    CTileStateStack* stack = m_levels[level]->FindMostAdvancedTile(nullptr, nullptr);
    if (!stack)
        return 0;
    if (stack->GetMaskPlane(0))
    {
        int result = m_levels[level]->TraceMaskOutline(rect, m_maskOutline);
        m_maskOutlineBounds = m_maskOutline->GetBounds();
        return result;
    }
    m_maskOutlineBounds = CIntRect();
    return 1;
}

void CObjectLayer::ClearMaskOutline()
{
    if (m_maskOutline)
        m_maskOutline->Clear();
    m_maskOutlineBounds = CIntRect();
}

int CObjectLayer::GetMaskBounds(CIntRect* rect, int* channelCount, int level, IProgress* progress,
                                int* cancelled)
{
    *rect = CIntRect();
    if (cancelled)
        *cancelled = 0;
    if (level < 0 || level >= GetLevelCount())
        return 0;
    CTiledImage* image = m_levels[level];
    bool any = false;
    CIntRect result;
    for (int r = 0; r < image->GetTileRows(); ++r)
        for (int c = 0; c < image->GetTileColumns(); ++c)
        {
            CIntPoint tile(c, r);
            if (!UpdateTile(tile, level, nullptr))
                return 0;
            CTileStateStack* stack = image->GetTileStackAt(tile);
            if (!stack)
                return 0;
            if (channelCount)
                *channelCount = stack->GetChannelCount(0);
            CTile* mask = stack->GetMaskPlane(0);
            if (!mask)
                return 0;
            CIntRect bounds;
            if (!mask->GetNonZeroBounds(&bounds))
                return 0;
            if (!bounds.IsEmpty())
            {
                bounds = CIntRect::Add(bounds, CTiledImage::TileOrigin(tile));
                result = any ? CIntRect::Union(result, bounds) : bounds;
                any = true;
            }
            if (progress)
                progress->Step();
            if (PollUserCancel())
            {
                if (cancelled)
                    *cancelled = 1;
                *rect = any ? CIntRect::Intersect(result, image->GetPixelRect()) : CIntRect();
                return 1;
            }
        }
    *rect = any ? CIntRect::Intersect(result, image->GetPixelRect()) : CIntRect();
    return 1;
}

int CObjectLayer::GetUpdatedMaskBounds(const CIntRect& rect, int level, CIntRect* bounds)
{
    *bounds = CIntRect();
    if (level < 0 || level >= GetLevelCount())
        return 0;
    CIntRect local = RectDocumentToLocal(rect, level);
    if (local.IsEmpty())
        return 1;
    return m_levels[level]->GetMaskBoundsAtStamp(local, bounds, GetHistoryStep() + 1);
}

// --- attributes ------------------------------------------------------------------------------

void CObjectLayer::GetName(char* buffer) const
{
    if (!m_name)
    {
        buffer[0] = '\0';
        return;
    }
    std::strcpy(buffer, m_name);
}

int CObjectLayer::SetName(const char* text)
{
    MemFree(m_name);
    m_name = nullptr;
    if (!text)
        return 1;
    m_name = CopyText(text, OBJECT_NAME_CHARS);
    return m_name ? 1 : 0;
}

CColor CObjectLayer::GetBackgroundInMode(int mode) const
{
    CColor result;
    ConvertColor(m_colorMode, m_background, mode, &result);
    return result;
}

void CObjectLayer::GetSourcePath(char* buffer, int size) const
{
    if (size <= 0)
        return;
    buffer[0] = '\0';
    if (m_sourcePath)
    {
        std::strncpy(buffer, m_sourcePath, static_cast<std::size_t>(size - 1));
        buffer[size - 1] = '\0';
    }
}

void CObjectLayer::SetTextBlock(CTextBlock* block)
{
    m_textBlock = block;
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->SetTextBlock(block, i);
}

void CObjectLayer::SetFillSource(int flag)
{
    m_fillSource = flag;
    DiscardRedo();
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->SetFillNewTiles(flag);
    if (m_untransformed)
        m_untransformed->SetFillSource(flag);
}

void CObjectLayer::SetLrgChannels(CLrgChannelRecord* record)
{
    m_lrgChannels = record;
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->SetLrgChannelRecord(record);
}

void CObjectLayer::SetLinkedObject(CObjectLayer* object, CIntPoint offset)
{
    m_linked = object;
    m_linkedOffset = offset;
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->SetUpstream(object, i, offset);
    if (object)
        object->CountUpdateStepsInRect(CIntRect::Add(GetLocalRect(), offset));
}

void CObjectLayer::StoreSizeForNewImage() const
{
    CIntPoint size = GetSize();
    WriteSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, size.x);
    WriteSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, size.y);
    WriteSettingInt(IDS_KEY_NEW_IMAGE_UNITS, 0);
}

void CObjectLayer::SetAnchorA(CIntPoint p, int n)
{
    m_anchorA = CIntPoint::ScaleUpPow2(p, n);
    m_hasAnchorA = 1;
    m_hasAnchorB = 0;
}

void CObjectLayer::SetAnchorB(CIntPoint p, int n)
{
    m_anchorB = CIntPoint::ScaleUpPow2(p, n);
    m_hasAnchorB = 1;
}

CIntPoint CObjectLayer::GetAnchorAAtLevel(int n) const
{
    return CIntPoint::ScaleDownPow2(m_anchorA, n);
}

CIntPoint CObjectLayer::GetAnchorBAtLevel(int n) const
{
    return CIntPoint::ScaleDownPow2(m_anchorB, n);
}

void CObjectLayer::GetStrokeColor(std::uint8_t* bytes) const
{
    std::memcpy(bytes, m_strokeColor, sizeof(m_strokeColor));
}

void CObjectLayer::SetStrokeColor(const std::uint8_t* bytes)
{
    std::memcpy(m_strokeColor, bytes, sizeof(m_strokeColor));
}

void CObjectLayer::GetTexture(std::uint8_t* record) const
{
    std::memcpy(record, m_textureName, TEXTURE_NAME_BYTES);
    record[TEXTURE_NAME_BYTES] = static_cast<std::uint8_t>(m_textureParam & 255);
    record[TEXTURE_NAME_BYTES + 1] = static_cast<std::uint8_t>((m_textureParam >> 8) & 255);
}

void CObjectLayer::SetTexture(const std::uint8_t* record)
{
    std::memcpy(m_textureName, record, TEXTURE_NAME_BYTES);
    m_textureParam = static_cast<std::int16_t>(record[TEXTURE_NAME_BYTES] |
                                               (record[TEXTURE_NAME_BYTES + 1] << 8));
}

// --- snapshot --------------------------------------------------------------------------------

void CObjectLayer::SnapshotAttributes()
{
    m_savedSelected = m_selected;
    m_savedLocked = m_locked;
    m_savedVisible = m_visible;
    m_savedOpacity = m_opacity;
    m_savedBlendMode = m_blendMode;
    m_savedPosition = m_position;
}

void CObjectLayer::SwapWithSnapshot()
{
    std::swap(m_selected, m_savedSelected);
    std::swap(m_locked, m_savedLocked);
    std::swap(m_visible, m_savedVisible);
    std::swap(m_opacity, m_savedOpacity);
    std::swap(m_blendMode, m_savedBlendMode);
    std::swap(m_position, m_savedPosition);
}

int CObjectLayer::AttributesChangedSinceSnapshot() const
{
    return m_visible != m_savedVisible || m_opacity != m_savedOpacity ||
           m_blendMode != m_savedBlendMode || m_position != m_savedPosition;
}

// --- member tables ---------------------------------------------------------------------------

CStringItem* CObjectLayer::GetTextureNameAt(int i) const
{
    return m_textureNames->GetStringItemAt(i);
}

CPolygon* CObjectLayer::GetPolygonAt(int i) const
{
    return m_polygons->GetPolygonAt(i);
}

int CObjectLayer::AddPolygon(CPolygon* polygon)
{
    if (!polygon)
        return -1;
    polygon->UpdateBounds();
    if (!m_polygons->Append(polygon))
        return -1;
    return m_polygons->GetCount() - 1;
}

int CObjectLayer::CountOpenFileUsers(int id) const
{
    int n = m_openFileId == id ? 1 : 0;
    if (m_untransformed)
        n += m_untransformed->CountOpenFileUsers(id);
    if (m_linked)
        n += m_linked->CountOpenFileUsers(id);
    return n;
}

void CObjectLayer::SaveChangedTileMaps()
{
    for (int i = 0; i < GetLevelCount(); ++i)
        m_levels[i]->CopyChangeMap();
}

void CObjectLayer::SwapLevelsWith(CObjectLayer* other)
{
    if (!other || other == this)
        return;
    std::swap(m_levels, other->m_levels);
    std::swap(m_redoCount, other->m_redoCount);
    std::swap(m_undoCount, other->m_undoCount);
}

void CObjectLayer::SwapTransformWith(CObjectLayer* other)
{
    if (other)
        std::swap(m_transform, other->m_transform);
}

// --- plug-in filter runs ---------------------------------------------------------------------

int CObjectLayer::RecordPluginFilter(int category, int filterIndex, const CFilterRunRecord& record)
{
    CFilterCategoryList* registry = g_filterRegistry.Require();
    if (!registry || !m_filterRuns)
        return 0;
    const CFilterCategory* group = registry->GetCategory(category);
    const CPlugInEntry* entry = registry->GetFilter(category, filterIndex);
    if (!group || !entry)
        return 0;
    const std::size_t a = std::strlen(group->GetName()) + 1;
    const std::size_t b = std::strlen(entry->GetName()) + 1;
    if (4 + a + b > static_cast<std::size_t>(MAX_RECORD_BYTES))
        return 0;
    CFilterRunRecord* copy = record.Clone();
    if (!copy)
        return 0;
    const int index = m_filterRuns->GetCount();
    if (!m_filterRuns->Append(copy))
    {
        delete copy;
        return 0;
    }
    std::uint8_t bytes[MAX_RECORD_BYTES] = {};
    const auto u = static_cast<std::uint32_t>(index);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
    std::memcpy(bytes + 4, group->GetName(), a);
    std::memcpy(bytes + 4 + a, entry->GetName(), b);
    if (!RecordOperation(OP_PLUGIN_FILTER, bytes, static_cast<int>(4 + a + b)))
    {
        m_filterRuns->RemoveAt(index, true);
        return 0;
    }
    return 1;
}
