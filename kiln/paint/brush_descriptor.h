// CBrushDescriptor: every setting of one brush (22 parameters, the 8 x 5 dynamics table, the
// size scale and the shape transform), a plain value copied freely, and its 268-byte record,
// which the brush set files and the objects' brush tables store.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/operations/stroke_records.h"

#include <cstdint>

enum BrushParamId
{
    BRUSH_PARAM_SHAPE = 0,
    BRUSH_PARAM_ANTI_ALIASING = 1,
    BRUSH_PARAM_SIZE = 2,
    BRUSH_PARAM_MIN_SIZE = 3,
    BRUSH_PARAM_ASPECT = 4,
    BRUSH_PARAM_ANGLE = 5,
    BRUSH_PARAM_SOFT_EDGE = 6,
    BRUSH_PARAM_NUM_SIZES = 7,
    BRUSH_PARAM_OPACITY = 8,
    BRUSH_PARAM_SPACING = 9,
    BRUSH_PARAM_SMOOTHING = 10,
    BRUSH_PARAM_FRINGE = 11,
    BRUSH_PARAM_TEXTURE = 12,
    BRUSH_PARAM_BLEED = 13,
    BRUSH_PARAM_BLACKNESS = 14,
    BRUSH_PARAM_TIPS = 15,
    BRUSH_PARAM_TIP_SPACING = 16,
    BRUSH_PARAM_CONCENTRATION = 17,
    BRUSH_PARAM_FLOW = 18,
    BRUSH_PARAM_OPTION_A = 19,
    BRUSH_PARAM_OPTION_B = 20,
    BRUSH_PARAM_STYLE = 21,
    BRUSH_PARAM_COUNT = 22
};

// Rows of the dynamics table.
enum DynamicsTarget
{
    DYN_TARGET_SIZE = 0,
    DYN_TARGET_ANGLE = 1,
    DYN_TARGET_CONCENTRATION = 2,
    DYN_TARGET_BLACKNESS = 3,
    DYN_TARGET_SCATTER = 4,
    DYN_TARGET_HUE = 5,
    DYN_TARGET_LIGHTNESS = 6,
    DYN_TARGET_SATURATION = 7,
    DYN_TARGET_COUNT = 8
};

// Columns of the dynamics table.
enum DynamicsSource
{
    DYN_SOURCE_PRESSURE = 0,
    DYN_SOURCE_SPEED = 1,
    DYN_SOURCE_HORIZONTAL = 2,
    DYN_SOURCE_VERTICAL = 3,
    DYN_SOURCE_RANDOM = 4,
    DYN_SOURCE_COUNT = 5
};

constexpr int BRUSH_DESCRIPTOR_RECORD_BYTES = 268;

class CBrushDescriptor : public CCountedAllocation
{
public:
    // Every parameter and dynamics entry 0, size scale 0, the identity transform.
    CBrushDescriptor();
    CBrushDescriptor(const CBrushDescriptor& other);
    CBrushDescriptor& operator=(const CBrushDescriptor& other);
    ~CBrushDescriptor();

    // No range check and no clamping: ranges are those of the controls.
    std::int32_t GetParam(int index) const { return m_params[index]; }
    void SetParam(int index, std::int32_t value) { m_params[index] = value; }
    std::int32_t GetDynamics(int target, int source) const { return m_dynamics[target][source]; }
    void SetDynamics(int target, int source, std::int32_t value)
    {
        m_dynamics[target][source] = value;
    }
    std::int32_t GetSizeScale() const { return m_sizeScale; }
    void SetSizeScale(std::int32_t scale) { m_sizeScale = scale; }

    // Size << size scale >> level.
    int GetSizeAtLevel(int level) const;
    // The larger of 2^-level and the size at the level x Spacing / 100.
    double GetSpacingAtLevel(int level) const;
    // Aspect's squash, then the rotation by -Angle.
    CMatrix2x2 BuildShapeTransform() const;
    CMatrix2x2 GetTransform() const { return m_transform; }
    void SetTransform(const CMatrix2x2& m) { m_transform = m; }
    // The transform becomes m x transform.
    void PreMultiplyTransform(const CMatrix2x2& m);

    // Width and height of the dab's area at a level, each at least 1; square with angle-only
    // dynamics.
    CIntPoint GetFootprint(int level) const;
    CIntPoint GetFootprint(const CMatrix2x2& m, int level) const;
    CIntRect GetFootprintRect(int level) const;
    CRealPoint GetFootprintGrowth(const CMatrix2x2& m, int level) const;

    // DabVariationFlags of the stroke records.
    std::uint8_t GetVariationFlags() const;

    bool IsAntiAliased() const { return m_params[BRUSH_PARAM_ANTI_ALIASING] != 0; }
    bool HasSizeDynamics() const { return HasRowDynamics(DYN_TARGET_SIZE); }
    bool HasAngleDynamics() const { return HasRowDynamics(DYN_TARGET_ANGLE); }
    bool HasAngleOnlyDynamics() const { return HasAngleDynamics() && !HasSizeDynamics(); }
    bool HasConcentrationDynamics() const { return HasRowDynamics(DYN_TARGET_CONCENTRATION); }
    bool HasBlacknessDynamics() const { return HasRowDynamics(DYN_TARGET_BLACKNESS); }
    bool HasColorDynamics() const;
    bool HasDirectionDynamics() const;
    bool HasShapeTransform() const;
    // An entry counts when it is above 0.
    bool HasRowDynamics(int target) const;

    // Parameters, dynamics, size scale and transform.
    bool Equals(const CBrushDescriptor& other) const;
    // Parameters 0-7, the size scale or the angle-only state differ: the dabs are rebuilt.
    bool DabShapeDiffers(const CBrushDescriptor& other) const;
    // Fringe or Texture differ: the nib's tables are rebuilt.
    bool TablesDiffer(const CBrushDescriptor& other) const;
    // Parameters and dynamics only; the size scale and transform stay.
    void CopyParametersFrom(const CBrushDescriptor& other);

    // The 268-byte record through the file layer; 1 on success, 0 at the first value that
    // fails (the values read before it are kept).
    int Read(int file);
    int Write(int file) const;

private:
    std::int32_t m_params[BRUSH_PARAM_COUNT];
    std::int32_t m_dynamics[DYN_TARGET_COUNT][DYN_SOURCE_COUNT];
    std::int32_t m_sizeScale;
    CMatrix2x2 m_transform;
};
