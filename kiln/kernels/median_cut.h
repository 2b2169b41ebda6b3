// Median-cut choice of a 256-entry colour table for an RGB image, from a histogram of its
// distinct colours, so that the same image always gives the same table.
#pragma once

#include <cstdint>

class CColorTable;

struct MedianCutEntry
{
    std::uint8_t component[3];
    std::uint8_t unused;
    std::int32_t count;
};
static_assert(sizeof(MedianCutEntry) == 8);

struct MedianCutBox
{
    std::int32_t first;
    std::int32_t entries;
    std::int32_t population;
};
static_assert(sizeof(MedianCutBox) == 12);

// Entry 0 black, entry 1 white, then one average colour a box, the largest populations first.
// The entries are reordered. 1 on success; 0 when the box block cannot be had (table not
// written), a sort fails (table written from the boxes so far), n < 1 or k < 3.
int QuantizeMedianCut(MedianCutEntry* entries, int n, std::int32_t population, CColorTable* table,
                      int k);
