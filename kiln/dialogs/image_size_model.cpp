#include "kiln/dialogs/image_size_model.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Every computed size and resolution keeps three decimals, cut toward zero.
double Trunc3(double v)
{
    return std::trunc(v * 1000.0) / 1000.0;
}

struct CSizeRange
{
    double m_minimum;
    double m_maximum;
};

const CSizeRange SIZE_RANGES[SIZE_UNIT_COUNT] = {
    {1.0, 30000.0}, {0.001, 416.667}, {0.01, 1058.33}, {0.01, 2500.0}, {0.1, 30000.0},
    {0.01, 10000.0},
};

// A stored unit outside the six entries would index past them.
int KnownUnit(int unit)
{
    return unit >= 0 && unit < SIZE_UNIT_COUNT ? unit : UNIT_PIXELS;
}

int KnownResolutionUnit(int unit)
{
    return unit == RES_PER_CM ? RES_PER_CM : RES_PER_INCH;
}

double InUnit(double resolution, int resolutionUnit, int wantedUnit)
{
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(resolution, resolutionUnit, &ppi, &ppcm);
    return wantedUnit == RES_PER_CM ? ppcm : ppi;
}

} // namespace

CImageSizeModel::CImageSizeModel(double width, double height, int unit, double resolution,
                                 int resolutionUnit, int colorMode)
{
    m_valid = 1;
    m_aspect = height != 0 ? width / height : 0;
    m_unit = m_initialUnit = KnownUnit(unit);
    m_resolution = m_initialResolution = resolution;
    m_resolutionUnit = m_initialResolutionUnit = KnownResolutionUnit(resolutionUnit);
    m_fixedAspect = 0;
    m_initialWidth = width;
    m_initialHeight = height;
    SetWidth(width, m_unit);
    SetHeight(height, m_unit);
    m_unit = KnownUnit(ReadSettingInt(IDS_KEY_RESIZE_UNITS, 0));
    m_fixedAspect = ReadSettingBool(IDS_KEY_RESIZE_FIXED_ASPECT, 0) ? 1 : 0;
    m_resizeObjects = ReadSettingBool(IDS_KEY_RESIZE_OBJECTS, 1) ? 1 : 0;
    m_maintainSize = 0;
    m_colorMode = colorMode;
}

CImageSizeModel::CImageSizeModel()
{
    m_valid = 1;
    m_maintainSize = 0;
    const double width = ReadSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, 300.0);
    const double height = ReadSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, 400.0);
    // Percent has no meaning without an image to be a percentage of.
    int unit = KnownUnit(ReadSettingInt(IDS_KEY_NEW_IMAGE_UNITS, 0));
    if (unit == UNIT_PERCENT)
        unit = UNIT_PIXELS;
    m_unit = m_initialUnit = unit;
    m_resolution = m_initialResolution = ReadSettingDouble(IDS_KEY_NEW_IMAGE_RESOLUTION, 300.0);
    m_resolutionUnit = m_initialResolutionUnit =
        KnownResolutionUnit(ReadSettingInt(IDS_KEY_NEW_IMAGE_RES_UNITS, 0));
    m_fixedAspect = 0;
    m_initialWidth = width;
    m_initialHeight = height;
    SetWidth(width, m_unit);
    SetHeight(height, m_unit);
    m_colorMode = ReadSettingInt(IDS_KEY_NEW_IMAGE_MODE, 0);
}

void CImageSizeModel::SaveSettings(int asNewImage) const
{
    if (asNewImage)
    {
        WriteSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, m_widths[m_unit]);
        WriteSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, m_heights[m_unit]);
        WriteSettingInt(IDS_KEY_NEW_IMAGE_UNITS, m_unit);
        WriteSettingDouble(IDS_KEY_NEW_IMAGE_RESOLUTION, m_resolution);
        WriteSettingInt(IDS_KEY_NEW_IMAGE_RES_UNITS, m_resolutionUnit);
        WriteSettingInt(IDS_KEY_NEW_IMAGE_MODE, m_colorMode);
        return;
    }
    WriteSettingInt(IDS_KEY_RESIZE_UNITS, m_unit);
    WriteSettingBool(IDS_KEY_RESIZE_FIXED_ASPECT, m_fixedAspect);
    WriteSettingBool(IDS_KEY_RESIZE_OBJECTS, m_resizeObjects);
}

