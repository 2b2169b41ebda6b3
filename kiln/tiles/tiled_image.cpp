// CTiledImage: structure, tile sources, stamps, geometry and the document stream.
#include "kiln/tiles/tiled_image.h"

#include "kiln/tiles/tile_services.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/bit_matrix.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/progress.h"

#include <algorithm>
#include <climits>
#include <cstring>

CServiceSlot<ILevelFill> g_levelFillService("level fill");
CServiceSlot<ITextRasterizer> g_textRasterizerService("text rasterizer");
CServiceSlot<ILevelFileSource> g_levelFileSourceService("level file source");
CServiceSlot<IThumbnailService> g_thumbnailService("thumbnails");
CServiceSlot<IBrushStyleKernels> g_brushStyleKernelsService("brush style kernels");

namespace
{

template <typename T>
T** AllocTable(int rows, int columns)
{
    auto** table =
        static_cast<T**>(MemAlloc(sizeof(T*) * static_cast<std::size_t>(std::max(rows, 1))));
    if (!table)
        return nullptr;
    for (int r = 0; r < rows; ++r)
    {
        table[r] =
            static_cast<T*>(MemAlloc(sizeof(T) * static_cast<std::size_t>(std::max(columns, 1))));
        if (!table[r])
        {
            while (--r >= 0)
                MemFree(table[r]);
            MemFree(table);
            return nullptr;
        }
    }
    return table;
}

template <typename T>
void FreeTable(T**& table, int rows)
{
    if (!table)
        return;
    for (int r = 0; r < rows; ++r)
        MemFree(table[r]);
    MemFree(table);
    table = nullptr;
}

// The grid's own tables are tile records: their memory comes out of the budget, so that an
// image's size moves the budget's share of records, not the peak beyond it.
template <typename T>
T* AllocGridRow(int n)
{
    return static_cast<T*>(AllocTileRecord(sizeof(T) * static_cast<std::size_t>(std::max(n, 1))));
}

template <typename T>
void FreeGridRow(T* row, int n)
{
    FreeTileRecord(row, sizeof(T) * static_cast<std::size_t>(std::max(n, 1)));
}

int GridDimension(int pixels)
{
    if (pixels < 1)
        return 0;
    return static_cast<int>((static_cast<long long>(pixels) + 127) >> 7);
}

} // namespace

CTiledImage::CTiledImage(int width, int height, int planeCount, int colorMode,
                         const CColor& fillColor, int statesPerTile)
    : m_valid(1), m_textBlock(nullptr), m_textLevel(0), m_size(width, height),
      m_gridSize(GridDimension(width), GridDimension(height)), m_tiles(nullptr),
      m_changeMap(nullptr), m_savedChangeMap(nullptr), m_changeRects(nullptr),
      m_changeMap2(nullptr), m_changeRects2(nullptr), m_colorMode(colorMode),
      m_fillColor(fillColor), m_planeCount(planeCount), m_statesPerTile(statesPerTile),
      m_fillNewTiles(0), m_stamps(nullptr), m_dryRunStamps(nullptr), m_file(NO_FILE),
      m_fileTileOffsets(nullptr), m_reductionCounts(nullptr),
      m_coverage(nullptr), m_inverse{256, 0, 0, 0, 256, 0}, m_bilinear(0), m_matrix(),
      m_sourceLevel(nullptr), m_sourceTemplate(nullptr), m_lrgChannels(nullptr),
      m_upstream(nullptr), m_upstreamLevel(0), m_upstreamOffset(), m_requiredTiles()
{
    int rows = m_gridSize.y;
    int columns = m_gridSize.x;
    if (rows < 1 || columns < 1)
    {
        // A level has at least one pixel; anything else is a caller's mistake.
        m_valid = 0;
        m_gridSize = CIntPoint(0, 0);
        return;
    }
    m_tiles = AllocGridRow<CTileStateStack**>(rows);
    m_stamps = AllocGridRow<std::int32_t*>(rows);
    m_dryRunStamps = AllocGridRow<std::int32_t*>(rows);
    if (!m_tiles || !m_stamps || !m_dryRunStamps)
    {
        m_valid = 0;
        return;
    }
    for (int r = 0; r < rows && m_valid; ++r)
    {
        m_tiles[r] = AllocGridRow<CTileStateStack*>(columns);
        m_stamps[r] = AllocGridRow<std::int32_t>(columns);
        m_dryRunStamps[r] = AllocGridRow<std::int32_t>(columns);
        if (!m_tiles[r] || !m_stamps[r] || !m_dryRunStamps[r])
            m_valid = 0;
    }
}

