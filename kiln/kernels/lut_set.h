// CChannelLutSet: an owned set of 256-byte lookup tables, one per channel, and the arithmetic
// that fills them: identity, copy, Levels, a sampled curve and automatic levels.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/foundation/base_object.h"

#include <cstdint>

// A curve a table can be sampled from: the height at x, non-zero on success. The Curves
// dialog's point list is one.
class ICurveFunction
{
public:
    virtual int Evaluate(double x, double* y) const = 0;

protected:
    ~ICurveFunction() = default;
};

constexpr int LUT_ENTRIES = 256;

class CChannelLutSet : public CCountedAllocation
{
public:
    // count tables of 256 zero bytes; when an allocation fails nothing is kept and the set is
    // invalid.
    explicit CChannelLutSet(int count);
    ~CChannelLutSet();
    CChannelLutSet(const CChannelLutSet&) = delete;
    CChannelLutSet& operator=(const CChannelLutSet&) = delete;

    int IsValid() const { return m_tables != nullptr; }
    // No bound check: 0 <= i < GetCount().
    std::uint8_t* GetTable(int i) const { return m_tables[i]; }
    std::uint8_t* const* GetTables() const { return m_tables; }
    int GetCount() const { return m_count; }

    void SetIdentity();
    void Clear();
    // Each of this set's tables from the other's table of the same index; nothing when the
    // other set is invalid or holds fewer tables.
    void CopyTables(const CChannelLutSet& other);
    void FreeTables();

    // Levels: input black a and white b, output black c and white d, gamma g (at least 0.1).
    void SetLevels(int a, int b, int c, int d, int i, double g);

    // Table i sampled from a curve drawn in an r x r box whose y runs downward; the result of
    // the last evaluation.
    int SetFromCurve(double r, int i, const ICurveFunction& curve);

    // Automatic levels from histograms (one pointer to 256 counts per table index): with
    // first = 1 and channel 0 the master table 0 becomes the identity and tables 1 .. end - 1
    // are computed (black of a CMYK set excepted), otherwise table `channel` alone. The chosen
    // input points go to low[i] and high[i]. An empty histogram gives the identity.
    template <class TCount>
    void AutoLevels(const TCount* const* histograms, int end, int first, int* low, int* high,
                    double blackClip, double whiteClip, int colorMode, int channel)
    {
        if (!IsValid())
            return;
        end = end < m_count ? end : m_count;
        if (first == 1 && channel == 0)
        {
            for (int v = 0; v < LUT_ENTRIES; ++v)
                m_tables[0][v] = static_cast<std::uint8_t>(v);
            low[0] = 0;
            high[0] = 255;
            for (int i = 1; i < end; ++i)
                if (!(i == 4 && colorMode == COLOR_MODE_CMYK))
                    ComputeAutoLevels(histograms[i], i, low, high, blackClip, whiteClip);
        }
        else if (channel >= 0 && channel < m_count)
            ComputeAutoLevels(histograms[channel], channel, low, high, blackClip, whiteClip);
    }

private:
    static std::uint8_t ClampToByte(double t);
    template <class TCount>
    void ComputeAutoLevels(const TCount* counts, int i, int* low, int* high, double blackClip,
                           double whiteClip)
    {
        double n = 0.0;
        for (int j = 0; j < LUT_ENTRIES; ++j)
            n += static_cast<double>(counts[j]);
        double fractions[LUT_ENTRIES];
        // Each count is divided by the total and added in turn, as the points depend on it.
        double sum = 0.0;
        for (int j = 0; j < LUT_ENTRIES; ++j)
        {
            sum += n > 0.0 ? static_cast<double>(counts[j]) / n : 0.0;
            fractions[j] = sum;
        }
        SetAutoLevelsTable(i, fractions, n > 0.0, low, high, blackClip, whiteClip);
    }
    void SetAutoLevelsTable(int i, const double* fractions, bool counted, int* low, int* high,
                            double blackClip, double whiteClip);

    std::int32_t m_count;
    std::uint8_t** m_tables;
};
