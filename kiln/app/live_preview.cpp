// The window's live preview of an adjustment and the lookup-table adjustments it records.
#include "kiln/app/live_preview.h"

#include <algorithm>
#include <cstring>

#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/render_job.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

constexpr int CMYK_BLACK = 3;

std::uint8_t ClampedByte(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(v);
}

// The refresh queue counts its work for the preview also in the Direct mode.
class CAlwaysCount
{
public:
    explicit CAlwaysCount(CRefreshQueue* queue) : m_queue(queue)
    {
        if (m_queue)
            m_queue->SetAlwaysCount(1);
    }
    ~CAlwaysCount()
    {
        if (m_queue)
            m_queue->SetAlwaysCount(0);
    }
    CAlwaysCount(const CAlwaysCount&) = delete;
    CAlwaysCount& operator=(const CAlwaysCount&) = delete;

private:
    CRefreshQueue* m_queue;
};

// The composite is marked at the view level and, so that no other level keeps the previewed
// pixels, under every selected object at every level.
void MarkForRecompositing(CComposition* c)
{
    c->MarkCompositeRectDirty(c->GetViewLevelRect(), 1);
    for (int i = 0; i < c->GetObjectCount(); ++i)
        if (c->GetObject(i)->IsSelected())
            c->UpdateCompositeForObject(c->GetObject(i), 1);
}

bool IsIndexed(const CComposition* c)
{
    return !c || c->GetColorMode() == COLOR_MODE_INDEXED;
}

void StepJob(void* job)
{
    static_cast<IProgressJob*>(job)->Step();
}

// The object's pixels of the tile range at the level into the counts, each tile brought up to
// date first.
int AddObjectHistogram(CObjectLayer* object, int level, const CIntRect& range, long* histogram,
                       int channel, IProgressJob* job, int* cancelled)
{
    CTiledImage* image = object->GetLevel(level);
    if (!image)
        return 0;
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
        {
            if (!object->UpdateTile(CIntPoint(column, row), level, nullptr))
                return 0;
            int stop = 0;
            if (!image->AccumulateHistogram(CIntRect(column, row, column, row), histogram, channel,
                                            job ? StepJob : nullptr, job, &stop))
                return 0;
            if (stop)
            {
                *cancelled = 1;
                return 1;
            }
        }
    return 1;
}

// Set while a preview's callback records: the preview has taken the step's checkpoint, and a
// second one would leave an empty step behind each time the preview is taken back.
int g_previewRecording = 0;

void CallPreviewCallback(CDocumentWindow* window)
{
    if (CDocumentWindow::LivePreviewCallback callback = window->GetLivePreviewCallback())
    {
        ++g_previewRecording;
        callback(window);
        --g_previewRecording;
    }
}

// Interns the tables in every selected object's store and records the operation over them;
// stops at the first failure after reporting it.
int RecordTablesOnSelected(CComposition* c, int operation, const CChannelLutSet& tables)
{
    CLookupTableBlock block;
    std::memset(&block, 0, sizeof block);
    block.m_count = static_cast<std::int16_t>(tables.GetCount());
    if (!g_previewRecording && !c->CheckpointSelectedObjects(0))
    {
        ReportSystemError();
        return 0;
    }
    for (int i = 0; i < c->GetObjectCount(); ++i)
    {
        CObjectLayer* object = c->GetObject(i);
        if (!object->IsSelected())
            continue;
        CLookupTableStore* store = object->GetLookupTables();
        if (!store || !store->InternTables(tables, block.m_indices) ||
            !object->RecordOperation(operation, &block, static_cast<int>(sizeof block)))
        {
            ReportSystemError();
            return 0;
        }
        c->UpdateCompositeForObject(object, 1);
    }
    return 1;
}

} // namespace

