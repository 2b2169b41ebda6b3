#include "kiln/paint/stroke_dabs.h"

#include <algorithm>
#include <cmath>

namespace
{

std::int32_t Truncate(double v)
{
    return static_cast<std::int32_t>(std::trunc(v));
}

std::int32_t Between(std::int32_t previous, std::int32_t current, double t)
{
    return Truncate(previous * t + current * (1.0 - t));
}

} // namespace

int FlowIntervalMs(int flow)
{
    return (5999 - 59 * flow) / 99;
}

void CStrokeDabWalker::Begin(const CStrokeSample& first, const CStrokeDabSettings& settings)
{
    m_settings = settings;
    int count = std::clamp(settings.m_variantCount, 0, MAX_STROKE_VARIANTS);
    for (int k = 0; k < MAX_STROKE_VARIANTS; ++k)
        m_spacings[k] =
            k < count && settings.m_variantSpacings ? settings.m_variantSpacings[k] : 1.0;
    m_settings.m_variantSpacings = m_spacings;
    m_settings.m_variantCount = std::max(count, 1);
    m_current = first;
    m_lastDab = first.m_point;
    m_previousPoint = first.m_point;
    m_previousPressure = first.m_pressure;
    m_previousSpeed = first.m_speed;
    m_previousHorizontal = first.m_horizontal;
    m_previousVertical = first.m_vertical;
    m_smoothedPressure = first.m_pressure;
    m_smoothedSpeed = first.m_speed;
    m_rise = 1.0 - 0.0099 * settings.m_smoothing;
    m_speedStep = 3.0 - 0.0297 * settings.m_smoothing;
    m_threshold = std::max(m_spacings[0], static_cast<double>(settings.m_smoothing));
    m_variant = 0;
    m_popped = 0;
}

double CStrokeDabWalker::VariantSpacing() const
{
    int k = std::clamp(m_variant, 0, m_settings.m_variantCount - 1);
    return m_spacings[k];
}

int CStrokeDabWalker::TakeSample(const CStrokeSample& popped, IStrokeDabSink* sink)
{
    m_current = popped;
    if (!m_popped)
    {
        m_previousHorizontal = popped.m_horizontal;
        m_previousVertical = popped.m_vertical;
        m_popped = 1;
    }
    if (popped.m_pressure > m_previousPressure)
        m_smoothedPressure =
            std::min(m_smoothedPressure + m_rise, static_cast<double>(m_settings.m_maxPressure));
    else
        m_smoothedPressure = std::max(m_smoothedPressure - 1.0, 0.0);
    if (popped.m_speed > m_previousSpeed)
        m_smoothedSpeed =
            std::min(m_smoothedSpeed + m_speedStep, static_cast<double>(m_settings.m_speedScale));
    else
        m_smoothedSpeed = std::max(m_smoothedSpeed - m_speedStep, 0.0);
    const std::int32_t pressure = Truncate(m_smoothedPressure);
    const std::int32_t speed = Truncate(m_smoothedSpeed);
    const std::int32_t horizontal = popped.m_horizontal;
    const std::int32_t vertical = popped.m_vertical;

    int ok = 1;
    if (m_settings.m_spacing == 0)
    {
        m_lastDab = popped.m_point;
        int stamped = sink->StampDab(&m_current, &m_variant);
        int after = sink->AfterDab(m_current, 1);
        ok = stamped && after;
    }
    else
    {
        CRealPoint toSample = CRealPoint::Subtract(popped.m_point, m_lastDab);
        double seg = CRealPoint::Length(CRealPoint::Subtract(popped.m_point, m_previousPoint));
        double length = CRealPoint::Length(toSample);
        if (seg > 0.001 && length >= m_threshold && length > 0.001)
        {
            CRealPoint u = CRealPoint::DivideScalar(toSample, length);
            do
            {
                double t = std::min(length / seg, 1.0);
                double step = std::min(length, VariantSpacing());
                m_lastDab = CRealPoint::Add(m_lastDab, CRealPoint::MultiplyScalar(u, step));
                m_current.m_point = m_lastDab;
                m_current.m_pressure = Between(m_previousPressure, pressure, t);
                m_current.m_speed = Between(m_previousSpeed, speed, t);
                m_current.m_horizontal = Between(m_previousHorizontal, horizontal, t);
                m_current.m_vertical = Between(m_previousVertical, vertical, t);
                ok = sink->StampDab(&m_current, &m_variant);
                length -= step;
                sink->AfterDab(m_current, 0);
            } while (ok && length >= m_threshold);
        }
    }
    m_previousPoint = popped.m_point;
    m_previousPressure = pressure;
    m_previousSpeed = speed;
    m_previousHorizontal = horizontal;
    m_previousVertical = vertical;
    return ok;
}
