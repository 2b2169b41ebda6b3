#include "kiln/dialogs/levels_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kiln/foundation/color_values.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/formats/image_rows.h"

namespace
{

constexpr int CMYK_BLACK_CHANNEL = 3;

int ClampPoint(std::int32_t v)
{
    return static_cast<int>(std::clamp<std::int32_t>(v, 0, 255));
}

std::int32_t ReadInt32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                     static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

double LimitLevelsGamma(double gamma)
{
    if (std::isnan(gamma))
        return 1.0;
    return std::clamp(gamma, LEVELS_MIN_GAMMA, LEVELS_MAX_GAMMA);
}

int GammaMarkerFor(int black, int white, double gamma)
{
    const double g = LimitLevelsGamma(gamma);
    const double m = std::trunc(black + (white - black) * 0.5 / g);
    // Points a pick or Auto left less than 2 apart still give a place on the 256-pixel line.
    const int low = std::min(black + 1, 255);
    const int high = std::clamp(white - 1, low, 255);
    if (!(m > low))
        return low;
    if (m >= high)
        return high;
    return static_cast<int>(m);
}

double GammaOfMarker(int black, int marker, int white)
{
    if (white == black || marker == black)
        return 1.0;
    const double ratio = static_cast<double>(marker - black) / (white - black);
    return LimitLevelsGamma(0.5 / ratio);
}

// ---- the levels file ----

int ReadLevelsFile(int file, CLevelsEntry* entries, int capacity, int* count)
{
    *count = 0;
    std::int64_t length = 0;
    if (file == NO_FILE || !FileGetLength(file, &length))
        return FILE_CANNOT_READ;
    if (length <= 0 || length % LEVELS_FILE_ENTRY_BYTES != 0 ||
        length > static_cast<std::int64_t>(LEVELS_MAX_ENTRIES) * LEVELS_FILE_ENTRY_BYTES)
        return FILE_INVALID_FORMAT;
    std::uint8_t bytes[LEVELS_MAX_ENTRIES * LEVELS_FILE_ENTRY_BYTES];
    if (!FileRead(file, bytes, static_cast<long>(length)))
        return FILE_CANNOT_READ;
    const int inFile = static_cast<int>(length / LEVELS_FILE_ENTRY_BYTES);
    const int n = std::min(inFile, capacity);
    for (int i = 0; i < n; ++i)
    {
        const std::uint8_t* p = bytes + i * LEVELS_FILE_ENTRY_BYTES;
        CLevelsEntry& e = entries[i];
        e.m_inputBlack = ClampPoint(ReadInt32(p));
        e.m_inputWhite = ClampPoint(ReadInt32(p + 4));
        e.m_gamma = LimitLevelsGamma(FixedToReal(ReadInt32(p + 8)));
        e.m_outputBlack = ClampPoint(ReadInt32(p + 12));
        e.m_outputWhite = ClampPoint(ReadInt32(p + 16));
    }
    *count = n;
    return FILE_OK;
}

int WriteLevelsFile(int file, const CLevelsEntry* entries, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const CLevelsEntry& e = entries[i];
        if (!FileWriteInt32(file, e.m_inputBlack, ORDER_LITTLE_ENDIAN) ||
            !FileWriteInt32(file, e.m_inputWhite, ORDER_LITTLE_ENDIAN) ||
            !FileWriteFixed(file, e.m_gamma, ORDER_LITTLE_ENDIAN) ||
            !FileWriteInt32(file, e.m_outputBlack, ORDER_LITTLE_ENDIAN) ||
            !FileWriteInt32(file, e.m_outputWhite, ORDER_LITTLE_ENDIAN))
            return FILE_CANNOT_WRITE;
    }
    return FILE_OK;
}

int ReadLevelsFilePath(const char* path, CLevelsEntry* entries, int capacity, int* count)
{
    *count = 0;
    int file = NO_FILE;
    if (!FileOpen(&file, path, OPEN_READ))
        return FILE_CANNOT_OPEN;
    const int result = ReadLevelsFile(file, entries, capacity, count);
    FileClose(file);
    return result;
}

