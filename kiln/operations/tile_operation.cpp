#include "kiln/operations/tile_operation.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/memory.h"
#include "kiln/operations/history_object.h"
#include "kiln/tiles/tiled_image.h"

#include <cstring>

std::int32_t ReadRecordInt(const std::uint8_t* record, int i)
{
    const std::uint8_t* p = record + 4 * i;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// --- the base operation ----------------------------------------------------------------------

CTileOperation::~CTileOperation() = default;

void CTileOperation::AccumulateChannels(int*, int*, int*, int*, const std::uint8_t*)
{
}

int CTileOperation::NeedsSpareState()
{
    return 0;
}

int CTileOperation::NeedsPreviousState(const std::uint8_t*, IHistoryObject*)
{
    return 0;
}

int CTileOperation::Execute(CTileJob*, int, int*)
{
    return 1;
}

int CTileOperation::BeginKernelWork(CTileJob*, CTileKernelWork** work)
{
    *work = nullptr;
    return 1;
}

int CTileOperation::HasKernelWork()
{
    return 0;
}

int CTileOperation::GetInputTiles(CTileJob*, CIntPoint** list, int* count)
{
    *list = nullptr;
    *count = 0;
    return 1;
}

int CTileOperation::GetDependentTiles(CTileJob*, CIntPoint** list, int* count)
{
    *list = nullptr;
    *count = 0;
    return 1;
}

int CReadingTileOperation::NeedsSpareState()
{
    return 1;
}

int CReadingTileOperation::ListReadTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return m_reach == ALL_TILES ? ListAllTiles(job, list, count)
                                : ListNeighbourTiles(job, list, count);
}

int CReadingTileOperation::GetInputTiles(CTileJob* job, CIntPoint** list, int* count)
{
    if (job->IsTileUnselected())
        return CTileOperation::GetInputTiles(job, list, count);
    return ListReadTiles(job, list, count);
}

int CReadingTileOperation::GetDependentTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListReadTiles(job, list, count);
}

int CReadingTileOperation::IsTileLocal()
{
    return 0;
}

int CTileOperation::AffectsTile(CTileJob*)
{
    return 1;
}

int CTileOperation::GetSkipCount(CTileJob*)
{
    return 0;
}

void CTileOperation::OnTileChanged(CTileJob* job)
{
    if (CTiledImage* image = job->GetImage())
        image->SyncTileStateStamp(job->GetTilePos());
}

int CTileOperation::IsTileLocal()
{
    return 1;
}

int CTileOperation::IsInterruptible()
{
    return 1;
}

int CTileOperation::IsRecordExecutable(const std::uint8_t*, int)
{
    return 1;
}

namespace
{

CIntPoint* AllocPoints(long n)
{
    return static_cast<CIntPoint*>(MemAlloc(sizeof(CIntPoint) * static_cast<std::size_t>(n)));
}

} // namespace

int CTileOperation::ListAllTiles(CTileJob* job, CIntPoint** list, int* count)
{
    *list = nullptr;
    *count = 0;
    int columns = job->GetLevelColumns();
    int rows = job->GetLevelRows();
    if (columns <= 0 || rows <= 0)
        return 1;
    CIntPoint* points = AllocPoints(static_cast<long>(columns) * rows);
    if (!points)
        return 0;
    int n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            points[n++] = CIntPoint(c, r);
    *list = points;
    *count = n;
    return 1;
}

