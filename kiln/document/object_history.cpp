// CObjectLayer: recording, undo and redo, the replay of the history tile by tile, the dry run,
// the tile updates and the checkpoint rewrite around full-resolution replays.
#include "kiln/document/object_layer.h"

#include "kiln/document/open_file_registry.h"
#include "kiln/resources/string_ids.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Replays of tiles a record reads nest one inside another. Ordinary histories stay shallow
// (the chain is bounded by the distance across the tile grid); a deeper chain only comes from a
// damaged document, and it fails the replay rather than running out of stack.
int g_replayNestingLimit = DEFAULT_REPLAY_NESTING_LIMIT;
int g_replayNesting = 0;

struct CNestingGuard
{
    CNestingGuard() { ++g_replayNesting; }
    ~CNestingGuard() { --g_replayNesting; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;
    bool TooDeep() const { return g_replayNesting > g_replayNestingLimit; }
};

std::int16_t PositionOf(const COperationRegistry* registry, OperationId id)
{
    return static_cast<std::int16_t>(registry->FindPosition(id));
}

// A record fetched into a buffer of 256 bytes; what follows its bytes reads as 0.
struct CFetchedRecord
{
    int m_position = 0;
    int m_length = 0;
    std::uint8_t m_bytes[MAX_RECORD_BYTES];
};

bool Fetch(COperationJournal* journal, int index, CFetchedRecord* record)
{
    if (!journal->GetRecord(index, &record->m_position, record->m_bytes, &record->m_length))
        return false;
    std::memset(record->m_bytes + record->m_length, 0,
                static_cast<std::size_t>(MAX_RECORD_BYTES - record->m_length));
    return true;
}

// After an execution that failed or was stopped, the tile goes back to its state from before
// the record when the operation kept it, so that the next attempt does not apply it twice.
void RestoreFromSpare(CTiledImage* image, CIntPoint tile, int index)
{
    if (!image->HasTileAt(tile))
        return;
    CTileStateStack* stack = image->GetTileStackAt(tile);
    CTileChannelSet* spare = stack ? stack->GetSpare() : nullptr;
    if (!spare || stack->GetSpareStamp() != index)
        return;
    CTileChannelSet* current = stack->GetState(0);
    if (!current || current->GetChannelCount() != spare->GetChannelCount())
        return;
    if (current->CopyChannels(*spare))
        current->CopyHeader(*spare);
}

void FreeList(CIntPoint* list)
{
    MemFree(list);
}

// Records a skip passes over; a damaged count never carries the stamp past the last record,
// which would leave records appended later unapplied on the tile.
int SkipWithinHistory(int skip, int index, int last)
{
    return std::clamp(skip, 0, std::max(last - index, 0));
}

} // namespace

int SetReplayNestingLimit(int limit)
{
    int previous = g_replayNestingLimit;
    g_replayNestingLimit = limit;
    return previous;
}

// --- recording -------------------------------------------------------------------------------

bool CObjectLayer::IsOperationAvailable(int id, const void* data, int length) const
{
    COperationRegistry* registry = GetOperationRegistry();
    if (!registry || length < 0 || length > MAX_RECORD_BYTES)
        return false;
    // An id outside the table records as the operation that does nothing.
    if (!registry->Contains(id))
        return true;
    CTileOperation* operation = registry->GetOperation(registry->FindPosition(id));
    if (!operation)
        return false;
    std::uint8_t bytes[MAX_RECORD_BYTES] = {};
    if (length > 0 && data)
        std::memcpy(bytes, data, static_cast<std::size_t>(length));
    return operation->IsRecordExecutable(bytes, length) != 0;
}

int CObjectLayer::RecordOperation(int id, const void* data, int length)
{
    m_modified = 1;
    if (!m_journal)
        return 0;
    if (!m_kilnMode)
        CommitTransform();
    if (!IsOperationAvailable(id, data, length))
        return 0;
    if (id != 5 && id != 6 && !DiscardRedo())
        return 0;
    COperationRegistry* registry = GetOperationRegistry();
    return m_journal->Append(PositionOf(registry, id), static_cast<const std::uint8_t*>(data),
                             length);
}