int WriteLevelsFilePath(const char* path, const CLevelsEntry* entries, int count)
{
    const int ok = ReplaceFileThrough(
        path, [&](int file) { return WriteLevelsFile(file, entries, count) == FILE_OK ? 1 : 0; });
    return ok ? FILE_OK : FILE_CANNOT_WRITE;
}

// ---- the entries ----

int CLevelsModel::Setup(int colorMode, int composite, const int* channels, int channelEntries)
{
    const int count = channelEntries + (composite ? 1 : 0);
    if (channelEntries < 0 || count < 1 || count > LEVELS_MAX_ENTRIES)
        return 0;
    m_mode = colorMode;
    m_composite = composite ? 1 : 0;
    m_count = count;
    for (int i = 0; i < LEVELS_MAX_ENTRIES; ++i)
        m_channels[i] = i < channelEntries ? channels[i] : -1;
    for (CLevelsEntry& e : m_entries)
        e = CLevelsEntry();
    std::memset(m_histograms, 0, sizeof m_histograms);
    m_tables.reset(new CChannelLutSet(count));
    if (!m_tables->IsValid())
    {
        m_tables.reset();
        return 0;
    }
    m_tables->SetIdentity();
    return 1;
}

int CLevelsModel::GetEntryChannel(int entry) const
{
    if (m_composite)
        return entry == 0 ? -1 : m_channels[entry - 1];
    return m_channels[entry];
}

bool CLevelsModel::IsCmyk() const
{
    return m_mode == COLOR_MODE_CMYK;
}

bool CLevelsModel::IsCmykBlack(int entry) const
{
    return IsCmyk() && GetEntryChannel(entry) == CMYK_BLACK_CHANNEL;
}

void CLevelsModel::SumCompositeHistogram()
{
    if (!m_composite)
        return;
    const int colours = GetModeChannelCount(m_mode);
    std::fill(m_histograms[0], m_histograms[0] + 256, 0L);
    for (int k = 1; k < m_count; ++k)
        if (GetEntryChannel(k) >= 0 && GetEntryChannel(k) < colours)
            for (int i = 0; i < 256; ++i)
                m_histograms[0][i] += m_histograms[k][i];
}

void CLevelsModel::BuildTable(int entry, int black, int white, int outputBlack, int outputWhite,
                              double gamma)
{
    if (!m_tables || entry < 0 || entry >= m_count)
        return;
    const double g = LimitLevelsGamma(gamma);
    if (IsCmyk())
        m_tables->SetLevels(255 - white, 255 - black, 255 - outputWhite, 255 - outputBlack, entry,
                            1.0 / g);
    else
        m_tables->SetLevels(black, white, outputBlack, outputWhite, entry, g);
}

void CLevelsModel::RebuildTable(int entry)
{
    const CLevelsEntry& e = m_entries[entry];
    BuildTable(entry, e.m_inputBlack, e.m_inputWhite, e.m_outputBlack, e.m_outputWhite,
               e.m_gamma);
}

void CLevelsModel::RebuildTableFromSliders(int entry, int black, int marker, int white,
                                           int outputBlack, int outputWhite)
{
    BuildTable(entry, black, white, outputBlack, outputWhite, GammaOfMarker(black, marker, white));
}

