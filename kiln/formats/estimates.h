// What writing an object needs before it starts: the structure a full replay of its history
// builds, the tiles a render of one level takes, and the swap and disk an LRG file of it needs.
#pragma once

#include <cstdint>

class CObjectLayer;

struct CReplayEstimate
{
    int m_colorMode = 0;
    int m_maskPresent = 0;
    int m_channelCount = 0;    // after the last record, at most 32
    int m_maxChannelCount = 0; // the most at any step, at most 32
    int m_statesPerTile = 1;   // +1 for a checkpoint, +1 for a spare state
};

// Walks the object's whole history; 0 when a record cannot be read or has no operation.
int EstimateReplayMemory(CObjectLayer* object, CReplayEstimate* estimate);

// Tiles a full replay of the object at the level needs (every tile position with its most
// planes and its states) and the tiles the result holds; 0 as EstimateReplayMemory.
int EstimateObjectRenderTiles(CObjectLayer* object, int level, std::int64_t* renderTiles,
                              std::int64_t* outputTiles);

// Swap (the render of level 0) and disk (every level's tile planes, the header and the tile
// tables) in KB of an LRG file of the object; 0 as EstimateReplayMemory.
int EstimateLrgSize(CObjectLayer* object, std::int64_t* swapKB, std::int64_t* diskKB);
