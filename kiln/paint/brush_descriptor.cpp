#include "kiln/paint/brush_descriptor.h"

#include "kiln/foundation/file_layer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{

constexpr double PI = 3.14159265358979323846;

// An arithmetic shift, left for n >= 0; a count beyond 31 (only a damaged record holds one)
// counts modulo 32, as a 32-bit shift instruction takes it.
std::int32_t ShiftBy(std::int32_t v, long long n)
{
    if (n >= 0)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << (n & 31));
    return v >> ((-n) & 31);
}

// A saturated rectangle of a damaged brush's size spans more than 32 bits.
std::int32_t ExtentOf(std::int32_t low, std::int32_t high)
{
    std::int64_t extent = static_cast<std::int64_t>(high) - low;
    return extent > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(extent);
}

} // namespace

CBrushDescriptor::CBrushDescriptor() : m_params{}, m_dynamics{}, m_sizeScale(0), m_transform()
{
}

CBrushDescriptor::CBrushDescriptor(const CBrushDescriptor& other)
    : CCountedAllocation(), m_sizeScale(other.m_sizeScale), m_transform(other.m_transform)
{
    std::memcpy(m_params, other.m_params, sizeof m_params);
    std::memcpy(m_dynamics, other.m_dynamics, sizeof m_dynamics);
}

CBrushDescriptor& CBrushDescriptor::operator=(const CBrushDescriptor& other)
{
    if (this != &other)
    {
        std::memcpy(m_params, other.m_params, sizeof m_params);
        std::memcpy(m_dynamics, other.m_dynamics, sizeof m_dynamics);
        m_sizeScale = other.m_sizeScale;
        m_transform = other.m_transform;
    }
    return *this;
}

CBrushDescriptor::~CBrushDescriptor() = default;

int CBrushDescriptor::GetSizeAtLevel(int level) const
{
    return ShiftBy(ShiftBy(m_params[BRUSH_PARAM_SIZE], m_sizeScale), -static_cast<long long>(level));
}

double CBrushDescriptor::GetSpacingAtLevel(int level) const
{
    double least = std::ldexp(1.0, -level);
    double spacing =
        static_cast<double>(GetSizeAtLevel(level)) * m_params[BRUSH_PARAM_SPACING] / 100.0;
    return std::max(least, spacing);
}

CMatrix2x2 CBrushDescriptor::BuildShapeTransform() const
{
    CMatrix2x2 t;
    int aspect = m_params[BRUSH_PARAM_ASPECT];
    int angle = m_params[BRUSH_PARAM_ANGLE];
    if (aspect < 100)
        t.SetScale(CRealPoint(1.0, aspect / 100.0));
    if (angle > 0)
    {
        CMatrix2x2 rotation;
        rotation.SetRotation(-angle * PI / 180.0);
        t = CMatrix2x2::Multiply(rotation, t);
    }
    return t;
}

void CBrushDescriptor::PreMultiplyTransform(const CMatrix2x2& m)
{
    m_transform = CMatrix2x2::Multiply(m, m_transform);
}

CIntPoint CBrushDescriptor::GetFootprint(int level) const
{
    return GetFootprint(m_transform, level);
}