int CObjectLayer::RecordOperationInts(int id, const std::int32_t* values, int count)
{
    if (id < 0)
    {
        CCompoundOperationTable* table = GetCompoundTable();
        CCompoundOperation* compound = table ? table->Find(id) : nullptr;
        // An id that names nothing records nothing, and says so.
        if (!compound)
            return 0;
        return compound->ApplyTo(this, values, count);
    }
    if (count < 0 || count > MAX_RECORD_BYTES / 4 || (count > 0 && !values))
        return 0;
    std::uint8_t bytes[MAX_RECORD_BYTES];
    for (int i = 0; i < count; ++i)
    {
        auto v = static_cast<std::uint32_t>(values[i]);
        bytes[4 * i] = static_cast<std::uint8_t>(v & 255);
        bytes[4 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 255);
        bytes[4 * i + 2] = static_cast<std::uint8_t>((v >> 16) & 255);
        bytes[4 * i + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    return RecordOperation(id, count > 0 ? bytes : nullptr, count * 4);
}

int CObjectLayer::RecordInts(int id)
{
    return RecordOperationInts(id, nullptr, 0);
}

int CObjectLayer::RecordInts(int id, int v0)
{
    const std::int32_t values[] = {v0};
    return RecordOperationInts(id, values, 1);
}

int CObjectLayer::RecordInts(int id, int v0, int v1)
{
    const std::int32_t values[] = {v0, v1};
    return RecordOperationInts(id, values, 2);
}

int CObjectLayer::RecordInts(int id, int v0, int v1, int v2)
{
    const std::int32_t values[] = {v0, v1, v2};
    return RecordOperationInts(id, values, 3);
}

int CObjectLayer::RecordInts(int id, int v0, int v1, int v2, int v3)
{
    const std::int32_t values[] = {v0, v1, v2, v3};
    return RecordOperationInts(id, values, 4);
}

int CObjectLayer::RecordInts(int id, int v0, int v1, int v2, int v3, int v4)
{
    const std::int32_t values[] = {v0, v1, v2, v3, v4};
    return RecordOperationInts(id, values, 5);
}

int CObjectLayer::RecordInts(int id, int v0, int v1, int v2, int v3, int v4, int v5)
{
    const std::int32_t values[] = {v0, v1, v2, v3, v4, v5};
    return RecordOperationInts(id, values, 6);
}

int CObjectLayer::RecordCheckpoint(int share)
{
    DiscardRedo();
    std::uint8_t byte = share ? 1 : 0;
    if (!RecordOperation(OP_GROUP_BEGIN, &byte, 1))
        return 0;
    m_undoCount = std::min(m_undoCount + 1, m_undoDepth - 1);
    if (m_undoCount < 0)
        m_undoCount = 0;
    return 1;
}

int CObjectLayer::Undo()
{
    if (!CanUndo())
        return 1;
    if (!RecordOperation(OP_UNDO, nullptr, 0))
        return 0;
    --m_undoCount;
    ++m_redoCount;
    // A step that read other tiles cannot be redone from the states the tiles kept.
    if (!IsLastStepTileLocal())
        DiscardRedo();
    return 1;
}

int CObjectLayer::Redo()
{
    if (!CanRedo())
        return 1;
    if (!RecordOperation(OP_REDO, nullptr, 0))
        return 0;
    ++m_undoCount;
    --m_redoCount;
    return 1;
}

int CObjectLayer::RewindLevels()
{
    int count = GetHistoryStep() + 1;
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->RewindTiles(count);
    return 1;
}

int CObjectLayer::DiscardRedo()
{
    if (m_redoCount <= 0)
        return 1;
    COperationRegistry* registry = GetOperationRegistry();
    int result = registry && m_journal
                     ? m_journal->CutGroups(m_redoCount, PositionOf(registry, OP_GROUP_BEGIN))
                     : 0;
    RewindLevels();
    m_redoCount = 0;
    return result;
}

int CObjectLayer::DropLastStep()
{
    COperationRegistry* registry = GetOperationRegistry();
    if (!registry || !m_journal || !m_journal->CutGroups(1, PositionOf(registry, OP_GROUP_BEGIN)))
        return 0;
    RewindLevels();
    // A depth of one never counted the step.
    if (m_undoCount > 0)
        --m_undoCount;
    return 1;
}

int CObjectLayer::SetUndoLimit(int depth)
{
    if (depth < 1)
        return 0;
    if (!DiscardRedo())
        return 0;
    m_undoDepth = depth;
    m_undoCount = std::min(depth - 1, m_undoCount);
    int result = 1;
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        if (!(result = m_levels[i]->SetStatesPerTile(depth)))
            break;
    return result;
}

int CObjectLayer::RewriteRecordData(int index, const void* data, int length)
{
    if (!m_journal)
        return 0;
    return m_journal->RewriteData(index, static_cast<const std::uint8_t*>(data), length);
}

int CObjectLayer::RecordModeConversion(int targetMode, int sourceMode)
{
    DiscardRedo();
    std::int32_t start = 0;
    std::int32_t limit = 0;
    double gamma = 1.0;
    GetBlackSettings(&start, &limit, &gamma);
    return RecordInts(OP_CONVERT_MODE, targetMode, start, limit, static_cast<int>(gamma * 256.0),
                      sourceMode);
}

// The channel recorders need no discard of their own: recording a new step discards the redo,
// and a record that is refused leaves it in place.
int CObjectLayer::RecordSetChannelBit0(int channel, int on)
{
    return RecordInts(OP_SET_CHANNEL_BIT0, channel, on);
}

int CObjectLayer::RecordSetChannelBit1(int channel, int on)
{
    return RecordInts(OP_SET_CHANNEL_BIT1, channel, on);
}

int CObjectLayer::RecordSetChannelSelected(int channel, int on)
{
    return RecordInts(OP_SET_CHANNEL_SELECTED, channel, on);
}

int CObjectLayer::RecordSetChannelBit3(int channel, int on)
{
    return RecordInts(OP_SET_CHANNEL_BIT3, channel, on);
}

int CObjectLayer::RecordSetChannelBit4(int channel, int on)
{
    return RecordInts(OP_SET_CHANNEL_BIT4, channel, on);
}

int CObjectLayer::RecordSetChannelBit5(int channel, int on)
{
    return RecordInts(OP_SET_CHANNEL_BIT5, channel, on);
}

int CObjectLayer::RecordChannelColor(int channel, const CColor& color)
{
    int n = std::clamp(GetModeChannelCount(m_colorMode), 0, 4);
    std::int32_t values[5] = {channel, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        values[i + 1] = color.GetChannel(i);
    return RecordOperationInts(OP_SET_CHANNEL_COLOR, values, n + 1);
}

int CObjectLayer::RecordChannelFlag(int channel, int flag)
{
    return RecordInts(OP_SET_CHANNEL_FLAG, channel, flag & 255);
}

int CObjectLayer::RecordAddChannel(int fillValue)
{
    return RecordInts(OP_ADD_CHANNEL, fillValue & 255);
}

int CObjectLayer::RecordRemoveChannel(int channel)
{
    return RecordInts(OP_REMOVE_CHANNEL, channel);
}

// --- history queries -------------------------------------------------------------------------

int CObjectLayer::GetHistoryStep() const
{
    return m_journal ? m_journal->GetCount() - 1 : -1;
}

int CObjectLayer::EndsWithCheckpoint() const
{
    COperationRegistry* registry = GetOperationRegistry();
    int last = GetHistoryStep();
    int position = 0;
    if (!registry || last < 0 || !m_journal->GetPosition(last, &position))
        return 0;
    return position == registry->FindPosition(OP_GROUP_BEGIN);
}

int CObjectLayer::IsLastStepTileLocal() const
{
    COperationRegistry* registry = GetOperationRegistry();
    if (!registry || !m_journal)
        return 1;
    int groupPosition = registry->FindPosition(OP_GROUP_BEGIN);
    int last = GetHistoryStep();
    int start = -1;
    for (int i = last; i >= 0; --i)
    {
        int position = 0;
        if (m_journal->GetPosition(i, &position) && position == groupPosition)
        {
            start = i;
            break;
        }
    }
    if (start < 0)
        return 1;
    for (int i = start + 1; i <= last; ++i)
    {
        int position = 0;
        if (!m_journal->GetPosition(i, &position))
            continue;
        CTileOperation* operation = registry->GetOperation(position);
        if (operation && !operation->IsTileLocal())
            return 0;
    }
    return 1;
}

// --- replay ----------------------------------------------------------------------------------

int CObjectLayer::RenderTileByReplay(int target, CIntPoint tile, int level, int interruptible,
                                     int* cancelled, IProgress* progress, int* budget)
{
    // A caller without a flag or a budget of its own runs unlimited and uncancelled.
    int localCancel = 0;
    int unlimited = -1;
    if (!cancelled)
        cancelled = &localCancel;
    if (!budget)
        budget = &unlimited;
    auto usable = [budget]() { return *budget == -1 || *budget > 0; };
    if (!usable())
        return 1;
    *cancelled = 0;
    if (!m_levels || !m_journal || level < 0 || level >= GetLevelCount())
        return 0;
    CTiledImage* image = m_levels[level];
    if (!image->IsTileInGrid(tile))
        return 1;
    int stamp = image->GetTileStamp(tile);
    if (target < stamp)
        return 1;
    COperationRegistry* registry = GetOperationRegistry();
    CNestingGuard nesting;
    if (!registry || nesting.TooDeep())
        return 0;
    int result = 1;
    CFetchedRecord record;
    auto replayList = [&](CIntPoint* list, int count, int to)
    {
        for (int i = 0; i < count && result && !*cancelled && usable(); ++i)
            result =
                RenderTileByReplay(to, list[i], level, interruptible, cancelled, progress, budget);
    };
    for (int e = stamp; e <= target && !*cancelled && result && usable(); ++e)
    {
        // The tiles that read this tile's state from before record e - 1 apply it first.
        if (e >= 1)
        {
            CTileOperation* previous = nullptr;
            if (!Fetch(m_journal, e - 1, &record) ||
                !(previous = registry->GetOperation(record.m_position)))
            {
                result = 0;
                break;
            }
            if (previous->IsRecordExecutable(record.m_bytes, record.m_length))
            {
                CTileJob job(this, level, tile, e - 1, record.m_bytes, previous, record.m_length);
                CIntPoint* list = nullptr;
                int count = 0;
                // Without the list the neighbours cannot be brought through the record first.
                if (!job.GetDependentTiles(&list, &count))
                    result = 0;
                else if (list)
                    replayList(list, count, e - 1);
                FreeList(list);
                if (!result)
                    break;
            }
        }
        // A record that cannot be fetched, or whose position names no operation of this build,
        // fails the replay: passing it over would claim its change was made.
        CTileOperation* operation = nullptr;
        if (!Fetch(m_journal, e, &record) ||
            !(operation = registry->GetOperation(record.m_position)))
        {
            result = 0;
            break;
        }
        bool interruptibleRecord = operation->IsInterruptible() != 0;
        if (interruptibleRecord && interruptible)
            *cancelled = PollUserCancel();
        if (interruptibleRecord && (*cancelled || !usable()))
            continue;
        CTileJob job(this, level, tile, e, record.m_bytes, operation, record.m_length);
        bool executable = operation->IsRecordExecutable(record.m_bytes, record.m_length) != 0;
        if (executable && job.AffectsTile())
        {
            CIntPoint* list = nullptr;
            int count = 0;
            if (!job.GetInputTiles(&list, &count))
                result = 0;
            else if (list)
                replayList(list, count, e - 1);
            FreeList(list);
            // A stop from an input tile leaves the record for the next replay; only the time
            // budget is ignored by a record that always runs to its end.
            if (result && !*cancelled && (!interruptibleRecord || usable()))
            {
                job.DiscardSpareState();
                if (!job.Execute(interruptible, cancelled))
                {
                    RestoreFromSpare(image, tile, e);
                    result = 0;
                }
                else if (!*cancelled)
                {
                    image->SetTileStamp(tile, e + 1);
                    job.OnTileChanged();
                    if (progress)
                        progress->Step();
                    if (interruptibleRecord ? *budget > 0 : *budget > 1)
                        --*budget;
                }
                else
                    RestoreFromSpare(image, tile, e);
            }
        }
        else if (!*cancelled)
        {
            // A record that can never execute (a damaged document) changes nothing.
            e += SkipWithinHistory(executable ? job.GetSkipCount() : 0, e, GetHistoryStep());
            image->SetTileStamp(tile, e + 1);
            job.OnTileChanged();
        }
    }
    return result;
}

int CObjectLayer::CountReplaySteps(int target, CIntPoint tile, int level, int* count)
{
    if (!m_levels || !m_journal || level < 0 || level >= GetLevelCount())
        return 0;
    CTiledImage* image = m_levels[level];
    if (!image->IsTileInGrid(tile))
        return 1;
    int stamp = image->GetDryRunStamp(tile);
    if (target < stamp)
        return 1;
    COperationRegistry* registry = GetOperationRegistry();
    CNestingGuard nesting;
    if (!registry || nesting.TooDeep())
        return 0;
    CFetchedRecord record;
    auto countList = [&](CIntPoint* list, int n, int to)
    {
        for (int i = 0; i < n; ++i)
            if (!CountReplaySteps(to, list[i], level, count))
                return false;
        return true;
    };
    for (int e = stamp; e <= target; ++e)
    {
        CTileOperation* operation = nullptr;
        if (e > 0)
        {
            if (!Fetch(m_journal, e - 1, &record) ||
                !(operation = registry->GetOperation(record.m_position)))
                return 0;
            if (operation->IsRecordExecutable(record.m_bytes, record.m_length))
            {
                CTileJob job(this, level, tile, e - 1, record.m_bytes, operation, record.m_length);
                CIntPoint* list = nullptr;
                int n = 0;
                bool ok = job.GetDependentTiles(&list, &n) && (!list || countList(list, n, e - 1));
                FreeList(list);
                if (!ok)
                    return 0;
            }
        }
        if (!Fetch(m_journal, e, &record) ||
            !(operation = registry->GetOperation(record.m_position)))
            return 0;
        CTileJob job(this, level, tile, e, record.m_bytes, operation, record.m_length);
        bool executable = operation->IsRecordExecutable(record.m_bytes, record.m_length) != 0;
        if (executable && job.AffectsTile())
        {
            CIntPoint* list = nullptr;
            int n = 0;
            bool ok = job.GetInputTiles(&list, &n) && (!list || countList(list, n, e - 1));
            FreeList(list);
            if (!ok)
                return 0;
            image->SetDryRunStamp(tile, e + 1);
            ++*count;
        }
        else
        {
            e += SkipWithinHistory(executable ? job.GetSkipCount() : 0, e, GetHistoryStep());
            image->SetDryRunStamp(tile, e + 1);
        }
    }
    return 1;
}

int CObjectLayer::UpdateTile(CIntPoint tile, int level, IProgress* progress)
{
    int cancelled = 0;
    int budget = -1;
    return RenderTileByReplay(GetHistoryStep(), tile, level, 0, &cancelled, progress, &budget);
}

int CObjectLayer::UpdateTileEx(CIntPoint tile, int level, int interruptible, int* cancelled,
                               IProgress* progress, int* budget)
{
    return RenderTileByReplay(GetHistoryStep(), tile, level, interruptible, cancelled, progress,
                              budget);
}

namespace
{

// One record on a tile begun as a kernel work, kept until the batch's works have run.
struct CBatchEntry
{
    std::unique_ptr<CTileJob> m_job;
    std::unique_ptr<CTileKernelWork> m_work;
    int m_ran = 0;
};

// Runs the batch's kernels on the pool, then stores them; 0 when one failed, that tile and
// those after it back at their state from before the record.
int FinishBatch(CTiledImage* image, int record, std::vector<CBatchEntry>& batch)
{
    CWorkerPool& pool = GetTilePassPool();
    pool.Run(static_cast<int>(batch.size()),
             [&](int i) { batch[i].m_ran = batch[i].m_work->Run(); });
    // Stored and released in the order the tiles were begun, on this thread only.
    int result = 1;
    for (CBatchEntry& entry : batch)
    {
        const CIntPoint tile = entry.m_job->GetTilePos();
        if (result && entry.m_ran && entry.m_work->Finish())
        {
            entry.m_work.reset();
            image->SetTileStamp(tile, record + 1);
            entry.m_job->OnTileChanged();
            continue;
        }
        entry.m_work.reset();
        RestoreFromSpare(image, tile, record);
        result = 0;
    }
    batch.clear();
    return result;
}

} // namespace

int CObjectLayer::UpdateLevel(int level, int interruptible, int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!m_levels || !m_journal || level < 0 || level >= GetLevelCount())
        return 0;
    COperationRegistry* registry = GetOperationRegistry();
    if (!registry)
        return 0;
    // Tile after tile up to the next record whose kernel may leave this thread, which runs over
    // every tile that waits for it in batches. Every tile is then at least at that record's
    // stamp, so its inputs and its dependents are where a tile-by-tile replay would have them.
    CTiledImage* image = m_levels[level];
    const int target = GetHistoryStep();
    const int batchLimit = std::clamp(2 * GetTilePassPool().GetWorkerCount(), 2, 32);
    int budget = -1;
    CFetchedRecord record;
    std::vector<CIntPoint> due;
    std::vector<CBatchEntry> batch;
    auto fail = [&](int record)
    {
        if (!batch.empty())
            FinishBatch(image, record, batch);
        return 0;
    };
    int previous = INT_MIN;
    while (!*cancelled)
    {
        int e = INT_MAX;
        due.clear();
        for (int r = 0; r < image->GetTileRows(); ++r)
            for (int c = 0; c < image->GetTileColumns(); ++c)
            {
                const int stamp = image->GetTileStamp(CIntPoint(c, r));
                if (stamp < e)
                {
                    e = stamp;
                    due.clear();
                }
                if (stamp == e)
                    due.emplace_back(c, r);
            }
        if (e > target || due.empty())
            return 1;
        // A pass that moved no tile on would repeat itself for ever.
        if (e <= previous)
            return 0;
        previous = e;
        CTileOperation* operation = nullptr;
        int next = e;
        for (; next <= target; ++next)
        {
            if (!Fetch(m_journal, next, &record) ||
                !(operation = registry->GetOperation(record.m_position)))
                return 0;
            if (operation->HasKernelWork() &&
                operation->IsRecordExecutable(record.m_bytes, record.m_length))
                break;
        }
        if (next > e)
        {
            for (int r = 0; r < image->GetTileRows() && !*cancelled; ++r)
                for (int c = 0; c < image->GetTileColumns() && !*cancelled; ++c)
                    if (!RenderTileByReplay(next - 1, CIntPoint(c, r), level, interruptible,
                                            cancelled, nullptr, &budget))
                        return 0;
            continue;
        }
        const bool interruptibleRecord = interruptible && operation->IsInterruptible();
        for (const CIntPoint& tile : due)
        {
            if (interruptibleRecord && batch.empty())
            {
                *cancelled = PollUserCancel();
                if (*cancelled)
                    return 1;
            }
            if (image->GetTileStamp(tile) != e)
                continue;
            CTileKernelWork* work = nullptr;
            std::unique_ptr<CTileJob> job(
                new CTileJob(this, level, tile, e, record.m_bytes, operation, record.m_length));
            if (!job)
                return fail(e);
            if (job->AffectsTile())
            {
                job->DiscardSpareState();
                int begun = operation->BeginKernelWork(job.get(), &work);
                // What the batch holds locked may leave no room for this tile's inputs; the
                // batch boundary is free, so the batch ends here and the tile begins anew.
                if (!begun && !batch.empty())
                {
                    RestoreFromSpare(image, tile, e);
                    if (!FinishBatch(image, e, batch))
                        return 0;
                    job->DiscardSpareState();
                    begun = operation->BeginKernelWork(job.get(), &work);
                }
                if (!begun)
                {
                    RestoreFromSpare(image, tile, e);
                    return fail(e);
                }
            }
            if (!work)
            {
                // The whole record on this thread, as the tile-by-tile replay runs it.
                if (!RenderTileByReplay(e, tile, level, interruptible, cancelled, nullptr,
                                        &budget))
                    return fail(e);
                // The next tile's replay would clear the flag.
                if (*cancelled)
                    return batch.empty() || FinishBatch(image, e, batch);
                continue;
            }
            batch.push_back(CBatchEntry{std::move(job), std::unique_ptr<CTileKernelWork>(work)});
            if (static_cast<int>(batch.size()) >= batchLimit && !FinishBatch(image, e, batch))
                return 0;
        }
        if (!batch.empty() && !FinishBatch(image, e, batch))
            return 0;
    }
    return 1;
}

int CObjectLayer::CountTileUpdateSteps(CIntPoint tile, int level, int* count)
{
    return CountReplaySteps(GetHistoryStep(), tile, level, count);
}

int CObjectLayer::UpdateTilesUnderBlock(int target, CIntPoint origin, CIntPoint size, int level)
{
    if (!m_levels || level < 0 || level >= GetLevelCount())
        return 0;
    CTiledImage* image = m_levels[level];
    int x = origin.x;
    int y = origin.y;
    int width = size.x;
    int height = size.y;
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, image->GetWidth() - x);
    height = std::min(height, image->GetHeight() - y);
    if (width <= 0 || height <= 0)
        return 1;
    int tx = x >> 7;
    int ty = y >> 7;
    int w0 = std::min(TILE_SIZE - (x & 127), width);
    int w1 = width - w0;
    int h0 = std::min(TILE_SIZE - (y & 127), height);
    int h1 = height - h0;
    const struct
    {
        int dx, dy, w, h;
    } parts[4] = {{0, 0, w0, h0}, {1, 0, w1, h0}, {0, 1, w0, h1}, {1, 1, w1, h1}};
    int result = 1;
    int cancelled = 0;
    int budget = -1;
    for (const auto& part : parts)
    {
        if (!result)
            break;
        if (part.w > 0 && part.h > 0)
            result = RenderTileByReplay(target, CIntPoint(tx + part.dx, ty + part.dy), level, 0,
                                        &cancelled, nullptr, &budget);
    }
    return result;
}

int CObjectLayer::UpdateTilesInRect(int level, const CIntRect& rect)
{
    if (!m_levels || level < 0 || level >= GetLevelCount())
        return 0;
    CTiledImage* image = m_levels[level];
    CIntRect r = CIntRect::Intersect(rect, GetLocalRectAtLevel(level));
    if (r.IsEmpty())
        return 1;
    CIntRect range = image->TileRangeOfRect(r);
    int count = GetHistoryStep() + 1;
    int stale = 0;
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            if (image->GetTileStampAt(column, row) < count)
                ++stale;
    if (stale == 0)
        return 1;
    int result = 1;
    int cancelled = 0;
    int budget = -1;
    for (int row = range.top; row <= range.bottom && result; ++row)
        for (int column = range.left; column <= range.right && result; ++column)
            result = UpdateTileEx(CIntPoint(column, row), level, 0, &cancelled, nullptr, &budget);
    return result;
}

int CObjectLayer::CountUpdateStepsInRect(const CIntRect& rect)
{
    if (!m_levels)
        return 0;
    int result = 1;
    for (int i = 0; i < GetLevelCount() && result; ++i)
    {
        CTiledImage* image = m_levels[i];
        CIntRect r = CIntRect::Intersect(ScaleIntRectToLevel(rect, i), GetLocalRectAtLevel(i));
        image->ClearDryRunStamps();
        if (r.IsEmpty())
            continue;
        CIntRect range = image->TileRangeOfRect(r);
        int total = 0;
        for (int row = range.top; row <= range.bottom && result; ++row)
            for (int column = range.left; column <= range.right && result; ++column)
                result = CountTileUpdateSteps(CIntPoint(column, row), i, &total);
        if (result)
            image->ComputeRequiredTiles(range);
    }
    return result;
}

void CObjectLayer::BeginStepCount()
{
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        m_levels[i]->CopyStampsToDryRun();
}

int CObjectLayer::UpdateAllTiles(int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (m_openFileId == NO_FILE || !m_levels)
        return 1;
    BeginProgress(IDS_READING_FILE, static_cast<int>(GetTotalTileCount()), 0);
    int result = 1;
    int levelsDone = 0;
    int step = GetHistoryStep();
    for (int i = 0; i < GetLevelCount() && result && !*cancelled; ++i)
    {
        CTiledImage* image = m_levels[i];
        for (int r = 0; r < image->GetTileRows() && result && !*cancelled; ++r)
            for (int c = 0; c < image->GetTileColumns() && result && !*cancelled; ++c)
            {
                CIntPoint tile(c, r);
                int budget = -1;
                if (image->GetTileStamp(tile) <= step)
                    result = UpdateTileEx(tile, i, 1, cancelled, nullptr, &budget);
                if (result && !*cancelled)
                {
                    CTileStateStack* stack = image->GetTileStackAt(tile);
                    result = stack && stack->DetachFromFile();
                }
                StepProgress();
            }
        if (result && !*cancelled)
        {
            image->SetFile(NO_FILE);
            ++levelsDone;
        }
    }
    EndProgress();
    // The entry goes only once no level can read through it any more.
    if (levelsDone == GetLevelCount())
    {
        if (COpenFileRegistry* registry = GetOpenFileRegistry())
            registry->Release(m_openFileId);
        m_openFileId = NO_FILE;
    }
    return result;
}

int CObjectLayer::CommitTransform()
{
    if (!m_untransformed)
        return 1;
    // Every level makes its remaining tiles from the copy before the copy goes, so that no tile
    // is lost and none reads from a deleted level.
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
    {
        CTiledImage* image = m_levels[i];
        if (!image->GetSourceLevel())
            continue;
        for (int r = 0; r < image->GetTileRows(); ++r)
            for (int c = 0; c < image->GetTileColumns(); ++c)
                if (!image->GetTileStack(c, r))
                    return 0;
        if (!image->ApplyCoverageTiles())
            return 0;
        image->SetSourceLevel(nullptr);
    }
    m_transform.SetIdentity();
    delete m_untransformed;
    m_untransformed = nullptr;
    return 1;
}

// --- the checkpoint rewrite around full-resolution replays ----------------------------------

int CObjectLayer::BeginFullResolutionReplay()
{
    COperationRegistry* registry = GetOperationRegistry();
    if (!registry || !m_journal || !DiscardRedo())
        return 0;
    m_savedUndoDepth = m_undoDepth;
    if (m_undoDepth != 2 && !SetUndoLimit(2))
        return 0;
    int last = GetHistoryStep();
    int group = registry->FindPosition(OP_GROUP_BEGIN);
    std::int16_t release = PositionOf(registry, OP_GROUP_RELEASE_PREVIOUS);
    std::int16_t placeholder = PositionOf(registry, OP_GROUP_PLACEHOLDER);
    bool previousKept = false;
    CFetchedRecord record;
    int i = 0;
    while (i <= last)
    {
        int position = 0;
        if (!m_journal->GetPosition(i, &position))
            return 0;
        if (position != group)
        {
            ++i;
            continue;
        }
        bool needs = false;
        int j = i + 1;
        for (; j <= last; ++j)
        {
            if (!Fetch(m_journal, j, &record))
                return 0;
            if (record.m_position == group)
                break;
            if (!needs)
            {
                CTileOperation* operation = registry->GetOperation(record.m_position);
                needs = operation && operation->NeedsPreviousState(record.m_bytes, this);
            }
        }
        if (j > last && !m_journal->Append(release, nullptr, 0))
            return 0;
        if (!needs && !m_journal->Retype(i, previousKept ? release : placeholder))
            return 0;
        previousKept = needs;
        i = j;
    }
    return 1;
}

int CObjectLayer::EndFullResolutionReplay()
{
    COperationRegistry* registry = GetOperationRegistry();
    if (!registry || !m_journal)
        return 0;
    int depth = m_savedUndoDepth;
    m_undoDepth = depth;
    if (depth != 2 && !SetUndoLimit(depth))
        return 0;
    std::int16_t group = PositionOf(registry, OP_GROUP_BEGIN);
    int release = registry->FindPosition(OP_GROUP_RELEASE_PREVIOUS);
    int placeholder = registry->FindPosition(OP_GROUP_PLACEHOLDER);
    std::int16_t none = PositionOf(registry, OP_NONE);
    int last = GetHistoryStep();
    for (int i = 0; i <= last; ++i)
    {
        int position = 0;
        if (!m_journal->GetPosition(i, &position))
            return 0;
        if (position == release)
        {
            if (!m_journal->Retype(i, i == last ? none : group))
                return 0;
        }
        else if (position == placeholder && !m_journal->Retype(i, group))
            return 0;
    }
    return 1;
}