int CTileOperation::ListNeighbourTiles(CTileJob* job, CIntPoint** list, int* count)
{
    *list = nullptr;
    *count = 0;
    CIntPoint* points = AllocPoints(8);
    if (!points)
        return 0;
    CIntPoint t = job->GetTilePos();
    static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                      {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (int i = 0; i < 8; ++i)
        points[i] = CIntPoint(t.x + offsets[i][0], t.y + offsets[i][1]);
    *list = points;
    *count = 8;
    return 1;
}

// --- the job ---------------------------------------------------------------------------------

CTileJob::CTileJob(IHistoryObject* object, int level, CIntPoint tilePosition, int historyIndex,
                   const std::uint8_t* recordData, CTileOperation* operation, int recordLength)
    : m_object(object), m_level(level), m_tilePosition(tilePosition), m_historyIndex(historyIndex),
      m_operation(operation), m_recordData(recordData), m_recordLength(recordLength)
{
}

CTileJob::~CTileJob() = default;

int CTileJob::Execute(int interruptible, int* cancelled)
{
    return m_operation->Execute(this, interruptible, cancelled);
}

int CTileJob::GetInputTiles(CIntPoint** list, int* count)
{
    return m_operation->GetInputTiles(this, list, count);
}

int CTileJob::GetDependentTiles(CIntPoint** list, int* count)
{
    return m_operation->GetDependentTiles(this, list, count);
}

int CTileJob::AffectsTile()
{
    return m_operation->AffectsTile(this);
}

int CTileJob::GetSkipCount()
{
    return m_operation->GetSkipCount(this);
}

void CTileJob::OnTileChanged()
{
    m_operation->OnTileChanged(this);
}

std::int32_t CTileJob::GetIntParam(int i) const
{
    if (!m_recordData || i < 0 || i >= MAX_RECORD_BYTES / 4)
        return 0;
    return ReadRecordInt(m_recordData, i);
}

CTiledImage* CTileJob::GetImage() const
{
    if (!m_object || m_level < 0 || m_level >= m_object->GetLevelCount())
        return nullptr;
    return m_object->GetLevel(m_level);
}

CIntRect CTileJob::GetTilePixelRect() const
{
    return CTiledImage::GetTilePixelRect(m_tilePosition);
}

CIntRect CTileJob::GetValidRect() const
{
    CTiledImage* image = GetImage();
    return image ? image->GetTileValidRect(m_tilePosition) : CIntRect();
}

int CTileJob::GetLevelColumns() const
{
    CTiledImage* image = GetImage();
    return image ? image->GetTileColumns() : 0;
}

int CTileJob::GetLevelRows() const
{
    CTiledImage* image = GetImage();
    return image ? image->GetTileRows() : 0;
}

CTileStateStack* CTileJob::GetTileStack() const
{
    CTiledImage* image = GetImage();
    return image ? image->GetTileStackAt(m_tilePosition) : nullptr;
}

CTileChannelSet* CTileJob::GetState() const
{
    CTileStateStack* stack = GetTileStack();
    return stack ? stack->GetState(0) : nullptr;
}

int CTileJob::GetColorMode() const
{
    if (CTileChannelSet* state = GetState())
        return state->GetColorMode();
    CTiledImage* image = GetImage();
    return image ? image->GetColorMode() : COLOR_MODE_RGB;
}

int CTileJob::GetColorChannelCount() const
{
    return GetModeChannelCount(GetColorMode());
}

int CTileJob::GetChannelCount() const
{
    CTileChannelSet* state = GetState();
    return state ? state->GetChannelCount() : 0;
}

bool CTileJob::IsColorChannel(int c) const
{
    return c >= 0 && c < GetColorChannelCount();
}

bool CTileJob::IsChannelSelected(int c) const
{
    if (c < 0)
        return true;
    CTileChannelSet* state = GetState();
    return state && state->IsChannelSelected(c);
}

bool CTileJob::IsMaskChannel(int c) const
{
    CTileChannelSet* state = GetState();
    return state && c >= 0 && state->TestChannelBit1(c);
}

int CTileJob::GetMaskChannelCount() const
{
    CTileChannelSet* state = GetState();
    return state ? state->CountBit1() : 0;
}

int CTileJob::GetSelectedChannelCount() const
{
    CTileChannelSet* state = GetState();
    return state ? state->CountSelected() : 0;
}

bool CTileJob::AreColorChannelsSelected() const
{
    CTileChannelSet* state = GetState();
    return state && state->AreColorChannelsSelected();
}

bool CTileJob::IsChannelSelectedSingly(int c) const
{
    if (!IsChannelSelected(c))
        return false;
    return GetColorMode() == COLOR_MODE_GRAY || !IsColorChannel(c) || !AreColorChannelsSelected();
}

namespace
{

// A plane of a state, made on first use for a channel (solid 0); the mask plane as it is.
CTile* PlaneOf(CTileChannelSet* state, int c)
{
    if (!state)
        return nullptr;
    if (c < 0)
        return state->GetMaskPlane();
    if (c >= state->GetChannelCount())
        return nullptr;
    if (!state->EnsurePlane(c))
        return nullptr;
    return state->GetPlane(c);
}

} // namespace

CTile* CTileJob::GetChannelTile(int c) const
{
    return PlaneOf(GetState(), c);
}

CTile* CTileJob::GetHistoryTile(CIntPoint position, int c) const
{
    CTiledImage* image = GetImage();
    if (!image || !image->IsTileInGrid(position))
        return nullptr;
    CTileStateStack* stack = image->GetTileStackAt(position);
    if (!stack)
        return nullptr;
    if (m_historyIndex >= 0 && stack->GetSpareStamp() == m_historyIndex)
    {
        if (CTileChannelSet* spare = stack->GetSpare())
            return c < 0 ? spare->GetMaskPlane() : spare->GetPlane(c);
        return PlaneOf(stack->GetState(0), c);
    }
    if (image->GetTileStamp(position) == m_historyIndex)
        return PlaneOf(stack->GetState(0), c);
    return nullptr;
}

int CTileJob::GetColorChannelTiles(CTile** tiles) const
{
    int n = GetColorChannelCount();
    for (int c = 0; c < n; ++c)
        if (!(tiles[c] = GetChannelTile(c)))
            return 0;
    return 1;
}

int CTileJob::LockSelectedChannelTiles(CTile** tiles, int* indices) const
{
    int n = GetChannelCount();
    int k = 0;
    for (int c = 0; c < n; ++c)
    {
        if (!IsChannelSelected(c))
            continue;
        CTile* plane = GetChannelTile(c);
        if (!plane || !plane->Lock())
        {
            for (int i = 0; i < k; ++i)
                tiles[i]->Unlock();
            return 0;
        }
        tiles[k] = plane;
        indices[k] = c;
        ++k;
    }
    return 1;
}

void CTileJob::ReleaseChannelTiles(CTile** tiles) const
{
    int n = GetSelectedChannelCount();
    for (int i = 0; i < n; ++i)
        if (tiles[i])
        {
            tiles[i]->MarkDirty();
            tiles[i]->Unlock();
        }
}

int CTileJob::LockColorChannelPairs(CTile** current, CTile** history) const
{
    int n = GetColorChannelCount();
    for (int c = 0; c < n; ++c)
    {
        current[c] = GetChannelTile(c);
        history[c] = GetHistoryChannelTile(c);
        if (!current[c] || !history[c] || !LockTilePair(current[c], history[c]))
        {
            for (int i = 0; i < c; ++i)
                UnlockTilePair(current[i], history[i]);
            return 0;
        }
    }
    return 1;
}

void CTileJob::ReleaseColorChannelPairs(CTile** current, CTile** history) const
{
    int n = GetColorChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (current[c])
            current[c]->MarkDirty();
        if (current[c] && history[c])
            UnlockTilePair(current[c], history[c]);
    }
}

