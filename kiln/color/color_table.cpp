#include "kiln/color/color_table.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/file_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The base of the adjustments' exponents.
constexpr double ADJUST_BASE = 2.718;

// Results are truncated toward zero after clamping at 255. The tiny bias keeps a value that is
// whole in exact arithmetic (255 x (v / 255) with an exponent of 1) from falling one step short
// through rounding of the quotient.
std::uint8_t ToByte(double v)
{
    v += 1e-9;
    if (!(v > 0.0))
        return 0;
    return static_cast<std::uint8_t>(std::min(v, 255.0));
}

void BuildPowerTable(double exponent, std::uint8_t* table)
{
    for (int i = 0; i < 256; ++i)
        table[i] = ToByte(255.0 * std::pow(i / 255.0, exponent));
}

int ClampHlsChannel(int v)
{
    return std::clamp(v, 0, 65535);
}

} // namespace

CColorTable::CColorTable() : m_voidIndex(0), m_matteIndex(NO_MATTE_INDEX)
{
    std::memset(m_entries, 0, sizeof m_entries);
}

CColorTable::~CColorTable()
{
    Release();
}

CColorTable* CColorTable::Clone() const
{
    CColorTable* copy = new CColorTable;
    if (!copy)
        return nullptr;
    copy->m_voidIndex = m_voidIndex;
    copy->m_matteIndex = m_matteIndex;
    std::memcpy(copy->m_entries, m_entries, sizeof m_entries);
    return copy;
}

void CColorTable::Release()
{
}

void CColorTable::SetEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_entries[index][0] = red;
    m_entries[index][1] = green;
    m_entries[index][2] = blue;
}

void CColorTable::Clear()
{
    std::memset(m_entries, 0, sizeof m_entries);
}

void CColorTable::SetGrayRamp()
{
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                 static_cast<std::uint8_t>(i));
}

void CColorTable::SetUniform884()
{
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        SetEntry(i, static_cast<std::uint8_t>(32 * (i / 32)),
                 static_cast<std::uint8_t>(32 * ((i / 4) % 8)),
                 static_cast<std::uint8_t>(64 * (i % 4)));
}

void CColorTable::SetCube666()
{
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r)
                SetEntry(r + 6 * g + 36 * b, static_cast<std::uint8_t>(51 * r),
                         static_cast<std::uint8_t>(51 * g), static_cast<std::uint8_t>(51 * b));
    for (int i = 216; i < COLOR_TABLE_ENTRIES; ++i)
        SetEntry(i, 255, 255, 255);
}

void CColorTable::Invert()
{
    for (auto& entry : m_entries)
        for (std::uint8_t& v : entry)
            v = static_cast<std::uint8_t>(255 - v);
}

int CColorTable::IsGray() const
{
    for (const auto& entry : m_entries)
        if (entry[0] != entry[1] || entry[1] != entry[2])
            return 0;
    return 1;
}

int CColorTable::Equals(const CColorTable& other) const
{
    return std::memcmp(m_entries, other.m_entries, sizeof m_entries) == 0 ? 1 : 0;
}

int CColorTable::FindNearest(const std::uint8_t* rgb) const
{
    return FindNearest(rgb[0], rgb[1], rgb[2]);
}

int CColorTable::FindNearest(int red, int green, int blue) const
{
    int best = 1 << 24;
    int bestIndex = 0;
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        int dr = red - m_entries[i][0];
        int dg = green - m_entries[i][1];
        int db = blue - m_entries[i][2];
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best)
        {
            best = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

void CColorTable::AdjustBrightnessContrast(int brightness, int contrast, const CColorTable& source)
{
    std::uint8_t table[256];
    double k = std::pow(ADJUST_BASE, contrast / 100.0);
    for (int i = 0; i < 128; ++i)
        table[i] = ToByte(128.0 * std::pow(i / 128.0, k));
    for (int i = 128; i < 256; ++i)
        table[i] = ToByte(128.0 + 128.0 * std::pow((i - 128) / 128.0, 1.0 / k));
    double g = std::pow(ADJUST_BASE, brightness / 100.0);
    for (int i = 0; i < 256; ++i)
        table[i] = ToByte(255.0 * std::pow(table[i] / 255.0, 1.0 / g));
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        for (int c = 0; c < 3; ++c)
            m_entries[i][c] = table[source.m_entries[i][c]];
}

void CColorTable::AdjustHueLightnessSaturation(int hue, int lightness, int saturation,
                                               const CColorTable& source)
{
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        const std::uint8_t* from = source.m_entries[i];
        std::uint16_t h, l, s;
        RgbToHls(from[0], from[1], from[2], &h, &l, &s);
        int hh = h, ll = l, ss = s;
        if (hue != 0)
        {
            hh += 256 * hue;
            // The circle closes at 65535, not 65536.
            while (hh < 0)
                hh += 65535;
            while (hh > 65535)
                hh -= 65535;
        }
        if (lightness != 0)
            ll = ClampHlsChannel(ll + 256 * lightness);
        if (saturation != 0)
            ss = ClampHlsChannel(ss + 256 * saturation);
        std::uint16_t r, g, b;
        HlsToRgb(static_cast<std::uint16_t>(hh), static_cast<std::uint16_t>(ll),
                 static_cast<std::uint16_t>(ss), &r, &g, &b);
        SetEntry(i, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                 static_cast<std::uint8_t>(b));
    }
}

void CColorTable::AdjustChannelGamma(int red, int green, int blue, const CColorTable& source)
{
    std::uint8_t tables[3][256];
    const int values[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c)
        BuildPowerTable(1.0 / std::pow(ADJUST_BASE, values[c] / 100.0), tables[c]);
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        for (int c = 0; c < 3; ++c)
            m_entries[i][c] = tables[c][source.m_entries[i][c]];
}

int CColorTable::Read(int file)
{
    long voidIndex = 0, matteIndex = 0;
    std::uint8_t entries[COLOR_TABLE_ENTRIES][3];
    if (!FileReadLong(file, &voidIndex, ORDER_LITTLE_ENDIAN) ||
        !FileReadLong(file, &matteIndex, ORDER_LITTLE_ENDIAN) ||
        !FileRead(file, entries, sizeof entries))
        return 0;
    // The indexes select entries later on; a damaged record must not point outside the table.
    if (voidIndex < 0 || voidIndex >= COLOR_TABLE_ENTRIES || matteIndex < NO_MATTE_INDEX ||
        matteIndex >= COLOR_TABLE_ENTRIES)
        return 0;
    m_voidIndex = static_cast<std::int32_t>(voidIndex);
    m_matteIndex = static_cast<std::int32_t>(matteIndex);
    std::memcpy(m_entries, entries, sizeof m_entries);
    return 1;
}

int CColorTable::Write(int file) const
{
    return FileWriteLong(file, m_voidIndex, ORDER_LITTLE_ENDIAN) &&
                   FileWriteLong(file, m_matteIndex, ORDER_LITTLE_ENDIAN) &&
                   FileWrite(file, m_entries, sizeof m_entries)
               ? 1
               : 0;
}

int CColorTable::WriteBmpColorTable(int file) const
{
    std::uint8_t bytes[BMP_COLOR_TABLE_BYTES];
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        bytes[4 * i] = m_entries[i][2];
        bytes[4 * i + 1] = m_entries[i][1];
        bytes[4 * i + 2] = m_entries[i][0];
        bytes[4 * i + 3] = 0;
    }
    return FileWrite(file, bytes, sizeof bytes);
}
