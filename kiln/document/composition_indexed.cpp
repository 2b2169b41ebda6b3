// The whole document into indexed colour and back, object by object. Every object takes a
// checkpoint before its tiles change, so the document's undo takes it back; the composition's
// mode and colour table change only at the end and only when every object succeeded.
#include "kiln/document/composition.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/median_cut.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{

constexpr int COLOR_BINS = 32768;

int ColorBin(int red, int green, int blue)
{
    return (red >> 3) + ((green >> 3) << 5) + ((blue >> 3) << 10);
}

int ClampTotal(long long total)
{
    return total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(total);
}

// The progress object is optional; this begins and ends it when there is one.
class CProgressScope
{
public:
    CProgressScope(IProgress* progress, long long total) : m_progress(progress)
    {
        if (m_progress)
            m_progress->Begin("", ClampTotal(total), 0);
    }
    ~CProgressScope()
    {
        if (m_progress)
            m_progress->End();
    }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

private:
    IProgress* m_progress;
};

} // namespace

long long CComposition::SumObjectTiles() const
{
    long long total = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        total += GetObject(i)->GetTotalTileCount();
    return total;
}

int CComposition::ConvertToIndexed(IProgress* progress, int* cancelled)
{
    *cancelled = 0;
    const int mode = GetColorMode();
    const bool gray = mode == COLOR_MODE_GRAY;
    CProgressScope scope(progress, SumObjectTiles() * (gray ? 1 : 2));
    std::unique_ptr<CColorTable> table(new CColorTable);
    std::vector<std::uint8_t> inverse(COLOR_BINS, 0);
    std::vector<std::uint8_t> known(COLOR_BINS, 0);
    if (!table)
        return 0;
    int ok = 1;
    if (gray)
    {
        table->SetGrayRamp();
        for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
        {
            CObjectLayer* object = GetObject(i);
            ok = object->RecordCheckpoint(0) &&
                 object->DiffuseTilesToPalette(*table, inverse.data(), known.data(), progress,
                                               cancelled);
        }
    }
    else
    {
        // Two 32-bit fields a bin; the second counts the pixels.
        std::vector<std::uint32_t> histogram(2 * COLOR_BINS, 0);
        long long pixels = 0;
        for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
        {
            CObjectLayer* object = GetObject(i);
            pixels += static_cast<long long>(object->GetLevel0Width()) * object->GetLevel0Height();
            ok = object->RecordCheckpoint(0) &&
                 (mode != COLOR_MODE_CMYK ||
                  object->RecordModeConversion(COLOR_MODE_RGB, COLOR_MODE_CMYK)) &&
                 object->AccumulateColorHistogram(histogram.data(), progress, cancelled);
        }
        if (!ok || *cancelled)
            return ok;
        std::vector<MedianCutEntry> colors;
        for (int bin = 0; bin < COLOR_BINS; ++bin)
        {
            const std::uint32_t count = histogram[2 * bin + 1];
            if (!count)
                continue;
            MedianCutEntry entry{};
            entry.component[0] = static_cast<std::uint8_t>((bin & 31) << 3);
            entry.component[1] = static_cast<std::uint8_t>(((bin >> 5) & 31) << 3);
            entry.component[2] = static_cast<std::uint8_t>(((bin >> 10) & 31) << 3);
            entry.count = static_cast<std::int32_t>(
                std::min<std::uint32_t>(count, std::numeric_limits<std::int32_t>::max()));
            colors.push_back(entry);
        }
        const auto population = static_cast<std::int32_t>(
            std::min<long long>(pixels, std::numeric_limits<std::int32_t>::max()));
        if (!QuantizeMedianCut(colors.data(), static_cast<int>(colors.size()), population,
                               table.get(), 256))
            return 0;
        // The occupied bins are matched once each; diffusion fills the others on first use.
        for (const MedianCutEntry& entry : colors)
        {
            const int bin = ColorBin(entry.component[0], entry.component[1], entry.component[2]);
            inverse[bin] = static_cast<std::uint8_t>(
                table->FindNearest(entry.component[0], entry.component[1], entry.component[2]));
            known[bin] = 1;
        }
        for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
            ok = GetObject(i)->DiffuseTilesToPalette(*table, inverse.data(), known.data(),
                                                     progress, cancelled);
    }
    if (!ok || *cancelled)
        return ok;
    if (!SetColorMode(COLOR_MODE_INDEXED))
        return 0;
    SetColorTable(table.release());
    return 1;
}

int CComposition::ConvertToIndexedWithTable(CColorTable* table, IProgress* progress,
                                            int* cancelled)
{
    *cancelled = 0;
    if (!table)
        return 0;
    const int mode = GetColorMode();
    CProgressScope scope(progress, SumObjectTiles());
    std::vector<std::uint8_t> inverse(COLOR_BINS, 0);
    std::vector<std::uint8_t> known(COLOR_BINS, 0);
    int ok = 1;
    for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        ok = object->RecordCheckpoint(0);
        if (ok && mode != COLOR_MODE_RGB)
        {
            // A grey document is mapped through RGB too. The first tile carries the new mode,
            // so that the pass does not record the conversion a second time.
            ok = object->RecordModeConversion(COLOR_MODE_RGB, mode) &&
                 object->UpdateTile(CIntPoint(0, 0), 0, nullptr);
        }
        ok = ok && object->DiffuseTilesToPalette(*table, inverse.data(), known.data(), progress,
                                                 cancelled);
    }
    if (!ok || *cancelled)
        return ok;
    if (!SetColorMode(COLOR_MODE_INDEXED))
        return 0;
    SetColorTable(table);
    return 1;
}

int CComposition::ConvertFromIndexed(int targetMode, IProgress* progress, int* cancelled)
{
    *cancelled = 0;
    if (!m_colorTable || (targetMode != COLOR_MODE_RGB && targetMode != COLOR_MODE_CMYK &&
                          targetMode != COLOR_MODE_GRAY))
        return 0;
    CProgressScope scope(progress, SumObjectTiles());
    int ok = 1;
    for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        ok = object->RecordCheckpoint(0) &&
             object->ExpandIndexedTiles(targetMode, *m_colorTable, progress, cancelled);
    }
    if (!ok || *cancelled)
        return ok;
    return SetColorMode(targetMode);
}
