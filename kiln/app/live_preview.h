// The arithmetic of the lookup-table adjustments, free of windows so that it can be checked
// alone: the parameter block the table operations record, the folding of an adjustment
// dialog's composite table into its channel tables, and the equalisation table. The window
// operations that record them (the live preview, ApplyChannelTables, EqualizeSelectedObjects)
// are CDocumentWindow's, in live_preview.cpp.
#pragma once

#include <cstdint>

class CChannelLutSet;

// The table operations' parameter block: 32 table indices into the object's lookup-table
// store, then the count of tables used (66 bytes, no padding).
constexpr int LUT_BLOCK_INDICES = 32;
struct CLookupTableBlock
{
    std::int16_t m_indices[LUT_BLOCK_INDICES];
    std::int16_t m_count;
};
static_assert(sizeof(CLookupTableBlock) == 66, "the recorded block is 66 bytes");

// The histogram the equalisation counts: one count per 8-bit value.
constexpr int HISTOGRAM_BINS = 256;

// The tables an adjustment records from the tables its dialog shows (source: the composite
// table first when fold is set, then one per channel). With fold, destination table c is the
// channel's table followed by the composite table, except CMYK black (the last of four), which
// keeps its own table alone; without fold it is a copy of the source. The destination holds
// the tables to record.
void FoldChannelTables(const CChannelLutSet& source, int fold, int colorMode,
                       CChannelLutSet* destination);

// The cumulative distribution of the histogram scaled to 0..255 and truncated. 0 (and the
// table untouched) for an empty histogram, which has no distribution.
int MakeEqualizationTable(const long* histogram, std::uint8_t* table);
