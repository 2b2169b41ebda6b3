#include "kiln/kernels/median_cut.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/sorting.h"

namespace
{

int g_sortAxis = 0;

int CompareComponent(const void* a, const void* b)
{
    return static_cast<const MedianCutEntry*>(a)->component[g_sortAxis] -
           static_cast<const MedianCutEntry*>(b)->component[g_sortAxis];
}

int CompareLargerPopulationFirst(const void* a, const void* b)
{
    const std::int32_t pa = static_cast<const MedianCutBox*>(a)->population;
    const std::int32_t pb = static_cast<const MedianCutBox*>(b)->population;
    return pb > pa ? 1 : (pb < pa ? -1 : 0);
}

int ChooseAxis(const MedianCutEntry* entries, const MedianCutBox& box)
{
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (std::int32_t i = box.first; i < box.first + box.entries; ++i)
        for (int c = 0; c < 3; ++c)
        {
            const int v = entries[i].component[c];
            low[c] = v < low[c] ? v : low[c];
            high[c] = v > high[c] ? v : high[c];
        }
    const int d0 = high[0] - low[0], d1 = high[1] - low[1], d2 = high[2] - low[2];
    if (d0 >= d1 && d0 >= d2)
        return 0;
    return d2 > d1 ? 2 : 1;
}

} // namespace

int QuantizeMedianCut(MedianCutEntry* entries, int n, std::int32_t population, CColorTable* table,
                      int k)
{
    if (!entries || !table || n < 1 || k < 3 || k > COLOR_TABLE_ENTRIES)
        return 0;
    const int allowed = k - 2;
    auto* boxes = static_cast<MedianCutBox*>(MemAlloc(sizeof(MedianCutBox) * allowed));
    if (!boxes)
        return 0;
    table->Clear();
    boxes[0] = {0, n, population};
    int used = 1;
    int result = 1;
    while (used < allowed)
    {
        int pick = -1;
        for (int i = 0; i < used && pick < 0; ++i)
            if (boxes[i].entries > 1)
                pick = i;
        if (pick < 0)
            break;
        MedianCutBox& box = boxes[pick];
        g_sortAxis = ChooseAxis(entries, box);
        if (!QuickSort(entries + box.first, box.entries, sizeof(MedianCutEntry), CompareComponent))
        {
            result = 0;
            break;
        }
        // 64 bits: a damaged histogram must not overflow the running sum.
        const std::int64_t half = box.population / 2;
        std::int64_t sum = entries[box.first].count;
        std::int32_t j = 1;
        while (j < box.entries - 1 && sum < half)
            sum += entries[box.first + j++].count;
        boxes[used] = {box.first + j, box.entries - j,
                       static_cast<std::int32_t>(box.population - sum)};
        box.entries = j;
        box.population = static_cast<std::int32_t>(sum);
        ++used;
        if (!QuickSort(boxes, used, sizeof(MedianCutBox), CompareLargerPopulationFirst))
        {
            result = 0;
            break;
        }
    }
    table->SetEntry(0, 0, 0, 0);
    table->SetEntry(1, 255, 255, 255);
    for (int i = 0; i < used; ++i)
    {
        std::int64_t sum[3] = {0, 0, 0};
        for (std::int32_t e = boxes[i].first; e < boxes[i].first + boxes[i].entries; ++e)
            for (int c = 0; c < 3; ++c)
                sum[c] += entries[e].component[c];
        const std::int64_t count = boxes[i].entries;
        table->SetEntry(2 + i, static_cast<std::uint8_t>(sum[0] / count),
                        static_cast<std::uint8_t>(sum[1] / count),
                        static_cast<std::uint8_t>(sum[2] / count));
    }
    MemFree(boxes);
    return result;
}
