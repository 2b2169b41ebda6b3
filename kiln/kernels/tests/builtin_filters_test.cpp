// The built-in filters' own rows: what they are registered with and what their parameter
// dialogs describe.
#include "kiln/kernels/builtin_filters.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/operation_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Text(int id)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(id), text, sizeof text);
    return text;
}

TEST(BuiltinFiltersTest, TwentyEightRegistrationRowsInMenuOrder)
{
    const CBuiltinFilterEntry* entries = GetBuiltinFilterEntries();
    for (int i = 0; i < BUILTIN_FILTER_COUNT; ++i)
        EXPECT_EQ(entries[i].m_menuTextId, 3710 + i);
    EXPECT_EQ(entries[BUILTIN_FILTER_SHARPEN].m_categoryId, 3700);
    EXPECT_EQ(entries[BUILTIN_FILTER_SIMPLE_BLUR].m_categoryId, 3701);
    EXPECT_EQ(entries[BUILTIN_FILTER_HLS_NOISE].m_categoryId, 3702);
    EXPECT_EQ(entries[BUILTIN_FILTER_WHIRLPOOL].m_categoryId, 3703);
    EXPECT_EQ(entries[BUILTIN_FILTER_COLORIZE].m_categoryId, 3704);
    EXPECT_EQ(entries[BUILTIN_FILTER_TINT].m_categoryId, 3704);
    EXPECT_EQ(entries[BUILTIN_FILTER_THRESHOLD].m_categoryId, 3705);
    EXPECT_EQ(Text(entries[BUILTIN_FILTER_SHARPEN].m_categoryId), "&Sharpen");
    EXPECT_EQ(Text(entries[BUILTIN_FILTER_SHARPEN].m_menuTextId), "&Basic...");
    EXPECT_EQ(Text(entries[BUILTIN_FILTER_WHIRLPOOL].m_categoryId), "&Distort");
    EXPECT_EQ(Text(entries[BUILTIN_FILTER_WHIRLPOOL].m_menuTextId), "Whirl&pool...");
    EXPECT_EQ(Text(entries[BUILTIN_FILTER_THRESHOLD].m_categoryId), "&Other");
    EXPECT_EQ(Text(entries[BUILTIN_FILTER_THRESHOLD].m_menuTextId), "&Threshold...");
}