// ---- typed values ----

double CImageSizeModel::ParseValue(const char* text)
{
    m_valid = 1;
    char buffer[SIZE_TEXT_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
    if (m_unit == UNIT_PIXELS)
    {
        if (!IsIntegerText(buffer))
        {
            m_valid = 0;
            return 0;
        }
        return std::atoi(buffer);
    }
    if (!IsDecimalText(buffer))
    {
        m_valid = 0;
        return 0;
    }
    DecimalToDot(buffer);
    return Trunc3(std::atof(buffer));
}

int CImageSizeModel::CheckSizeRange(double value)
{
    m_minimum = SIZE_RANGES[m_unit].m_minimum;
    m_maximum = SIZE_RANGES[m_unit].m_maximum;
    if (value < m_minimum || value > m_maximum)
        m_valid = 0;
    return m_valid;
}

int CImageSizeModel::CheckResolutionRange(double value)
{
    double minimumPpi = 1.0;
    double maximumPpi = 9999.999;
    if (m_unit != UNIT_PIXELS)
    {
        const double s = std::fmin(m_widths[UNIT_INCHES], m_heights[UNIT_INCHES]);
        const double l = std::fmax(m_widths[UNIT_INCHES], m_heights[UNIT_INCHES]);
        if (s > 0 && l > 0)
        {
            minimumPpi = 1.0 / s;
            maximumPpi = SIZE_MAX_PIXELS / l;
        }
        else
        {
            // A side of no size: no resolution gives it pixels.
            minimumPpi = 1.0;
            maximumPpi = 0.0;
        }
    }
    m_minimum = Trunc3(InUnit(minimumPpi, RES_PER_INCH, m_resolutionUnit));
    m_maximum = Trunc3(InUnit(maximumPpi, RES_PER_INCH, m_resolutionUnit));
    if (maximumPpi <= 0.0)
        m_maximum = 0.0;
    if (value < m_minimum || value > m_maximum)
        m_valid = 0;
    return m_valid;
}

int CImageSizeModel::EnterWidthText(const char* text)
{
    const double x = ParseValue(text);
    if (!m_valid)
    {
        m_errorKind = SIZE_ERROR_NOT_A_NUMBER;
        for (double& w : m_widths)
            w = 0;
        return 1;
    }
    if (!CheckSizeRange(x))
    {
        m_errorKind = m_unit == UNIT_PIXELS ? SIZE_ERROR_INTEGER_RANGE : SIZE_ERROR_REAL_RANGE;
        return 1;
    }
    m_errorKind = SIZE_ERROR_NONE;
    return SetWidth(x, m_unit);
}

int CImageSizeModel::EnterHeightText(const char* text)
{
    const double x = ParseValue(text);
    if (!m_valid)
    {
        m_errorKind = SIZE_ERROR_NOT_A_NUMBER;
        for (double& h : m_heights)
            h = 0;
        return 1;
    }
    if (!CheckSizeRange(x))
    {
        m_errorKind = m_unit == UNIT_PIXELS ? SIZE_ERROR_INTEGER_RANGE : SIZE_ERROR_REAL_RANGE;
        return 1;
    }
    m_errorKind = SIZE_ERROR_NONE;
    return SetHeight(x, m_unit);
}

int CImageSizeModel::EnterResolutionText(const char* text)
{
    m_valid = 1;
    char buffer[SIZE_TEXT_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
    if (!IsDecimalText(buffer))
    {
        m_valid = 0;
        m_errorKind = SIZE_ERROR_NOT_A_NUMBER;
        m_resolution = 0;
        return 1;
    }
    DecimalToDot(buffer);
    const double x = Trunc3(std::atof(buffer));
    if (!CheckResolutionRange(x))
    {
        m_errorKind = SIZE_ERROR_REAL_RANGE;
        m_resolution = 0;
        return 1;
    }
    m_errorKind = SIZE_ERROR_NONE;
    return SetResolution(x);
}

// ---- the sizes ----

int CImageSizeModel::SetWidth(double value, int unit)
{
    unit = KnownUnit(unit);
    if (std::fabs(value - m_widths[unit]) <= 0.0001)
        return 0;
    if (unit == UNIT_PERCENT)
    {
        value = value / 100.0 * m_initialWidth;
        unit = UNIT_PIXELS;
    }
    // Without an aspect (the New Image settings give none) the other side cannot follow.
    const bool follow = m_fixedAspect && m_aspect > 0;
    for (int i = 0; i < SIZE_UNIT_COUNT; ++i)
    {
        m_widths[i] = Trunc3(ConvertUnits(unit, i, m_resolution, m_resolutionUnit, value));
        if (follow)
            m_heights[i] = Trunc3(m_widths[i] / m_aspect);
    }
    m_widths[UNIT_PERCENT] =
        m_initialWidth != 0 ? std::trunc(m_widths[0] / m_initialWidth * 100000.0) / 1000.0 : 0;
    if (follow)
        m_heights[UNIT_PERCENT] = Trunc3(m_widths[UNIT_PERCENT]);
    return 1;
}

int CImageSizeModel::SetHeight(double value, int unit)
{
    unit = KnownUnit(unit);
    if (std::fabs(value - m_heights[unit]) <= 0.0001)
        return 0;
    if (unit == UNIT_PERCENT)
    {
        value = value / 100.0 * m_initialHeight;
        unit = UNIT_PIXELS;
    }
    const bool follow = m_fixedAspect && m_aspect > 0;
    for (int i = 0; i < SIZE_UNIT_COUNT; ++i)
    {
        m_heights[i] = Trunc3(ConvertUnits(unit, i, m_resolution, m_resolutionUnit, value));
        if (follow)
            m_widths[i] = Trunc3(m_heights[i] * m_aspect);
    }
    m_heights[UNIT_PERCENT] =
        m_initialHeight != 0 ? std::trunc(m_heights[0] / m_initialHeight * 100000.0) / 1000.0
                             : 0;
    if (follow)
        m_widths[UNIT_PERCENT] = Trunc3(m_heights[UNIT_PERCENT]);
    return 1;
}

int CImageSizeModel::SetResolution(double resolution)
{
    if (resolution == m_resolution)
        return 0;
    m_resolution = resolution;
    if (m_maintainSize)
    {
        // The pixel size stays exactly; every other unit follows the new resolution.
        const double pixelWidth = m_widths[0];
        const double pixelHeight = m_heights[0];
        for (int i = UNIT_INCHES; i <= UNIT_POINTS; ++i)
        {
            m_widths[i] = Trunc3(
                ConvertUnits(UNIT_PIXELS, i, m_resolution, m_resolutionUnit, pixelWidth));
            m_heights[i] = Trunc3(
                ConvertUnits(UNIT_PIXELS, i, m_resolution, m_resolutionUnit, pixelHeight));
        }
        return 1;
    }
    if (m_unit == UNIT_PERCENT)
    {
        // A percentage of the document does not depend on the resolution: the pixels stay and
        // the lengths follow.
        for (int i = UNIT_INCHES; i <= UNIT_POINTS; ++i)
        {
            m_widths[i] = Trunc3(
                ConvertUnits(UNIT_PIXELS, i, m_resolution, m_resolutionUnit, m_widths[0]));
            m_heights[i] = Trunc3(
                ConvertUnits(UNIT_PIXELS, i, m_resolution, m_resolutionUnit, m_heights[0]));
        }
        return 1;
    }
    if (m_unit != UNIT_PIXELS)
    {
        m_widths[0] = Trunc3(
            ConvertUnits(m_unit, UNIT_PIXELS, m_resolution, m_resolutionUnit, m_widths[m_unit]));
        m_heights[0] = Trunc3(ConvertUnits(m_unit, UNIT_PIXELS, m_resolution, m_resolutionUnit,
                                           m_heights[m_unit]));
        return 1;
    }
    const double pixelWidth = m_widths[0];
    const double pixelHeight = m_heights[0];
    for (int i = 0; i < SIZE_UNIT_COUNT; ++i)
        m_widths[i] = m_heights[i] = 0;
    SetWidth(pixelWidth, UNIT_PIXELS);
    SetHeight(pixelHeight, UNIT_PIXELS);
    return 1;
}

void CImageSizeModel::SetMaintainSize(int flag)
{
    m_maintainSize = flag ? 1 : 0;
    if (!m_maintainSize)
        return;
    const int unit = m_unit;
    const int resolutionUnit = m_resolutionUnit;
    const int fixedAspect = m_fixedAspect;
    m_unit = m_initialUnit;
    m_resolution = m_initialResolution;
    m_resolutionUnit = m_initialResolutionUnit;
    m_fixedAspect = 0;
    // Every unit is rebuilt at the initial resolution, also when the size in the initial unit
    // was not changed.
    m_widths[m_initialUnit] = -1;
    m_heights[m_initialUnit] = -1;
    SetWidth(m_initialWidth, m_initialUnit);
    SetHeight(m_initialHeight, m_initialUnit);
    m_unit = unit;
    m_fixedAspect = fixedAspect;
    // The initial resolution in the unit now in use.
    m_resolution = InUnit(m_initialResolution, m_initialResolutionUnit, resolutionUnit);
    m_resolutionUnit = resolutionUnit;
    if (m_resolutionUnit == m_initialResolutionUnit)
        m_resolution = m_initialResolution;
    m_valid = 1;
}

void CImageSizeModel::SetUnit(int unit)
{
    m_unit = KnownUnit(unit);
}

void CImageSizeModel::ChangeResolutionUnit(int unit)
{
    unit = KnownResolutionUnit(unit);
    m_resolution = InUnit(m_resolution, m_resolutionUnit, unit);
    m_resolutionUnit = unit;
}

int CImageSizeModel::SetColorMode(int colorMode)
{
    if (colorMode == m_colorMode)
        return 0;
    m_colorMode = colorMode;
    return 1;
}

int CImageSizeModel::CanApply() const
{
    if (!m_valid || !(m_resolution > 0))
        return 0;
    const double w = std::trunc(m_widths[0]);
    const double h = std::trunc(m_heights[0]);
    return w >= 1 && h >= 1 && w <= SIZE_MAX_PIXELS && h <= SIZE_MAX_PIXELS;
}

// ---- texts ----

void CImageSizeModel::TrimNumberText(char* text)
{
    ::TrimNumberText(text);
}

void CImageSizeModel::FormatWidth(char* buffer) const
{
    if (m_unit == UNIT_PIXELS)
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%d", static_cast<int>(std::trunc(m_widths[0])));
    else
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%5.3f", m_widths[m_unit]);
    TrimNumberText(buffer);
}

void CImageSizeModel::FormatHeight(char* buffer) const
{
    if (m_unit == UNIT_PIXELS)
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%d", static_cast<int>(std::trunc(m_heights[0])));
    else
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%5.3f", m_heights[m_unit]);
    TrimNumberText(buffer);
}

void CImageSizeModel::FormatResolution(char* buffer) const
{
    const double v = InUnit(m_resolution, m_resolutionUnit, m_resolutionUnit);
    if (std::trunc((v - std::trunc(v)) * 100.0) == 0)
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%d", static_cast<int>(std::trunc(v)));
    else
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%6.3f", v);
    TrimNumberText(buffer);
}

void CImageSizeModel::FormatMemorySize(char* buffer) const
{
    if (!CanApply())
    {
        std::snprintf(buffer, SIZE_TEXT_SIZE, "- - -");
        return;
    }
    // 30000 x 30000 pixels of four channels need more than 32 bits.
    const std::int64_t bytes =
        static_cast<std::int64_t>(std::trunc(m_heights[0] * m_widths[0])) *
        GetModeChannelCount(m_colorMode);
    if (bytes < 1048576)
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%3.1fK", static_cast<double>(bytes) / 1024.0);
    else
        std::snprintf(buffer, SIZE_TEXT_SIZE, "%3.1fM", static_cast<double>(bytes) / 1048576.0);
    DotToDecimal(buffer);
}

void CImageSizeModel::ReportError() const
{
    switch (m_errorKind)
    {
    case SIZE_ERROR_NOT_A_NUMBER:
        ShowErrorBox(IDS_INVALID_NUMBER);
        break;
    case SIZE_ERROR_INTEGER_RANGE:
        ShowErrorBox(IDS_INTEGER_BETWEEN, static_cast<int>(m_minimum),
                     static_cast<int>(m_maximum));
        break;
    case SIZE_ERROR_REAL_RANGE:
        ShowErrorBox(IDS_NUMBER_BETWEEN, m_minimum, m_maximum);
        break;
    default:
        break;
    }
}