CIntPoint CBrushDescriptor::GetFootprint(const CMatrix2x2& m, int level) const
{
    int s = GetSizeAtLevel(level);
    CIntPoint size(s, s);
    if (HasShapeTransform() || !m.IsIdentity())
    {
        CMatrix2x2 t = CMatrix2x2::Multiply(m, BuildShapeTransform());
        const CRealPoint corners[4] = {CRealPoint(0.0, 0.0), CRealPoint(s, 0.0),
                                       CRealPoint(0.0, s), CRealPoint(s, s)};
        CRealPoint first = CMatrix2x2::Transform(t, corners[0]);
        CRealRect bounds(first.x, first.y, first.x, first.y);
        for (const CRealPoint& corner : corners)
        {
            CRealPoint p = CMatrix2x2::Transform(t, corner);
            bounds.left = std::min(bounds.left, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::max(bounds.bottom, p.y);
        }
        CIntRect r = bounds.ToIntRectOutward();
        size = CIntPoint(ExtentOf(r.left, r.right), ExtentOf(r.top, r.bottom));
    }
    size.x = std::max(size.x, 1);
    size.y = std::max(size.y, 1);
    if (HasAngleOnlyDynamics())
    {
        int side = std::max(size.x, size.y);
        size = CIntPoint(side, side);
    }
    return size;
}

CIntRect CBrushDescriptor::GetFootprintRect(int level) const
{
    CIntPoint f = GetFootprint(level);
    return CIntRect(0, 0, f.x, f.y);
}

CRealPoint CBrushDescriptor::GetFootprintGrowth(const CMatrix2x2& m, int level) const
{
    CIntPoint with = GetFootprint(m, level);
    CIntPoint without = GetFootprint(CMatrix2x2(), level);
    return CRealPoint((with.x - without.x) / 2.0, (with.y - without.y) / 2.0);
}

std::uint8_t CBrushDescriptor::GetVariationFlags() const
{
    int flags = 0;
    if (HasColorDynamics() || m_params[BRUSH_PARAM_BLEED] != 0)
        flags |= DAB_VARY_COLOR;
    if (HasSizeDynamics() || HasAngleDynamics())
        flags |= DAB_VARY_SIZE;
    if (HasConcentrationDynamics())
        flags |= DAB_VARY_CONCENTRATION;
    if (HasBlacknessDynamics())
        flags |= DAB_VARY_BLACKNESS;
    return static_cast<std::uint8_t>(flags);
}

bool CBrushDescriptor::HasRowDynamics(int target) const
{
    for (int s = 0; s < DYN_SOURCE_COUNT; ++s)
        if (m_dynamics[target][s] > 0)
            return true;
    return false;
}

bool CBrushDescriptor::HasColorDynamics() const
{
    return HasRowDynamics(DYN_TARGET_HUE) || HasRowDynamics(DYN_TARGET_LIGHTNESS) ||
           HasRowDynamics(DYN_TARGET_SATURATION);
}

bool CBrushDescriptor::HasDirectionDynamics() const
{
    for (int t = 0; t < DYN_TARGET_COUNT; ++t)
        if (m_dynamics[t][DYN_SOURCE_HORIZONTAL] > 0 || m_dynamics[t][DYN_SOURCE_VERTICAL] > 0)
            return true;
    return false;
}

bool CBrushDescriptor::HasShapeTransform() const
{
    return m_params[BRUSH_PARAM_ASPECT] < 100 || m_params[BRUSH_PARAM_ANGLE] > 0;
}

bool CBrushDescriptor::Equals(const CBrushDescriptor& other) const
{
    return std::memcmp(m_params, other.m_params, sizeof m_params) == 0 &&
           std::memcmp(m_dynamics, other.m_dynamics, sizeof m_dynamics) == 0 &&
           m_sizeScale == other.m_sizeScale && CMatrix2x2::Equals(m_transform, other.m_transform);
}

bool CBrushDescriptor::DabShapeDiffers(const CBrushDescriptor& other) const
{
    for (int i = BRUSH_PARAM_SHAPE; i <= BRUSH_PARAM_NUM_SIZES; ++i)
        if (m_params[i] != other.m_params[i])
            return true;
    return m_sizeScale != other.m_sizeScale ||
           HasAngleOnlyDynamics() != other.HasAngleOnlyDynamics();
}

bool CBrushDescriptor::TablesDiffer(const CBrushDescriptor& other) const
{
    return m_params[BRUSH_PARAM_FRINGE] != other.m_params[BRUSH_PARAM_FRINGE] ||
           m_params[BRUSH_PARAM_TEXTURE] != other.m_params[BRUSH_PARAM_TEXTURE];
}

void CBrushDescriptor::CopyParametersFrom(const CBrushDescriptor& other)
{
    std::memcpy(m_params, other.m_params, sizeof m_params);
    std::memcpy(m_dynamics, other.m_dynamics, sizeof m_dynamics);
}

int CBrushDescriptor::Read(int file)
{
    // Each value lands in its field as it is read, so a failure keeps what came before it.
    long v = 0;
    if (!FileReadLong(file, &v, ORDER_LITTLE_ENDIAN))
        return 0;
    m_sizeScale = static_cast<std::int32_t>(v);
    for (std::int32_t& p : m_params)
    {
        if (!FileReadLong(file, &v, ORDER_LITTLE_ENDIAN))
            return 0;
        p = static_cast<std::int32_t>(v);
    }
    for (auto& row : m_dynamics)
        for (std::int32_t& d : row)
        {
            if (!FileReadLong(file, &v, ORDER_LITTLE_ENDIAN))
                return 0;
            d = static_cast<std::int32_t>(v);
        }
    return m_transform.Read(file);
}

int CBrushDescriptor::Write(int file) const
{
    if (!FileWriteLong(file, m_sizeScale, ORDER_LITTLE_ENDIAN))
        return 0;
    for (std::int32_t p : m_params)
        if (!FileWriteLong(file, p, ORDER_LITTLE_ENDIAN))
            return 0;
    for (const auto& row : m_dynamics)
        for (std::int32_t d : row)
            if (!FileWriteLong(file, d, ORDER_LITTLE_ENDIAN))
                return 0;
    return m_transform.Write(file);
}