void FoldChannelTables(const CChannelLutSet& source, int fold, int colorMode,
                       CChannelLutSet* destination)
{
    const int n = destination->GetCount();
    if (!fold)
    {
        destination->CopyTables(source);
        return;
    }
    if (source.GetCount() < n + 1)
        return;
    const std::uint8_t* composite = source.GetTable(0);
    for (int c = 0; c < n; ++c)
    {
        const std::uint8_t* own = source.GetTable(c + 1);
        std::uint8_t* out = destination->GetTable(c);
        const bool black = colorMode == COLOR_MODE_CMYK && c == CMYK_BLACK;
        for (int v = 0; v < LUT_ENTRIES; ++v)
            out[v] = black ? own[v] : composite[own[v]];
    }
}

int MakeEqualizationTable(const long* histogram, std::uint8_t* table)
{
    double total = 0.0;
    for (int i = 0; i < HISTOGRAM_BINS; ++i)
        total += static_cast<double>(histogram[i]);
    if (!(total > 0.0))
        return 0;
    double cumulative = 0.0;
    for (int i = 0; i < HISTOGRAM_BINS; ++i)
    {
        cumulative += static_cast<double>(histogram[i]) / total;
        table[i] = ClampedByte(cumulative * 255.0);
    }
    return 1;
}

// ---- the preview protocol ----

namespace
{

void RunLivePreview(CDocumentWindow* window)
{
    CComposition* c = window->GetComposition();
    MarkForRecompositing(c);
    c->CheckpointSelectedObjects(0);
    CallPreviewCallback(window);
    window->RestartRenderJob();
    window->RedrawAll();
    window->UpdateNow();
}

void CancelLivePreview(CDocumentWindow* window)
{
    CComposition* c = window->GetComposition();
    c->UndoSelectedObjects();
    MarkForRecompositing(c);
    window->RedrawAll();
    window->UpdateNow();
    window->RestartRenderJob();
    c->DiscardRedoOfAllObjects();
}

} // namespace

void CDocumentWindow::BeginLivePreview(LivePreviewCallback callback)
{
    if (IsIndexed(GetComposition()))
        return;
    CAlwaysCount counting(m_refreshQueue);
    BeginDraw();
    m_livePreviewCallback = callback;
    RunLivePreview(this);
    EndDraw();
}

void CDocumentWindow::UpdateLivePreview()
{
    CComposition* c = GetComposition();
    if (IsIndexed(c))
        return;
    CAlwaysCount counting(m_refreshQueue);
    c->UndoSelectedObjects();
    c->DiscardRedoOfAllObjects();
    MarkForRecompositing(c);
    c->CheckpointSelectedObjects(0);
    CallPreviewCallback(this);
    RedrawAll();
    RestartRenderJob();
}

void CDocumentWindow::EndLivePreview(int cancel)
{
    if (IsIndexed(GetComposition()))
        return;
    CAlwaysCount counting(m_refreshQueue);
    BeginDraw();
    if (cancel)
        CancelLivePreview(this);
    m_livePreviewCallback = nullptr;
    EndDraw();
}

// ---- the table adjustments ----

int CDocumentWindow::ApplyChannelTables(const CChannelLutSet& source)
{
    CComposition* c = GetComposition();
    if (!c)
        return 0;
    int n = GetAdjustmentChannelCount();
    const int fold = HasCompositeChannel();
    if (fold)
        n -= 1;
    // A source with fewer tables than the dialog shows, or more than a record names, is
    // refused rather than read past its end.
    if (n < 1 || n > LUT_BLOCK_INDICES || source.GetCount() < n + fold)
    {
        ReportSystemError();
        return 0;
    }
    CChannelLutSet* tables = new CChannelLutSet(n);
    if (!tables || !tables->IsValid())
    {
        delete tables;
        ReportSystemError();
        return 0;
    }
    FoldChannelTables(source, fold, c->GetColorMode(), tables);
    const int result = RecordTablesOnSelected(c, OP_APPLY_CHANNEL_TABLES, *tables);
    delete tables;
    InvalidateObjects(1);
    RestartRenderJob();
    SetDocumentRefreshPending(1);
    return result;
}

