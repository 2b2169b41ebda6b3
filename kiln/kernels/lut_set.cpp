#include "kiln/kernels/lut_set.h"

#include "kiln/foundation/memory.h"

#include <cmath>
#include <cstring>

CChannelLutSet::CChannelLutSet(int count) : m_count(count > 0 ? count : 0), m_tables(nullptr)
{
    auto** tables = static_cast<std::uint8_t**>(
        MemAlloc(sizeof(std::uint8_t*) * static_cast<std::size_t>(m_count ? m_count : 1)));
    if (!tables)
        return;
    m_tables = tables;
    for (int i = 0; i < m_count; ++i)
    {
        m_tables[i] = static_cast<std::uint8_t*>(MemAlloc(LUT_ENTRIES));
        if (!m_tables[i])
        {
            FreeTables();
            return;
        }
    }
}

CChannelLutSet::~CChannelLutSet()
{
    FreeTables();
}

void CChannelLutSet::FreeTables()
{
    if (!m_tables)
        return;
    for (int i = 0; i < m_count; ++i)
        MemFree(m_tables[i]);
    MemFree(m_tables);
    m_tables = nullptr;
}

std::uint8_t CChannelLutSet::ClampToByte(double t)
{
    if (!(t > 0.0))
        return 0;
    if (t >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(t);
}

void CChannelLutSet::SetIdentity()
{
    if (!IsValid())
        return;
    for (int i = 0; i < m_count; ++i)
        for (int v = 0; v < LUT_ENTRIES; ++v)
            m_tables[i][v] = static_cast<std::uint8_t>(v);
}

void CChannelLutSet::Clear()
{
    if (!IsValid())
        return;
    for (int i = 0; i < m_count; ++i)
        std::memset(m_tables[i], 0, LUT_ENTRIES);
}

void CChannelLutSet::CopyTables(const CChannelLutSet& other)
{
    if (!IsValid() || !other.IsValid() || other.m_count < m_count)
        return;
    for (int i = 0; i < m_count; ++i)
        std::memcpy(m_tables[i], other.m_tables[i], LUT_ENTRIES);
}

void CChannelLutSet::SetLevels(int a, int b, int c, int d, int i, double g)
{
    if (!IsValid() || i < 0 || i >= m_count)
        return;
    double w = b - a > 1 ? static_cast<double>(b) - a : 1.0;
    if (g < 0.1)
        g = 0.1;
    for (int v = 0; v < LUT_ENTRIES; ++v)
    {
        double t = (static_cast<double>(v) - a) * (static_cast<double>(d) - c) / w + c;
        std::uint8_t u = ClampToByte(t);
        if (g != 1.0)
            u = ClampToByte(255.0 * std::pow(u / 255.0, 1.0 / g));
        m_tables[i][v] = u;
    }
}

void CChannelLutSet::SetAutoLevelsTable(int i, const double* fractions, bool counted, int* low,
                                        int* high, double blackClip, double whiteClip)
{
    int lo = 0;
    int hi = 255;
    if (!counted)
    {
        // Nothing to measure: the channel keeps its values.
        for (int v = 0; v < LUT_ENTRIES; ++v)
            m_tables[i][v] = static_cast<std::uint8_t>(v);
        low[i] = lo;
        high[i] = hi;
        return;
    }
    bool loSet = false;
    bool hiSet = false;
    for (int j = 0; j < LUT_ENTRIES; ++j)
    {
        if (!loSet && fractions[j] > blackClip / 100.0)
        {
            lo = j;
            loSet = true;
        }
        if (!hiSet && fractions[j] > whiteClip / 100.0)
        {
            hi = j;
            hiSet = true;
        }
    }
    if (lo == hi)
        hi = lo - 1 < 0 ? 0 : lo - 1;
    double w = hi - lo > 1 ? static_cast<double>(hi - lo) : 1.0;
    for (int v = 0; v < LUT_ENTRIES; ++v)
    {
        double t = std::trunc((static_cast<double>(v) - lo) * 255.0 / w);
        m_tables[i][v] = ClampToByte(t);
    }
    low[i] = lo;
    high[i] = hi;
}

int CChannelLutSet::SetFromCurve(double r, int i, const ICurveFunction& curve)
{
    int result = 0;
    if (!IsValid() || !(r > 0.0))
        return 0;
    for (int v = 0; v < LUT_ENTRIES; ++v)
    {
        double y = 0.0;
        result = curve.Evaluate(r * v / 255.0, &y);
        if (!result)
            continue;
        if (y < 0.0)
            y = 0.0;
        if (y > r)
            y = r;
        m_tables[i][v] = ClampToByte((r - y) * 255.0 / r);
    }
    return result;
}