bool CTileJob::IsTileUnselected() const
{
    CTile* mask = GetHistoryMaskTile();
    if (mask && mask->IsSolidZero())
        return true;
    int n = GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (!IsMaskChannel(c))
            continue;
        CTile* plane = GetHistoryChannelTile(c);
        if (plane && plane->IsSolidZero())
            return true;
    }
    return false;
}

bool CTileJob::IsTileFullySelected() const
{
    CTile* mask = GetHistoryMaskTile();
    if (mask && !mask->IsSolidFull())
        return false;
    int n = GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (!IsMaskChannel(c))
            continue;
        CTile* plane = GetHistoryChannelTile(c);
        if (plane && !plane->IsSolidFull())
            return false;
    }
    return true;
}

int CTileJob::GetSelectionMask(CTile** mask) const
{
    *mask = nullptr;
    if (IsTileFullySelected())
        return 1;
    CTile* m = GetHistoryMaskTile();
    int n = GetChannelCount();
    int k = GetMaskChannelCount();
    CTile* result = nullptr;
    if (k == 0)
        result = m;
    else if (k == 1 && !m)
    {
        for (int c = 0; c < n && !result; ++c)
            if (IsMaskChannel(c))
                result = GetHistoryChannelTile(c);
        if (!result)
            return 0;
    }
    else
    {
        result = GetMaskWorkTile();
        if (!result)
            return 0;
        bool first = true;
        if (m)
        {
            if (!result->CopyFrom(m))
                return 0;
            first = false;
        }
        for (int c = 0; c < n; ++c)
        {
            if (!IsMaskChannel(c))
                continue;
            CTile* plane = GetHistoryChannelTile(c);
            if (!plane)
                return 0;
            if (!(first ? result->CopyFrom(plane) : result->MultiplyBy(plane)))
                return 0;
            first = false;
        }
    }
    if (!result)
        return 1;
    if (!result->Lock())
        return 0;
    *mask = result;
    return 1;
}