int CDocumentWindow::EqualizeSelectedObjects()
{
    CComposition* c = GetComposition();
    if (!c)
        return 0;
    long histogram[HISTOGRAM_BINS] = {};
    int cancelled = 0;
    const bool progress = !IsKilnMode() && m_renderJob;
    if (progress)
    {
        const long tiles = CountSelectedObjectTiles();
        m_renderJob->SetTotal(tiles > 0x7fffffffL ? 0x7fffffff : static_cast<int>(tiles));
    }
    const int counted = ComputeHistogram(histogram, -1, &cancelled);
    if (progress)
        m_renderJob->End();
    if (cancelled)
        return 0;
    if (!counted)
    {
        ReportSystemError();
        return 0;
    }
    CChannelLutSet table(1);
    if (!table.IsValid())
    {
        ReportSystemError();
        return 0;
    }
    // Nothing visible to count: there is no distribution to equalise to.
    if (!MakeEqualizationTable(histogram, table.GetTable(0)))
        return 1;
    if (CImageDocument* document = GetDocument())
        document->BeginObjectEdit();
    const int result = RecordTablesOnSelected(c, OP_APPLY_LOOKUP_TABLES, table);
    RedrawAll();
    return result;
}

int CDocumentWindow::ComputeHistogram(long* histogram, int channel, int* cancelled)
{
    *cancelled = 0;
    CComposition* c = GetComposition();
    if (!c)
        return 0;
    const int kiln = IsKilnMode();
    int result = 1;
    for (int i = 0; result && !*cancelled && i < c->GetObjectCount(); ++i)
    {
        CObjectLayer* object = c->GetObject(i);
        if (!object->IsSelected())
            continue;
        if (kiln)
        {
            const int level = std::min(c->GetViewLevel(), object->GetLevelCount() - 1);
            result = AddObjectHistogram(object, level, GetObjectVisibleTileRange(object),
                                        histogram, channel, nullptr, cancelled);
        }
        else
            result = AddObjectHistogram(object, 0, object->GetLevel0()->GetTileGridRect(),
                                        histogram, channel, m_renderJob, cancelled);
    }
    return result;
}

int CDocumentWindow::HasCompositeChannel() const
{
    CComposition* c = GetComposition();
    if (!c || c->CountSelectedObjects() < 1 || c->GetColorMode() == COLOR_MODE_GRAY)
        return 0;
    if (c->CountSelectedObjects() >= 2)
        return 1;
    // An object with no tile yet has every channel selected.
    const CTileStateStack* tile = GetObjectReferenceTile(c->GetTopSelectedObject());
    return !tile || tile->AreColorChannelsSelected(0) ? 1 : 0;
}

int CDocumentWindow::GetAdjustmentChannelCount() const
{
    CComposition* c = GetComposition();
    if (!c || c->CountSelectedObjects() < 1)
        return 0;
    const int composite = HasCompositeChannel();
    if (c->CountSelectedObjects() < 2)
        if (const CTileStateStack* tile = GetObjectReferenceTile(c->GetTopSelectedObject()))
            return composite + tile->GetSelectedChannelCount(0);
    return composite + GetModeChannelCount(c->GetColorMode());
}

long CDocumentWindow::CountSelectedObjectTiles() const
{
    CComposition* c = GetComposition();
    long tiles = 0;
    for (int i = 0; c && i < c->GetObjectCount(); ++i)
        if (c->GetObject(i)->IsSelected())
            tiles += c->GetObject(i)->GetLevel0()->GetTileCount();
    return tiles;
}

CIntRect CDocumentWindow::GetObjectVisibleTileRange(CObjectLayer* object) const
{
    const CIntRect none(0, 0, -1, -1);
    CComposition* c = GetComposition();
    if (!c || !object)
        return none;
    const CIntRect view = ObjectRectToView(object);
    if (view.IsEmpty())
        return none;
    const int level = std::min(c->GetViewLevel(), object->GetLevelCount() - 1);
    const CIntRect local = object->RectDocumentToLocal(ViewRectToImage(view), level);
    if (local.IsEmpty())
        return none;
    return object->GetLevel(level)->TileRangeOfRect(local);
}
