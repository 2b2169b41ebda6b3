#include "kiln/formats/estimates.h"

#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>

namespace
{

constexpr int LRG_LEVELS = 7;
constexpr std::int64_t LRG_HEADER_BYTES = 512;
// A tile stream record at its largest: the kind byte and the raw plane.
constexpr std::int64_t TILE_RECORD_BYTES = 1 + 16384;

std::int64_t TilesOf(int width, int height)
{
    return static_cast<std::int64_t>(TilesForPixels(width)) * TilesForPixels(height);
}

} // namespace

int EstimateReplayMemory(CObjectLayer* object, CReplayEstimate* estimate)
{
    if (!object || !estimate)
        return 0;
    CReplayEstimate e;
    e.m_colorMode = object->GetColorMode();
    e.m_channelCount = object->GetChannelCount();
    e.m_maxChannelCount = e.m_channelCount;
    bool checkpoint = false;
    bool spare = false;
    COperationJournal* journal = object->GetJournal();
    COperationRegistry* registry = GetOperationRegistry();
    int count = journal ? journal->GetCount() : 0;
    std::uint8_t bytes[MAX_RECORD_BYTES];
    for (int i = 0; i < count; ++i)
    {
        int position = 0;
        int length = 0;
        if (!registry || !journal->GetRecord(i, &position, bytes, &length))
            return 0;
        std::fill(bytes + length, bytes + MAX_RECORD_BYTES, 0);
        CTileOperation* operation = registry->GetOperation(position);
        if (!operation)
            return 0;
        if (registry->GetIdAt(position) == OP_GROUP_BEGIN)
            checkpoint = true;
        if (operation->NeedsSpareState())
            spare = true;
        operation->AccumulateChannels(&e.m_colorMode, &e.m_maskPresent, &e.m_channelCount,
                                      &e.m_maxChannelCount, bytes);
    }
    e.m_channelCount = std::min(e.m_channelCount, 32);
    e.m_maxChannelCount = std::min(std::max(e.m_maxChannelCount, e.m_channelCount), 32);
    e.m_statesPerTile = 1 + (checkpoint ? 1 : 0) + (spare ? 1 : 0);
    *estimate = e;
    return 1;
}

int EstimateObjectRenderTiles(CObjectLayer* object, int level, std::int64_t* renderTiles,
                              std::int64_t* outputTiles)
{
    if (!object || level < 0 || level >= object->GetLevelCount())
        return 0;
    CReplayEstimate e;
    if (!EstimateReplayMemory(object, &e))
        return 0;
    CTiledImage* image = object->GetLevel(level);
    std::int64_t positions = TilesOf(image->GetWidth(), image->GetHeight());
    if (renderTiles)
        *renderTiles = positions * (e.m_maxChannelCount + e.m_maskPresent) * e.m_statesPerTile;
    if (outputTiles)
        *outputTiles = positions * e.m_channelCount;
    return 1;
}

int EstimateLrgSize(CObjectLayer* object, std::int64_t* swapKB, std::int64_t* diskKB)
{
    std::int64_t render = 0;
    std::int64_t output = 0;
    if (!EstimateObjectRenderTiles(object, 0, &render, &output))
        return 0;
    CReplayEstimate e;
    if (!EstimateReplayMemory(object, &e))
        return 0;
    int width = object->GetLevel0Width();
    int height = object->GetLevel0Height();
    std::int64_t bytes = LRG_HEADER_BYTES;
    for (int level = 0; level < LRG_LEVELS; ++level)
    {
        std::int64_t tiles = TilesOf(width, height);
        bytes += tiles * 8 + tiles * e.m_channelCount * TILE_RECORD_BYTES;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    if (swapKB)
        *swapKB = render * 16;
    if (diskKB)
        *diskKB = (bytes + 1023) / 1024;
    return 1;
}
