// The live stroke's walk from pointer samples to evenly spaced dabs: pressure and speed
// smoothing, the threshold before a run of dabs starts, the per-variant spacing along the way
// and the values each dab takes between two samples. The stroke dispatcher feeds it the samples
// it pops from the sampler; the sink puts the dabs down.
#pragma once

#include <cstdint>

#include "kiln/foundation/real_geometry.h"
#include "kiln/paint/stroke_sampler.h"

// Size variants a nib can have (Num Sizes is at most this).
constexpr int MAX_STROKE_VARIANTS = 64;

// Milliseconds between two dabs of a pointer at rest: the line through 60 ms at Flow 1 and
// 1 ms at Flow 100.
int FlowIntervalMs(int flow);

// Where the walk's dabs go.
class IStrokeDabSink
{
public:
    // Puts a dab down at the sample; *variant receives the size variant it took. 0 on failure.
    virtual int StampDab(CStrokeSample* sample, int* variant) = 0;
    // After each dab: spacingZero is set when every sample is a dab. 0 on failure.
    virtual int AfterDab(const CStrokeSample& sample, int spacingZero) = 0;

protected:
    ~IStrokeDabSink() = default;
};

struct CStrokeDabSettings
{
    int m_spacing = 0;   // P[9]: 0 makes every sample a dab
    int m_smoothing = 0; // P[10]
    int m_speedScale = 255;
    int m_maxPressure = 0; // the tablet's pressure range
    // One distance a size variant, from GetVariantSpacings.
    const double* m_variantSpacings = nullptr;
    int m_variantCount = 0;
};

class CStrokeDabWalker
{
public:
    // The stroke's first sample; the last dab starts there.
    void Begin(const CStrokeSample& first, const CStrokeDabSettings& settings);
    // One sample popped from the sampler: the dabs between the last dab and it. 0 when a dab
    // failed (the walk stops there).
    int TakeSample(const CStrokeSample& popped, IStrokeDabSink* sink);

    // The sample the next dab of a pointer at rest repeats: the last dab when the last sample
    // made dabs, else the last sample popped.
    CStrokeSample* GetCurrent() { return &m_current; }
    int* GetVariant() { return &m_variant; }
    CRealPoint GetLastDab() const { return m_lastDab; }
    // The distance from the last dab a sample must reach before a run of dabs starts.
    double GetThreshold() const { return m_threshold; }
    double GetRise() const { return m_rise; }
    double GetSpeedStep() const { return m_speedStep; }
    double GetSmoothedPressure() const { return m_smoothedPressure; }
    double GetSmoothedSpeed() const { return m_smoothedSpeed; }
    int GetPreviousPressure() const { return m_previousPressure; }

private:
    double VariantSpacing() const;

    CStrokeDabSettings m_settings;
    double m_spacings[MAX_STROKE_VARIANTS] = {};
    CStrokeSample m_current;
    CRealPoint m_lastDab;
    CRealPoint m_previousPoint;
    std::int32_t m_previousPressure = 0;
    std::int32_t m_previousSpeed = 0;
    std::int32_t m_previousHorizontal = 0;
    std::int32_t m_previousVertical = 0;
    double m_smoothedPressure = 0.0;
    double m_smoothedSpeed = 0.0;
    double m_rise = 1.0;
    double m_speedStep = 3.0;
    double m_threshold = 0.0;
    int m_variant = 0;
    int m_popped = 0;
};