TEST(BuiltinFiltersTest, ParameterTableRows)
{
    struct Case
    {
        int filter;
        int mode, title, operation, fields, label0, key0;
        double min0, max0, def0;
        int key1;
    };
    const Case cases[] = {
        {BUILTIN_FILTER_SHARPEN, 0, 3347, OP_COMPOUND_SHARPEN, 1, 9011, 2400, 1, 10, 10, 0},
        {BUILTIN_FILTER_SHARPEN_LUMINOSITY, 0, 3349, OP_SHARPEN_LUMINOSITY, 1, 9011, 2404, 1, 10,
         10, 0},
        {BUILTIN_FILTER_UNSHARP_MASK, 0, 3348, OP_UNSHARP_MASK, 3, 9011, 2401, 1, 500, 50, 2403},
        {BUILTIN_FILTER_SIMPLE_BLUR, 0, 3335, OP_COMPOUND_SIMPLE_BLUR, 1, 9011, 2370, 1, 10, 10, 0},
        {BUILTIN_FILTER_GAUSSIAN_BLUR, 0, 3336, OP_COMPOUND_GAUSSIAN_BLUR, 1, 9011, 2371, 1, 128, 3,
         0},
        {BUILTIN_FILTER_RADIAL_BLUR, 0, 3338, OP_RADIAL_BLUR, 2, 9012, 2375, -180, 180, 30, 2376},
        {BUILTIN_FILTER_MOTION_BLUR, 0, 3337, OP_MOTION_BLUR, 3, 9012, 2372, -180, 180, 45, 2373},
        {BUILTIN_FILTER_ADD_NOISE, 0, 3345, OP_ADD_NOISE, 1, 9011, 2390, 1, 100, 50, 0},
        {BUILTIN_FILTER_HLS_NOISE, 0, 3346, OP_HLS_NOISE, 3, 9008, 2392, 0, 100, 0, 2393},
        {BUILTIN_FILTER_CYLINDER, 0, 3340, OP_CYLINDER, 1, 9011, 2380, 1, 100, 50, 0},
        {BUILTIN_FILTER_FISH_EYE, 0, 3341, OP_FISH_EYE, 1, 9011, 2381, -100, 100, 50, 0},
        {BUILTIN_FILTER_RIPPLE, 0, 3342, OP_RIPPLE, 2, 9017, 2382, 1, 100, 20, 2383},
        {BUILTIN_FILTER_WAVE, 0, 3343, OP_WAVE, 2, 9017, 2382, 1, 100, 20, 2383},
        {BUILTIN_FILTER_WHIRLPOOL, 0, 3344, OP_WHIRLPOOL, 1, 9012, 2384, -999, 999, 360, 0},
        {BUILTIN_FILTER_DIFFUSE, 0, 3352, OP_DIFFUSE, 1, 9011, 2415, 1, 32, 5, 0},
        {BUILTIN_FILTER_EMBOSS, 0, 3351, OP_EMBOSS, 3, 9020, 2412, 1, 10, 1, 2413},
        {BUILTIN_FILTER_GLOWING_EDGE, 0, 3350, OP_GLOWING_EDGE, 2, 9011, 2410, 1, 10, 5, 2411},
        {BUILTIN_FILTER_MOSAIC, 0, 3353, OP_MOSAIC, 2, 9021, 2416, 2, 32, 10, 2417},
        {BUILTIN_FILTER_POSTERIZE, 0, 3354, OP_POSTERIZE, 1, 9015, 2418, 2, 32, 2, 0},
        {BUILTIN_FILTER_TINT, COLOR_MODE_RGB, 3355, OP_TINT, 3, 9002, 2470, 0, 255, 255, 2471},
        {BUILTIN_FILTER_TINT, COLOR_MODE_CMYK, 3355, OP_TINT, 3, 9005, 2473, 0, 100, 100, 2474},
        {BUILTIN_FILTER_MAXIMUM, 0, 3361, OP_MAXIMUM, 1, 9016, 2422, 1, 5, 1, 0},
        {BUILTIN_FILTER_MINIMUM, 0, 3363, OP_MINIMUM, 1, 9016, 2423, 1, 5, 1, 0},
        {BUILTIN_FILTER_MEDIAN, 0, 3362, OP_MEDIAN, 2, 9016, 2424, 1, 5, 1, 2391},
        {BUILTIN_FILTER_OFFSET, 0, 3360, OP_OFFSET, 2, 9023, 2420, -999, 999, 0, 2421},
        {BUILTIN_FILTER_THRESHOLD, 0, 3364, OP_THRESHOLD, 1, 9019, 2425, 1, 255, 128, 0},
    };
    for (const Case& c : cases)
    {
        CFilterParamSpec spec;
        ASSERT_TRUE(GetBuiltinFilterSpec(c.filter, c.mode, &spec)) << c.title;
        EXPECT_EQ(spec.m_title, c.title);
        EXPECT_EQ(spec.m_operation, c.operation) << c.title;
        EXPECT_EQ(spec.GetFieldCount(), c.fields) << c.title;
        EXPECT_EQ(spec.m_labels[0], c.label0) << c.title;
        EXPECT_EQ(spec.m_keys[0], c.key0) << c.title;
        EXPECT_EQ(spec.m_minimums[0], c.min0) << c.title;
        EXPECT_EQ(spec.m_maximums[0], c.max0) << c.title;
        EXPECT_EQ(spec.m_defaults[0], c.def0) << c.title;
        EXPECT_EQ(spec.m_keys[1], c.key1) << c.title;
        EXPECT_EQ(spec.m_tenths[0], c.filter == BUILTIN_FILTER_GLOWING_EDGE ? 1 : 0) << c.title;
    }
    CFilterParamSpec spec;
    EXPECT_FALSE(GetBuiltinFilterSpec(BUILTIN_FILTER_TINT, COLOR_MODE_GRAY, &spec));
    EXPECT_FALSE(GetBuiltinFilterSpec(BUILTIN_FILTER_SOLARIZE, COLOR_MODE_RGB, &spec));
    ASSERT_TRUE(GetBuiltinFilterSpec(BUILTIN_FILTER_MOTION_BLUR, 0, &spec));
    EXPECT_EQ(spec.m_keys[2], 2374);
    EXPECT_EQ(spec.m_maximums[2], 10);
    ASSERT_TRUE(GetBuiltinFilterSpec(BUILTIN_FILTER_EMBOSS, 0, &spec));
    EXPECT_EQ(spec.m_labels[2], 9001);
    EXPECT_EQ(spec.m_defaults[2], 100);
}

TEST(BuiltinFiltersTest, FieldStartAndRecordedValues)
{
    CFilterParamSpec glow, threshold, whirl;
    ASSERT_TRUE(GetBuiltinFilterSpec(BUILTIN_FILTER_GLOWING_EDGE, 0, &glow));
    ASSERT_TRUE(GetBuiltinFilterSpec(BUILTIN_FILTER_THRESHOLD, 0, &threshold));
    ASSERT_TRUE(GetBuiltinFilterSpec(BUILTIN_FILTER_WHIRLPOOL, 0, &whirl));
    EXPECT_EQ(FilterFieldRecordValue(glow, 0, 2.5), 25);
    EXPECT_EQ(FilterFieldRecordValue(glow, 1, 0.3), 10) << "held to the range first";
    EXPECT_EQ(FilterFieldStartValue(threshold, 0, false, 0), 128);
    EXPECT_EQ(FilterFieldStartValue(whirl, 0, false, 0), 360);
    EXPECT_EQ(FilterFieldStartValue(whirl, 0, true, 45), 45);
    EXPECT_EQ(FilterFieldStartValue(whirl, 0, true, 5000), 999);
    EXPECT_EQ(FilterFieldRecordValue(threshold, 0, 77.9), 77);
}

} // namespace