CTiledImage::~CTiledImage()
{
    int rows = m_gridSize.y;
    const int columns = m_gridSize.x;
    if (m_tiles)
    {
        for (int r = 0; r < rows; ++r)
        {
            if (!m_tiles[r])
                continue;
            for (int c = 0; c < columns; ++c)
                delete m_tiles[r][c];
            FreeGridRow(m_tiles[r], columns);
        }
        FreeGridRow(m_tiles, rows);
    }
    for (std::int32_t** table : {m_stamps, m_dryRunStamps})
    {
        if (!table)
            continue;
        for (int r = 0; r < rows; ++r)
            FreeGridRow(table[r], columns);
        FreeGridRow(table, rows);
    }
    m_stamps = nullptr;
    m_dryRunStamps = nullptr;
    FreeTable(m_fileTileOffsets, rows);
    FreeTable(m_changeRects, rows);
    FreeTable(m_changeRects2, rows);
    delete m_changeMap;
    delete m_savedChangeMap;
    delete m_changeMap2;
    FreeCoverageGrid();
    FreeReductionCounts();
}

// --- optional tables -------------------------------------------------------------------------

int CTiledImage::AllocCoverageGrid()
{
    if (m_coverage)
        return 1;
    m_coverage = AllocTable<CTile*>(m_gridSize.y, m_gridSize.x);
    return m_coverage != nullptr;
}

void CTiledImage::FreeCoverageGrid()
{
    if (!m_coverage)
        return;
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
            if (m_coverage[r][c])
                m_coverage[r][c]->Delete(1);
    FreeTable(m_coverage, m_gridSize.y);
}

void CTiledImage::SetCoverageTile(int column, int row, CTile* tile)
{
    if (!m_coverage || !IsTileInGrid(column, row))
        return;
    CTile*& entry = m_coverage[row][column];
    if (entry && entry != tile)
        entry->Delete(1);
    entry = tile;
}

int CTiledImage::AllocReductionCounts()
{
    FreeReductionCounts();
    m_reductionCounts = AllocTable<std::int32_t>(m_gridSize.y, m_gridSize.x);
    return m_reductionCounts != nullptr;
}

void CTiledImage::FreeReductionCounts()
{
    FreeTable(m_reductionCounts, m_gridSize.y);
}

int CTiledImage::AllocFileTileTable()
{
    if (m_fileTileOffsets)
        return 1;
    m_fileTileOffsets = AllocTable<std::int64_t>(m_gridSize.y, m_gridSize.x);
    return m_fileTileOffsets != nullptr;
}

void CTiledImage::FreeFileTileTable()
{
    FreeTable(m_fileTileOffsets, m_gridSize.y);
}

std::int64_t* CTiledImage::GetFileTileRow(int row) const
{
    return m_fileTileOffsets ? m_fileTileOffsets[row] : nullptr;
}