int CTileJob::KeepSpareState() const
{
    // The tile's stack is made on demand like any other part of it.
    CTiledImage* image = GetImage();
    return image && GetTileStack() ? image->KeepStateCopy(m_tilePosition) : 0;
}

int CTileJob::MarkSpareStateCurrent() const
{
    CTiledImage* image = GetImage();
    return image && GetTileStack() ? image->MarkStateCopyCurrent(m_tilePosition) : 0;
}

void CTileJob::DiscardSpareState() const
{
    if (CTiledImage* image = GetImage())
        image->DropStateCopy(m_tilePosition);
}

namespace
{

// One run of a torus row or column: destination start, length, source tile index and start.
struct CWrapSpan
{
    int m_to;
    int m_length;
    int m_tile;
    int m_from;
};

// The runs of one axis: q is the tile index, last the last index of the grid, valid the pixels
// of the last tile inside the level. 0 runs for an index beyond the torus window.
int WrapSpans(int q, int last, int valid, CWrapSpan spans[2])
{
    if (q < 0 || q > last + 1)
        return 0;
    if (q < last)
    {
        spans[0] = {0, TILE_SIZE, q, 0};
        return 1;
    }
    if (q == last)
    {
        spans[0] = {0, valid, last, 0};
        if (valid == TILE_SIZE)
            return 1;
        spans[1] = {valid, TILE_SIZE - valid, 0, 0};
        return 2;
    }
    spans[0] = {0, valid, 0, TILE_SIZE - valid};
    return 1;
}

} // namespace

CTile* CTileJob::GetWrappedChannelTile(int quadrant, CIntPoint position, int c) const
{
    CTiledImage* image = GetImage();
    if (!image || quadrant < 0 || quadrant > 3)
        return nullptr;
    CIntPoint q(position.x + (quadrant & 1), position.y + (quadrant >> 1));
    CIntPoint grid = image->GetTileGridSize();
    CIntPoint size = image->GetPixelSize();
    int lastColumn = grid.x - 1;
    int lastRow = grid.y - 1;
    int u = size.x - TILE_SIZE * lastColumn;
    int v = size.y - TILE_SIZE * lastRow;
    CWrapSpan columns[2];
    CWrapSpan rows[2];
    int nc = WrapSpans(q.x, lastColumn, u, columns);
    int nr = WrapSpans(q.y, lastRow, v, rows);
    if (nc == 0 || nr == 0)
        return nullptr;
    if (nc == 1 && nr == 1 && columns[0].m_length == TILE_SIZE && rows[0].m_length == TILE_SIZE &&
        columns[0].m_tile == q.x && rows[0].m_tile == q.y)
        return GetHistoryTile(q, c);
    CTile* work = GetJobWorkTile(quadrant);
    if (!work)
        return nullptr;
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < nc; ++i)
        {
            const CWrapSpan& col = columns[i];
            const CWrapSpan& row = rows[j];
            if (col.m_length <= 0 || row.m_length <= 0)
                continue;
            CTile* source = GetHistoryTile(CIntPoint(col.m_tile, row.m_tile), c);
            if (!source || !source->Lock())
                return nullptr;
            if (!work->Lock())
            {
                source->Unlock();
                return nullptr;
            }
            for (int y = 0; y < row.m_length; ++y)
                std::memcpy(work->GetPixelPtr(col.m_to, row.m_to + y),
                            source->GetPixelPtr(col.m_from, row.m_from + y),
                            static_cast<std::size_t>(col.m_length));
            work->MarkDirty();
            work->Unlock();
            source->Unlock();
        }
    return work;
}
