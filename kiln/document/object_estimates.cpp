// The memory estimates of an image object, in 16 KB tile planes, that the swap-space guards
// compare with the free swap space. They read the object and allocate nothing.
#include "kiln/document/brush_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

long TilesOf(CIntPoint size)
{
    return static_cast<long>((size.x + 127) >> 7) * ((size.y + 127) >> 7);
}

long RangeTiles(const CIntRect& range)
{
    if (range.right < range.left || range.bottom < range.top)
        return 0;
    return static_cast<long>(range.right - range.left + 1) * (range.bottom - range.top + 1);
}

} // namespace

long CObjectLayer::PyramidTiles(CIntPoint size) const
{
    long n = 0;
    for (int i = 0; i < GetLevelCount(); ++i)
    {
        n += TilesOf(size);
        size = CIntPoint(size.x / 2, size.y / 2);
    }
    return n;
}

long CObjectLayer::AllPlanesOrChannels() const
{
    CTileStateStack* s = FindMostAdvancedTileStack();
    return s ? s->CountPlanes() : m_channelCount;
}

long CObjectLayer::CurrentChannels() const
{
    CTileStateStack* s = FindMostAdvancedTileStack();
    return s ? s->GetChannelCount(0) : m_channelCount;
}

long CObjectLayer::GetHistoryMemorySize() const
{
    return (m_journal ? m_journal->GetPageCount() : 0) +
           (m_brushTable ? m_brushTable->GetMemorySize() : 0);
}

long CObjectLayer::GetObjectMemorySize() const
{
    long n = GetHistoryMemorySize() + GetTotalTileCount() * AllPlanesOrChannels();
    if (m_untransformed)
        n += m_untransformed->GetObjectMemorySize();
    if (m_linked)
        n += m_linked->GetLinkedMemorySize(m_channelCount);
    return n;
}

long CObjectLayer::GetLinkedMemorySize(int channels) const
{
    long n = GetHistoryMemorySize();
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
        n += RangeTiles(m_levels[i]->GetRequiredTiles()) * channels * 2;
    if (m_linked)
        n += m_linked->GetLinkedMemorySize(m_channelCount);
    if (m_untransformed)
        n += m_untransformed->GetObjectMemorySize();
    return n;
}

long CObjectLayer::EstimateStepMemory() const
{
    CTileStateStack* s = FindMostAdvancedTileStack();
    return GetTotalTileCount() * (s ? s->PlanesForPush() : m_channelCount * 2L);
}

long CObjectLayer::EstimateFilterMemory() const
{
    CTileStateStack* s = FindMostAdvancedTileStack();
    return GetTotalTileCount() * (s ? s->PlanesForPushWithSpare() : m_channelCount * 2L);
}

long CObjectLayer::EstimateFilterMemoryEx(int flag) const
{
    return EstimateFilterMemory() + (flag ? GetTotalTileCount() : 0);
}

long CObjectLayer::EstimateMaskMemory() const
{
    CTileStateStack* s = FindMostAdvancedTileStack();
    return GetTotalTileCount() * (s ? s->PlanesForPushWithMask() : m_channelCount * 2L + 1);
}

long CObjectLayer::EstimateLevel0Copy() const
{
    return GetLevel0TileCount() * CurrentChannels();
}

long CObjectLayer::EstimateUntransformedCopy() const
{
    return m_untransformed ? 0 : GetTotalTileCount() * m_channelCount;
}

long CObjectLayer::EstimateUntransformRestore() const
{
    if (!m_untransformed)
        return 0;
    return m_untransformed->GetTotalTileCount() * AllPlanesOrChannels() - GetObjectMemorySize();
}

long CObjectLayer::EstimateResizeMemory(CIntPoint size) const
{
    long n = PyramidTiles(size) * AllPlanesOrChannels() - GetObjectMemorySize();
    return n > 0 ? n : 0;
}

long CObjectLayer::EstimateResizeGrowth(CIntPoint size) const
{
    return (PyramidTiles(size) - GetTotalTileCount()) * m_channelCount;
}

long CObjectLayer::EstimateTransformMemory(const CMatrix2x2& matrix) const
{
    const CMatrix2x2 m = CMatrix2x2::Multiply(matrix, m_transform);
    const long t = GetTotalTileCount();
    if (m_untransformed)
    {
        const long n = PyramidTiles(CMatrix2x2::TransformedExtent(m, m_untransformed->GetSize()));
        return n > t ? (n - t) * AllPlanesOrChannels() : 0;
    }
    const long n = PyramidTiles(CMatrix2x2::TransformedExtent(m, GetSize()));
    const long need = m_channelCount * t + AllPlanesOrChannels() * n;
    const long result = need - GetObjectMemorySize();
    return result > 0 ? result : 0;
}

long CObjectLayer::EstimateTransformLevel0(const CMatrix2x2& matrix) const
{
    const CMatrix2x2 m = CMatrix2x2::Multiply(matrix, m_transform);
    const long current = CurrentChannels();
    long n = TilesOf(CMatrix2x2::TransformedExtent(m, GetSize())) * current;
    if (!m_untransformed)
        n += GetLevel0TileCount() * current;
    return n;
}

long CObjectLayer::EstimateRenderMemory(const CIntRect& rect)
{
    long r = GetHistoryMemorySize() + 1;
    if (m_linked)
        r += m_linked->GetLinkedMemorySize(m_channelCount);
    if (m_untransformed)
        r += m_untransformed->GetObjectMemorySize();
    CountUpdateStepsInRect(rect);
    const long p = CurrentChannels() + 1;
    CIntPoint size = rect.GetSize();
    for (int i = 0; m_levels && i < GetLevelCount(); ++i)
    {
        r += RangeTiles(m_levels[i]->GetRequiredTiles()) * p * 2 + TilesOf(size) * p;
        size = CIntPoint(size.x / 2, size.y / 2);
    }
    return r;
}