void CLevelsModel::AutoLevels(int current, double blackCutoffPercent, double whiteCutoffPercent)
{
    if (!m_tables || current < 0 || current >= m_count)
        return;
    const long* histograms[LEVELS_MAX_ENTRIES];
    for (int i = 0; i < m_count; ++i)
        histograms[i] = m_histograms[i];
    int low[LEVELS_MAX_ENTRIES];
    int high[LEVELS_MAX_ENTRIES];
    for (int i = 0; i < m_count; ++i)
    {
        low[i] = m_entries[i].m_inputBlack;
        high[i] = m_entries[i].m_inputWhite;
    }
    const bool all = m_composite && current == 0;
    // The kernel skips table 4 of a composite-plus-CMYK set as black; the entries say which
    // one is black, so this is told apart here instead.
    CChannelLutSet scratch(m_count);
    if (!scratch.IsValid())
        return;
    for (int i = 0; i < m_count; ++i)
    {
        if (all ? (i == 0 || IsCmykBlack(i)) : i != current)
            continue;
        scratch.AutoLevels(histograms, m_count, 0, low, high, blackCutoffPercent,
                           whiteCutoffPercent, COLOR_MODE_RGB, i);
        CLevelsEntry& e = m_entries[i];
        if (IsCmyk())
        {
            // The points were found in ink.
            e.m_inputBlack = std::clamp(255 - high[i], 0, 255);
            e.m_inputWhite = std::clamp(255 - low[i], 0, 255);
        }
        else
        {
            e.m_inputBlack = std::clamp(low[i], 0, 255);
            e.m_inputWhite = std::clamp(high[i], 0, 255);
        }
        e.m_gamma = 1.0;
        e.m_outputBlack = 0;
        e.m_outputWhite = 255;
        RebuildTable(i);
    }
    if (all)
    {
        m_entries[0] = CLevelsEntry();
        RebuildTable(0);
    }
}

void CLevelsModel::PickPoint(int white, int colorMode, const CColor& sample)
{
    std::uint8_t bytes[4] = {};
    sample.ToBytes(bytes);
    int grey = 0;
    const bool cmyk = colorMode == COLOR_MODE_CMYK;
    if (cmyk)
    {
        // Ink is picked by the brightness it shows.
        CColor gray;
        ConvertColor(colorMode, sample, COLOR_MODE_GRAY, &gray);
        CColor rgb;
        ConvertColor(COLOR_MODE_GRAY, gray, COLOR_MODE_RGB, &rgb);
        std::uint8_t g[4] = {};
        rgb.ToBytes(g);
        grey = g[0];
    }
    for (int k = m_composite; k < m_count; ++k)
    {
        const int channel = GetEntryChannel(k);
        if (IsCmykBlack(k) || channel < 0 || (!cmyk && channel > 3))
            continue;
        const int s = cmyk ? grey : bytes[channel];
        CLevelsEntry& e = m_entries[k];
        if (white)
        {
            if (e.m_inputBlack > s)
                e.m_inputBlack = s;
            e.m_inputWhite = s;
        }
        else
        {
            e.m_inputBlack = s;
            if (e.m_inputWhite <= s)
                e.m_inputWhite = std::min(s, 255);
        }
        e.m_gamma = 1.0;
        e.m_outputBlack = 0;
        e.m_outputWhite = 255;
        RebuildTable(k);
    }
}

int CLevelsModel::Load(int file)
{
    CLevelsEntry read[LEVELS_MAX_ENTRIES];
    int count = 0;
    const int result = ReadLevelsFile(file, read, m_count, &count);
    if (result != FILE_OK)
        return result;
    for (int i = 0; i < count; ++i)
    {
        m_entries[i] = read[i];
        RebuildTable(i);
    }
    return FILE_OK;
}

int CLevelsModel::Save(int file) const
{
    return WriteLevelsFile(file, m_entries, m_count);
}

void CLevelsModel::CombineTables(CChannelLutSet* destination) const
{
    if (!m_tables || !destination->IsValid())
        return;
    const int n = std::min(destination->GetCount(), m_count - m_composite);
    for (int c = 0; c < n; ++c)
    {
        const std::uint8_t* own = m_tables->GetTable(c + m_composite);
        std::uint8_t* out = destination->GetTable(c);
        const bool alone = !m_composite || IsCmykBlack(c + 1);
        for (int v = 0; v < LUT_ENTRIES; ++v)
            out[v] = alone ? own[v] : m_tables->GetTable(0)[own[v]];
    }
}
