#include "kiln/paint/brush_descriptor.h"

#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{

using kiln_test::Bytes;
using kiln_test::CStreamFile;

std::int32_t IntAt(const Bytes& b, int offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[offset]) |
                                     static_cast<std::uint32_t>(b[offset + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[offset + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

// Every field its own value, and a transform that 24.8 cannot hold exactly.
CBrushDescriptor Distinct()
{
    CBrushDescriptor d;
    d.SetSizeScale(2);
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        d.SetParam(i, 3 * i - 7);
    for (int t = 0; t < DYN_TARGET_COUNT; ++t)
        for (int s = 0; s < DYN_SOURCE_COUNT; ++s)
            d.SetDynamics(t, s, 100 * t + s - 50);
    d.PreMultiplyTransform(CMatrix2x2(0.5, -0.3, 0.70001, 1.2));
    return d;
}

Bytes Written(const CBrushDescriptor& d)
{
    CStreamFile file;
    return file.Written([&](int handle) { return d.Write(handle); });
}

TEST(BrushDescriptorTest, FreshDescriptorHoldsZerosAndTheIdentity)
{
    CBrushDescriptor d;
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        EXPECT_EQ(0, d.GetParam(i)) << i;
    for (int t = 0; t < DYN_TARGET_COUNT; ++t)
        for (int s = 0; s < DYN_SOURCE_COUNT; ++s)
            EXPECT_EQ(0, d.GetDynamics(t, s));
    EXPECT_EQ(0, d.GetSizeScale());
    EXPECT_TRUE(d.GetTransform().IsIdentity());
    // Size 0 still has a 1 x 1 area.
    EXPECT_EQ(CIntPoint(1, 1), d.GetFootprint(0));
    EXPECT_EQ(0, d.GetVariationFlags());
}

TEST(BrushDescriptorTest, RecordHoldsEveryFieldAtItsOffset)
{
    CBrushDescriptor d = Distinct();
    Bytes b = Written(d);
    ASSERT_EQ(static_cast<size_t>(BRUSH_DESCRIPTOR_RECORD_BYTES), b.size());
    EXPECT_EQ(2, IntAt(b, 0));
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        EXPECT_EQ(3 * i - 7, IntAt(b, 4 + 4 * i)) << i;
    for (int t = 0; t < DYN_TARGET_COUNT; ++t)
        for (int s = 0; s < DYN_SOURCE_COUNT; ++s)
            EXPECT_EQ(100 * t + s - 50, IntAt(b, 92 + 4 * (t * 5 + s)));
    // x 256 truncated towards zero: 128, -76.8 -> -76, 179.2 -> 179, 307.2 -> 307.
    EXPECT_EQ(128, IntAt(b, 252));
    EXPECT_EQ(-76, IntAt(b, 256));
    EXPECT_EQ(179, IntAt(b, 260));
    EXPECT_EQ(307, IntAt(b, 264));
    // The same brush gives the same bytes.
    EXPECT_EQ(b, Written(Distinct()));
}

TEST(BrushDescriptorTest, RecordRoundTripTruncatesTheTransformTo256ths)
{
    CBrushDescriptor d = Distinct();
    Bytes b = Written(d);
    CStreamFile file;
    CBrushDescriptor back;
    ASSERT_EQ(1, file.ReadBack(b, [&](int handle) { return back.Read(handle); }));
    CBrushDescriptor expected = d;
    expected.SetTransform(CMatrix2x2(128 / 256.0, -76 / 256.0, 179 / 256.0, 307 / 256.0));
    EXPECT_TRUE(back.Equals(expected));
    EXPECT_FALSE(back.Equals(d));
    EXPECT_EQ(b, Written(back));
}

TEST(BrushDescriptorTest, ShortRecordFailsAndKeepsTheValuesReadBeforeIt)
{
    Bytes b = Written(Distinct());
    // Size scale, the 22 parameters and two dynamics entries.
    b.resize(100);
    CStreamFile file;
    CBrushDescriptor back;
    back.SetDynamics(0, 2, 77);
    EXPECT_EQ(0, file.ReadBack(b, [&](int handle) { return back.Read(handle); }));
    EXPECT_EQ(2, back.GetSizeScale());
    EXPECT_EQ(3 * 21 - 7, back.GetParam(21));
    EXPECT_EQ(-50, back.GetDynamics(0, 0));
    EXPECT_EQ(-49, back.GetDynamics(0, 1));
    EXPECT_EQ(77, back.GetDynamics(0, 2));
    EXPECT_TRUE(back.GetTransform().IsIdentity());
}

TEST(BrushDescriptorTest, SizeAndSpacingAtLevels)
{
    CBrushDescriptor d;
    d.SetParam(BRUSH_PARAM_SIZE, 6);
    d.SetParam(BRUSH_PARAM_SPACING, 25);
    d.SetSizeScale(2);
    EXPECT_EQ(24, d.GetSizeAtLevel(0));
    EXPECT_EQ(6, d.GetSizeAtLevel(2));
    EXPECT_EQ(3, d.GetSizeAtLevel(3));
    EXPECT_EQ(0, d.GetSizeAtLevel(6));
    EXPECT_DOUBLE_EQ(6.0, d.GetSpacingAtLevel(0));
    EXPECT_DOUBLE_EQ(0.75, d.GetSpacingAtLevel(3));
    // Below a pixel's share of the level the spacing stops shrinking.
    EXPECT_DOUBLE_EQ(1.0 / 64, d.GetSpacingAtLevel(6));
    d.SetParam(BRUSH_PARAM_SPACING, 0);
    EXPECT_DOUBLE_EQ(1.0, d.GetSpacingAtLevel(0));
    EXPECT_DOUBLE_EQ(0.25, d.GetSpacingAtLevel(2));
}

TEST(BrushDescriptorTest, ShapeTransformFromAspectAndAngle)
{
    struct Case
    {
        int aspect, angle;
        CMatrix2x2 expected;
    };
    const Case cases[] = {
        {100, 0, CMatrix2x2()},
        {150, -10, CMatrix2x2()},
        {50, 0, CMatrix2x2(1.0, 0.0, 0.0, 0.5)},
        // The rotation by -90 degrees: (cos, -sin, sin, cos) of -pi/2.
        {100, 90, CMatrix2x2(0.0, 1.0, -1.0, 0.0)},
        // Squash first, then the rotation: R x S.
        {50, 90, CMatrix2x2(0.0, 0.5, -1.0, 0.0)},
    };
    for (const Case& c : cases)
    {
        CBrushDescriptor d;
        d.SetParam(BRUSH_PARAM_ASPECT, c.aspect);
        d.SetParam(BRUSH_PARAM_ANGLE, c.angle);
        CMatrix2x2 m = d.BuildShapeTransform();
        EXPECT_NEAR(c.expected.a11, m.a11, 1e-12) << c.aspect << " " << c.angle;
        EXPECT_NEAR(c.expected.a12, m.a12, 1e-12) << c.aspect << " " << c.angle;
        EXPECT_NEAR(c.expected.a21, m.a21, 1e-12) << c.aspect << " " << c.angle;
        EXPECT_NEAR(c.expected.a22, m.a22, 1e-12) << c.aspect << " " << c.angle;
        EXPECT_EQ(c.aspect < 100 || c.angle > 0, d.HasShapeTransform());
    }
}

TEST(BrushDescriptorTest, FootprintOfShapesAndTransforms)
{
    struct Case
    {
        int size, aspect, angle;
        bool angleOnly;
        CMatrix2x2 extra;
        CIntPoint expected;
    };
    const Case cases[] = {
        {10, 100, 0, false, CMatrix2x2(), {10, 10}},
        {10, 50, 0, false, CMatrix2x2(), {10, 5}},
        // Corners at x 0..14.14 and y -7.07..7.07, rounded outwards.
        {10, 100, 45, false, CMatrix2x2(), {15, 16}},
        {10, 100, 45, true, CMatrix2x2(), {16, 16}},
        {10, 50, 0, true, CMatrix2x2(), {10, 10}},
        {10, 100, 0, false, CMatrix2x2(2.0, 0.0, 0.0, 1.0), {20, 10}},
        {0, 100, 0, false, CMatrix2x2(), {1, 1}},
        {0, 0, 0, false, CMatrix2x2(), {1, 1}},
    };
    for (const Case& c : cases)
    {
        CBrushDescriptor d;
        d.SetParam(BRUSH_PARAM_SIZE, c.size);
        d.SetParam(BRUSH_PARAM_ASPECT, c.aspect);
        d.SetParam(BRUSH_PARAM_ANGLE, c.angle);
        if (c.angleOnly)
            d.SetDynamics(DYN_TARGET_ANGLE, DYN_SOURCE_RANDOM, 50);
        EXPECT_EQ(c.angleOnly, d.HasAngleOnlyDynamics());
        d.PreMultiplyTransform(c.extra);
        EXPECT_EQ(c.expected, d.GetFootprint(0)) << c.size << " " << c.aspect << " " << c.angle;
        EXPECT_EQ(CIntRect(0, 0, c.expected.x, c.expected.y), d.GetFootprintRect(0));
    }
    CBrushDescriptor d;
    d.SetParam(BRUSH_PARAM_SIZE, 10);
    d.SetParam(BRUSH_PARAM_ASPECT, 100);
    EXPECT_EQ(CIntPoint(30, 10), d.GetFootprint(CMatrix2x2(3.0, 0.0, 0.0, 1.0), 0));
    EXPECT_EQ(CRealPoint(10.0, 0.0), d.GetFootprintGrowth(CMatrix2x2(3.0, 0.0, 0.0, 1.0), 0));
}

TEST(BrushDescriptorTest, VariationFlagsAndRecordSizes)
{
    struct Case
    {
        int target, source, value, bleed;
        int flags;
    };
    const Case cases[] = {
        {-1, 0, 0, 0, 0},
        {-1, 0, 0, 5, DAB_VARY_COLOR},
        {DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, 10, 0, DAB_VARY_SIZE},
        {DYN_TARGET_ANGLE, DYN_SOURCE_RANDOM, 10, 0, DAB_VARY_SIZE},
        {DYN_TARGET_CONCENTRATION, DYN_SOURCE_SPEED, 1, 0, DAB_VARY_CONCENTRATION},
        {DYN_TARGET_BLACKNESS, DYN_SOURCE_VERTICAL, 100, 0, DAB_VARY_BLACKNESS},
        {DYN_TARGET_SCATTER, DYN_SOURCE_RANDOM, 100, 0, 0},
        {DYN_TARGET_HUE, DYN_SOURCE_HORIZONTAL, 1, 0, DAB_VARY_COLOR},
        {DYN_TARGET_LIGHTNESS, DYN_SOURCE_RANDOM, 1, 0, DAB_VARY_COLOR},
        {DYN_TARGET_SATURATION, DYN_SOURCE_PRESSURE, 1, 7, DAB_VARY_COLOR},
        // Only entries above 0 count.
        {DYN_TARGET_SIZE, DYN_SOURCE_RANDOM, -20, 0, 0},
    };
    for (const Case& c : cases)
    {
        CBrushDescriptor d;
        if (c.target >= 0)
            d.SetDynamics(c.target, c.source, c.value);
        d.SetParam(BRUSH_PARAM_BLEED, c.bleed);
        EXPECT_EQ(c.flags, d.GetVariationFlags()) << c.target << " " << c.source;
    }
    CBrushDescriptor all;
    for (int t : {DYN_TARGET_SIZE, DYN_TARGET_CONCENTRATION, DYN_TARGET_BLACKNESS, DYN_TARGET_HUE})
        all.SetDynamics(t, DYN_SOURCE_RANDOM, 30);
    EXPECT_EQ(15, all.GetVariationFlags());
    EXPECT_EQ(11, GetDabRecordVariationSize(all.GetVariationFlags()));
    EXPECT_EQ(17, GetStrokeDabRecordLength(all.GetVariationFlags()));
    EXPECT_EQ(18, GetDynamicDabRecordLength(all.GetVariationFlags()));
    EXPECT_EQ(6, GetStrokeDabRecordLength(0));
    EXPECT_EQ(6, GetDynamicDabRecordLength(0));
}

TEST(BrushDescriptorTest, DynamicsPredicates)
{
    CBrushDescriptor d;
    EXPECT_FALSE(d.HasDirectionDynamics());
    d.SetDynamics(DYN_TARGET_SCATTER, DYN_SOURCE_VERTICAL, 5);
    EXPECT_TRUE(d.HasDirectionDynamics());
    EXPECT_FALSE(d.HasColorDynamics());
    d.SetDynamics(DYN_TARGET_ANGLE, DYN_SOURCE_PRESSURE, 5);
    EXPECT_TRUE(d.HasAngleDynamics());
    EXPECT_TRUE(d.HasAngleOnlyDynamics());
    d.SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, 5);
    EXPECT_FALSE(d.HasAngleOnlyDynamics());
    d.SetParam(BRUSH_PARAM_ANTI_ALIASING, 1);
    EXPECT_TRUE(d.IsAntiAliased());
}

TEST(BrushDescriptorTest, ComparisonsAndParameterCopies)
{
    CBrushDescriptor a = Distinct();
    CBrushDescriptor b = a;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.DabShapeDiffers(b));
    EXPECT_FALSE(a.TablesDiffer(b));

    b.SetParam(BRUSH_PARAM_OPACITY, 1);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_FALSE(a.DabShapeDiffers(b));
    b = a;
    b.SetParam(BRUSH_PARAM_NUM_SIZES, 40);
    EXPECT_TRUE(a.DabShapeDiffers(b));
    b = a;
    b.SetSizeScale(3);
    EXPECT_TRUE(a.DabShapeDiffers(b));
    b = a;
    b.SetParam(BRUSH_PARAM_TEXTURE, 1);
    EXPECT_TRUE(a.TablesDiffer(b));
    EXPECT_FALSE(a.DabShapeDiffers(b));
    b = a;
    b.PreMultiplyTransform(CMatrix2x2(2.0, 0.0, 0.0, 2.0));
    EXPECT_FALSE(a.Equals(b));

    // Angle-only dynamics render rotations in place of sizes.
    CBrushDescriptor plain;
    CBrushDescriptor rotating;
    rotating.SetDynamics(DYN_TARGET_ANGLE, DYN_SOURCE_RANDOM, 10);
    EXPECT_TRUE(plain.DabShapeDiffers(rotating));

    CBrushDescriptor target;
    target.SetSizeScale(5);
    target.CopyParametersFrom(a);
    EXPECT_EQ(5, target.GetSizeScale());
    EXPECT_TRUE(target.GetTransform().IsIdentity());
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        EXPECT_EQ(a.GetParam(i), target.GetParam(i));
    EXPECT_EQ(a.GetDynamics(7, 4), target.GetDynamics(7, 4));
}

} // namespace