int CTiledImage::AllocChangeMaps()
{
    int rows = m_gridSize.y;
    int columns = m_gridSize.x;
    delete m_changeMap;
    delete m_savedChangeMap;
    delete m_changeMap2;
    m_changeMap = m_savedChangeMap = m_changeMap2 = nullptr;
    FreeTable(m_changeRects, rows);
    FreeTable(m_changeRects2, rows);

    m_changeMap = new CBitMatrix(columns, rows);
    m_savedChangeMap = new CBitMatrix(columns, rows);
    if (!m_changeMap || !m_savedChangeMap || !m_changeMap->IsValid() ||
        !m_savedChangeMap->IsValid())
    {
        delete m_changeMap;
        delete m_savedChangeMap;
        m_changeMap = m_savedChangeMap = nullptr;
        return 0;
    }
    std::uint32_t whole = CIntRect::PackTileRect(CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
    m_changeRects = AllocTable<std::uint32_t>(rows, columns);
    if (!m_changeRects)
        return 0;
    for (int r = 0; r < rows; ++r)
        std::fill(m_changeRects[r], m_changeRects[r] + columns, whole);
    m_changeMap2 = new CBitMatrix(columns, rows);
    if (!m_changeMap2 || !m_changeMap2->IsValid())
    {
        delete m_changeMap2;
        m_changeMap2 = nullptr;
        return 0;
    }
    m_changeRects2 = AllocTable<std::uint32_t>(rows, columns);
    if (!m_changeRects2)
        return 0;
    for (int r = 0; r < rows; ++r)
        std::fill(m_changeRects2[r], m_changeRects2[r] + columns, whole);
    return 1;
}

void CTiledImage::CopyChangeMap()
{
    if (m_changeMap && m_savedChangeMap)
        m_savedChangeMap->CopyFrom(*m_changeMap);
}

// --- sources ---------------------------------------------------------------------------------

void CTiledImage::SetUpstream(ILevelOwner* object, int levelIndex, CIntPoint offset)
{
    m_upstream = object;
    m_upstreamLevel = levelIndex;
    m_upstreamOffset = offset;
}

void CTiledImage::SetSourceLevel(CTiledImage* level)
{
    m_sourceLevel = level;
    m_sourceTemplate = level ? level->GetMostAdvancedTile() : nullptr;
}

void CTiledImage::SetTextBlock(CTextBlock* textBlock, int levelIndex)
{
    m_textBlock = textBlock;
    m_textLevel = levelIndex;
}

int CTiledImage::SetStatesPerTile(int n)
{
    m_statesPerTile = n;
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
            if (m_tiles[r][c] && !m_tiles[r][c]->SetCapacity(n))
                return 0;
    return 1;
}

// --- tile lookup -----------------------------------------------------------------------------

CTileStateStack* CTiledImage::GetTileStack(int column, int row)
{
    if (!IsTileInGrid(column, row))
        return nullptr;
    if (CTileStateStack* stack = m_tiles[row][column])
        return stack;
    if (m_upstream)
        return CreateTileFromUpstream(column, row);
    if (m_sourceLevel)
        return CreateTransformedTile(column, row);
    if (m_file != NO_FILE)
        return LoadFileTile(column, row);
    return CreateNewTile(column, row, m_planeCount, m_colorMode);
}

CTileStateStack* CTiledImage::GetOrCreateTile(int column, int row, int planeCount, int colorMode)
{
    if (!IsTileInGrid(column, row))
        return nullptr;
    if (CTileStateStack* stack = m_tiles[row][column])
        return stack;
    return CreateNewTile(column, row, planeCount, colorMode);
}

void CTiledImage::DeleteTileAt(int column, int row)
{
    delete m_tiles[row][column];
    m_tiles[row][column] = nullptr;
}

CTileStateStack* CTiledImage::CreateNewTile(int column, int row, int planeCount, int colorMode)
{
    auto* stack = new CTileStateStack(planeCount, colorMode, m_statesPerTile);
    if (!stack)
        return nullptr;
    if (!stack->IsValid())
    {
        delete stack;
        return nullptr;
    }
    m_tiles[row][column] = stack;
    CIntPoint tile(column, row);
    bool ok = true;
    if (m_textBlock)
    {
        CTileChannelSet* state = stack->GetState(0);
        int n = GetModeChannelCount(colorMode);
        CColor color;
        ITextRasterizer* text = g_textRasterizerService.Require();
        if (text)
            text->GetTextBlockColor(m_textBlock, &color);
        ok = text && AllocateStatePlanes(tile) && state->GetChannelCount() > n;
        for (int i = 0; ok && i < n; ++i)
            ok =
                state->GetPlane(i)->Fill(static_cast<std::uint8_t>(color.GetChannel(i) & 255)) != 0;
        if (ok)
        {
            state->SetChannelBit0(n, true);
            ok = text->RasterizeTextTile(state->GetPlane(n), column, row, m_textLevel,
                                         m_textBlock) != 0;
        }
    }
    else if (m_fillNewTiles)
    {
        ILevelFill* fill = g_levelFillService.Require();
        ok = fill && fill->FillTileWithColor(this, tile, m_fillColor);
    }
    if (!ok)
    {
        DeleteTileAt(column, row);
        return nullptr;
    }
    return stack;
}

CTileStateStack* CTiledImage::CreateTileFromUpstream(int column, int row)
{
    auto* stack = new CTileStateStack(m_planeCount, m_colorMode, m_statesPerTile);
    if (!stack)
        return nullptr;
    if (!stack->IsValid() || !stack->EnsureAllPlanes() || !m_upstream)
    {
        delete stack;
        return nullptr;
    }
    CTileChannelSet* state = stack->GetState(0);
    int n = state->GetChannelCount();
    CTiledImage* upstream = m_upstream->GetLevel(m_upstreamLevel);
    bool ok = upstream != nullptr;
    CIntPoint o = CIntPoint::ScaleDownPow2(m_upstreamOffset, m_upstreamLevel);
    CIntPoint tile(column, row);
    CIntRect r = CIntRect::Add(GetTilePixelRect(tile), o);
    CIntPoint thisOrigin = TileOrigin(tile);
    CIntRect range = ok ? upstream->TileRangeOfRect(r) : CIntRect();
    for (int ur = range.top; ok && ur <= range.bottom; ++ur)
        for (int uc = range.left; ok && uc <= range.right; ++uc)
        {
            CIntPoint utile(uc, ur);
            ok = m_upstream->UpdateTile(utile, m_upstreamLevel, nullptr) != 0;
            CTileStateStack* ustack = ok ? upstream->GetTileStack(uc, ur) : nullptr;
            ok = ok && ustack;
            if (!ok)
                break;
            CTileChannelSet* ustate = ustack->GetState(0);
            state->CopyHeader(*ustate);
            CIntRect p = CIntRect::Intersect(upstream->GetTilePixelRect(utile), r);
            CIntPoint from = CIntPoint::Subtract(p.TopLeft(), TileOrigin(utile));
            CIntPoint to(p.left - o.x - thisOrigin.x, p.top - o.y - thisOrigin.y);
            int w = p.Width();
            int h = p.Height();
            auto copyPlane = [&](CTile* target, CTile* source)
            {
                if (!target->Lock())
                    return false;
                bool done = true;
                if (!source)
                {
                    // A plane the upstream state never made is zeros.
                    for (int y = 0; y < h; ++y)
                        std::memset(target->GetPixelPtr(to.x, to.y + y), 0,
                                    static_cast<std::size_t>(w));
                }
                else if (source->Lock())
                {
                    for (int y = 0; y < h; ++y)
                        std::memcpy(target->GetPixelPtr(to.x, to.y + y),
                                    source->GetPixelPtr(from.x, from.y + y),
                                    static_cast<std::size_t>(w));
                    source->Unlock();
                }
                else
                    done = false;
                target->MarkDirty();
                target->Unlock();
                return done;
            };
            for (int k = 0; ok && k < n; ++k)
                ok = copyPlane(state->GetPlane(k), ustate->GetPlane(k));
            if (ok && ustate->GetMaskPlane())
                ok = state->EnsureMaskPlane(0) &&
                     copyPlane(state->GetMaskPlane(), ustate->GetMaskPlane());
        }
    if (!ok)
    {
        delete stack;
        return nullptr;
    }
    m_tiles[row][column] = stack;
    return stack;
}

CTileStateStack* CTiledImage::LoadFileTile(int column, int row)
{
    if (!m_lrgChannels || !m_fileTileOffsets)
        return nullptr;
    ILevelFileSource* source = g_levelFileSourceService.Require();
    if (!source)
        return nullptr;
    if (!FileSeek(m_file, m_fileTileOffsets[row][column], SEEK_FROM_START))
        return nullptr;
    CTileChannelSet* set = CTileChannelSet::CreateFromFile(
        m_file, source->GetChannelCount(m_lrgChannels), source->GetColorMode(m_lrgChannels));
    if (!set)
        return nullptr;
    source->ApplyChannelRecord(m_lrgChannels, set);
    auto* stack = new CTileStateStack(m_statesPerTile, set);
    if (!stack)
    {
        delete set;
        return nullptr;
    }
    if (!stack->IsValid())
    {
        delete stack;
        return nullptr;
    }
    m_tiles[row][column] = stack;
    return stack;
}

CTileChannelSet* CTiledImage::GetState(int column, int row, int s)
{
    CTileStateStack* stack = GetTileStack(column, row);
    return stack ? stack->GetState(s) : nullptr;
}

CTile* CTiledImage::GetTilePlane(CIntPoint tile, int channel, int s)
{
    return GetTilePlaneAt(tile.x, tile.y, channel, s);
}

CTile* CTiledImage::GetTilePlaneAt(int column, int row, int channel, int s)
{
    CTileChannelSet* state = GetState(column, row, s);
    return state ? state->GetPlane(channel) : nullptr;
}

int CTiledImage::GetTilePlanes(CTile** planes, CIntPoint tile)
{
    CTileChannelSet* state = GetState(tile.x, tile.y, 0);
    if (!state)
        return 0;
    int ok = 1;
    for (int k = 0; k < state->GetChannelCount(); ++k)
        if (!(planes[k] = state->GetPlane(k)))
            ok = 0;
    return ok;
}

CTile* CTiledImage::GetTilePlaneAtStamp(int column, int row, int channel, int stamp)
{
    CTileStateStack* stack = GetTileStack(column, row);
    if (!stack)
        return nullptr;
    if (stack->GetSpareStamp() == stamp && stamp >= 0)
    {
        if (CTileChannelSet* spare = stack->GetSpare())
            return spare->GetPlane(channel);
        return stack->GetPlane(channel);
    }
    if (m_stamps[row][column] == stamp)
        return stack->GetPlane(channel);
    return nullptr;
}

CTile* CTiledImage::GetTileMaskAtStamp(int column, int row, int stamp)
{
    return GetTilePlaneAtStamp(column, row, -1, stamp);
}

int CTiledImage::GetTileColorMode(CIntPoint tile, int s) const
{
    return GetTileColorModeAt(tile.x, tile.y, s);
}

int CTiledImage::GetTileColorModeAt(int column, int row, int s) const
{
    if (IsTileInGrid(column, row) && m_tiles[row][column])
        return m_tiles[row][column]->GetState(s)->GetColorMode();
    return m_colorMode;
}

int CTiledImage::GetTileChannelCount(CIntPoint tile, int s) const
{
    if (IsTileInGrid(tile) && m_tiles[tile.y][tile.x])
        return m_tiles[tile.y][tile.x]->GetState(s)->GetChannelCount();
    return m_planeCount;
}

// --- tile states around an operation ---------------------------------------------------------

int CTiledImage::SavePreviousState(CIntPoint tile)
{
    return SavePreviousStateAt(tile.x, tile.y);
}

int CTiledImage::SavePreviousStateAt(int column, int row)
{
    CTileStateStack* stack = GetTileStack(column, row);
    return stack ? stack->EnsurePreviousCopy() : 0;
}

int CTiledImage::KeepStateCopy(CIntPoint tile)
{
    if (!IsTileInGrid(tile) || !m_tiles[tile.y][tile.x])
        return 0;
    return m_tiles[tile.y][tile.x]->SaveSpare(m_stamps[tile.y][tile.x]);
}

int CTiledImage::MarkStateCopyCurrent(CIntPoint tile)
{
    if (!IsTileInGrid(tile) || !m_tiles[tile.y][tile.x])
        return 0;
    m_tiles[tile.y][tile.x]->ResetSpare(m_stamps[tile.y][tile.x]);
    return 1;
}

void CTiledImage::DropStateCopy(CIntPoint tile)
{
    if (IsTileInGrid(tile) && m_tiles[tile.y][tile.x])
        m_tiles[tile.y][tile.x]->ClearSpare();
}

int CTiledImage::AllocateStatePlanes(CIntPoint tile)
{
    CTileStateStack* stack = GetTileStackAt(tile);
    return stack ? stack->EnsureAllPlanes() : 0;
}

void CTiledImage::ClearCoveragePlane(int column, int row)
{
    if (IsTileInGrid(column, row) && m_tiles[row][column])
        m_tiles[row][column]->GetState(0)->ClearCoveragePlane();
}

// --- stamps ----------------------------------------------------------------------------------

void CTiledImage::SetTileStampAndState(int column, int row, int value)
{
    m_stamps[row][column] = value;
    if (m_tiles[row][column])
        m_tiles[row][column]->SetCurrentStamp(value);
}

int CTiledImage::SyncTileStateStamp(CIntPoint tile)
{
    CTileStateStack* stack = GetTileStackAt(tile);
    if (!stack)
        return 0;
    stack->SetCurrentStamp(m_stamps[tile.y][tile.x]);
    return 1;
}

void CTiledImage::CopyStampsToDryRun()
{
    for (int r = 0; r < m_gridSize.y; ++r)
        std::memcpy(m_dryRunStamps[r], m_stamps[r], sizeof(std::int32_t) * m_gridSize.x);
}

void CTiledImage::ClearDryRunStamps()
{
    for (int r = 0; r < m_gridSize.y; ++r)
        std::fill(m_dryRunStamps[r], m_dryRunStamps[r] + m_gridSize.x, 0);
}

void CTiledImage::ClearStamps()
{
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
        {
            m_stamps[r][c] = 0;
            if (m_tiles[r][c])
                m_tiles[r][c]->ClearStamps();
        }
}

void CTiledImage::RewindTiles(int position)
{
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
        {
            if (m_tiles[r][c])
                m_tiles[r][c]->Rewind(position);
            m_stamps[r][c] = std::min(m_stamps[r][c], static_cast<std::int32_t>(position));
        }
}

CTileStateStack* CTiledImage::GetMostAdvancedTile()
{
    if (!m_valid)
        return nullptr;
    int bestColumn = 0;
    int bestRow = 0;
    int best = m_stamps[0][0];
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
            if (m_stamps[r][c] > best)
            {
                best = m_stamps[r][c];
                bestColumn = c;
                bestRow = r;
            }
    return GetTileStack(bestColumn, bestRow);
}

CTileStateStack* CTiledImage::FindMostAdvancedTile(CIntPoint* tile, int* stamp) const
{
    CTileStateStack* found = nullptr;
    int best = -1;
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
            if (m_tiles[r][c] && (!found || m_stamps[r][c] > best))
            {
                found = m_tiles[r][c];
                best = m_stamps[r][c];
                if (tile)
                    *tile = CIntPoint(c, r);
            }
    if (stamp)
        *stamp = found ? best : -1;
    return found;
}

int CTiledImage::HasMask()
{
    CTileStateStack* stack = GetMostAdvancedTile();
    if (!stack)
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    return state->GetMaskPlane() || state->CountBit1() > 0;
}

int CTiledImage::GetLowestStamp() const
{
    int lowest = INT_MAX;
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
            lowest = std::min(lowest, static_cast<int>(m_stamps[r][c]));
    return lowest == INT_MAX ? 0 : lowest;
}

void CTiledImage::ComputeRequiredTiles(const CIntRect& range)
{
    CIntRect result = range;
    auto rowHasStamp = [&](int r)
    {
        for (int c = 0; c < m_gridSize.x; ++c)
            if (m_dryRunStamps[r][c])
                return true;
        return false;
    };
    auto columnHasStamp = [&](int c)
    {
        for (int r = 0; r < m_gridSize.y; ++r)
            if (m_dryRunStamps[r][c])
                return true;
        return false;
    };
    for (int r = 0; r < range.top && r < m_gridSize.y; ++r)
        if (rowHasStamp(r))
        {
            result.top = r;
            break;
        }
    for (int r = m_gridSize.y - 1; r > range.bottom && r >= 0; --r)
        if (rowHasStamp(r))
        {
            result.bottom = r;
            break;
        }
    for (int c = 0; c < range.left && c < m_gridSize.x; ++c)
        if (columnHasStamp(c))
        {
            result.left = c;
            break;
        }
    for (int c = m_gridSize.x - 1; c > range.right && c >= 0; --c)
        if (columnHasStamp(c))
        {
            result.right = c;
            break;
        }
    m_requiredTiles = result;
}

// --- release and exchange --------------------------------------------------------------------

void CTiledImage::ReleaseAllTiles()
{
    for (int r = 0; r < m_gridSize.y; ++r)
        ReleaseTileRow(r);
}

void CTiledImage::ReleaseTileRow(int row)
{
    if (row < 0 || row >= m_gridSize.y)
        return;
    for (int c = 0; c < m_gridSize.x; ++c)
    {
        DeleteTileAt(c, row);
        m_stamps[row][c] = 0;
    }
}

int CTiledImage::SwapTiles(CTiledImage* other)
{
    if (!other || other->m_gridSize != m_gridSize)
        return 0;
    std::swap(m_tiles, other->m_tiles);
    return 1;
}

// --- geometry --------------------------------------------------------------------------------

bool CTiledImage::ContainsPixel(CIntPoint p) const
{
    return p.x >= 0 && p.x < m_size.x && p.y >= 0 && p.y < m_size.y;
}

CIntPoint CTiledImage::GetSourcePixelSize() const
{
    return m_sourceLevel ? m_sourceLevel->GetPixelSize() : m_size;
}

long CTiledImage::CountPresentTiles() const
{
    long count = 0;
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
            if (m_tiles[r][c])
                ++count;
    return count;
}

bool CTiledImage::IsTileInGrid(int column, int row) const
{
    return column >= 0 && column < m_gridSize.x && row >= 0 && row < m_gridSize.y;
}

CIntRect CTiledImage::GetTilePixelRect(CIntPoint tile)
{
    return CIntRect(tile.x * TILE_SIZE, tile.y * TILE_SIZE, (tile.x + 1) * TILE_SIZE,
                    (tile.y + 1) * TILE_SIZE);
}

CIntRect CTiledImage::GetTileValidRect(CIntPoint tile) const
{
    CIntRect r = CIntRect::Intersect(GetTilePixelRect(tile), GetPixelRect());
    return CIntRect::Subtract(r, TileOrigin(tile));
}

CIntRect CTiledImage::GetTileValidRectAt(int column, int row) const
{
    return GetTileValidRect(CIntPoint(column, row));
}

CIntRect CTiledImage::TileRangeOfRect(const CIntRect& rect) const
{
    CIntRect range(rect.left >> 7, rect.top >> 7, (rect.right - 1) >> 7, (rect.bottom - 1) >> 7);
    return CIntRect::Intersect(range, GetTileGridRect());
}

CIntRect CTiledImage::TileRangeToPixelRect(const CIntRect& range)
{
    return CIntRect(range.left * TILE_SIZE, range.top * TILE_SIZE, (range.right + 1) * TILE_SIZE,
                    (range.bottom + 1) * TILE_SIZE);
}

// --- document stream -------------------------------------------------------------------------

int CTiledImage::WriteTiles(int file, int* cancelled)
{
    int stop = 0;
    for (int r = 0; r < m_gridSize.y && !stop; ++r)
        for (int c = 0; c < m_gridSize.x && !stop; ++c)
        {
            CTileChannelSet* state = GetState(c, r, 0);
            if (!state || !state->Write(file))
            {
                if (cancelled)
                    *cancelled = 0;
                return 0;
            }
            stop = PollUserCancel();
            StepProgress();
        }
    if (cancelled)
        *cancelled = stop;
    // A write the user stopped is not a finished write.
    return stop ? 0 : 1;
}

int CTiledImage::ReadTiles(int file, int* cancelled)
{
    int stop = 0;
    for (int r = 0; r < m_gridSize.y && !stop; ++r)
        for (int c = 0; c < m_gridSize.x && !stop; ++c)
        {
            CTileChannelSet* set = CTileChannelSet::Read(file);
            CTileStateStack* stack = nullptr;
            if (set)
            {
                stack = new CTileStateStack(m_statesPerTile, set);
                if (!stack)
                    delete set;
                else if (!stack->IsValid())
                {
                    delete stack;
                    stack = nullptr;
                }
            }
            if (!stack)
            {
                if (cancelled)
                    *cancelled = 0;
                return 0;
            }
            DeleteTileAt(c, r);
            m_tiles[r][c] = stack;
            stop = PollUserCancel();
            StepProgress();
        }
    if (cancelled)
        *cancelled = stop;
    return stop ? 0 : 1;
}
