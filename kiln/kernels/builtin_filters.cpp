#include "kiln/kernels/builtin_filters.h"

#include "kiln/color/color_modes.h"
#include "kiln/operations/operation_ids.h"

#include <algorithm>
#include <cmath>

namespace
{

struct CFieldRow
{
    int m_label;
    int m_key;
    double m_minimum;
    double m_maximum;
    double m_default;
    int m_tenths;
};

struct CSpecRow
{
    int m_filter;
    int m_colorMode; // -1 for every mode
    int m_title;
    int m_operation;
    int m_fieldCount;
    CFieldRow m_fields[3];
};

const CSpecRow g_specRows[] = {
    {BUILTIN_FILTER_SHARPEN, -1, 3347, OP_COMPOUND_SHARPEN, 1, {{9011, 2400, 1, 10, 10, 0}}},
    {BUILTIN_FILTER_SHARPEN_LUMINOSITY,
     -1,
     3349,
     OP_SHARPEN_LUMINOSITY,
     1,
     {{9011, 2404, 1, 10, 10, 0}}},
    {BUILTIN_FILTER_UNSHARP_MASK,
     -1,
     3348,
     OP_UNSHARP_MASK,
     3,
     {{9011, 2401, 1, 500, 50, 0}, {9016, 2403, 1, 32, 3, 0}, {9019, 2402, 0, 255, 0, 0}}},
    {BUILTIN_FILTER_SIMPLE_BLUR,
     -1,
     3335,
     OP_COMPOUND_SIMPLE_BLUR,
     1,
     {{9011, 2370, 1, 10, 10, 0}}},
    {BUILTIN_FILTER_GAUSSIAN_BLUR,
     -1,
     3336,
     OP_COMPOUND_GAUSSIAN_BLUR,
     1,
     {{9011, 2371, 1, 128, 3, 0}}},
    {BUILTIN_FILTER_RADIAL_BLUR,
     -1,
     3338,
     OP_RADIAL_BLUR,
     2,
     {{9012, 2375, -180, 180, 30, 0}, {9014, 2376, 1, 10, 3, 0}}},
    {BUILTIN_FILTER_MOTION_BLUR,
     -1,
     3337,
     OP_MOTION_BLUR,
     3,
     {{9012, 2372, -180, 180, 45, 0}, {9013, 2373, 1, 32, 4, 0}, {9014, 2374, 1, 10, 3, 0}}},
    {BUILTIN_FILTER_ADD_NOISE, -1, 3345, OP_ADD_NOISE, 1, {{9011, 2390, 1, 100, 50, 0}}},
    {BUILTIN_FILTER_HLS_NOISE,
     -1,
     3346,
     OP_HLS_NOISE,
     3,
     {{9008, 2392, 0, 100, 0, 0}, {9009, 2393, 1, 100, 50, 0}, {9010, 2394, 0, 100, 0, 0}}},
    {BUILTIN_FILTER_CYLINDER, -1, 3340, OP_CYLINDER, 1, {{9011, 2380, 1, 100, 50, 0}}},
    {BUILTIN_FILTER_FISH_EYE, -1, 3341, OP_FISH_EYE, 1, {{9011, 2381, -100, 100, 50, 0}}},
    {BUILTIN_FILTER_RIPPLE,
     -1,
     3342,
     OP_RIPPLE,
     2,
     {{9017, 2382, 1, 100, 20, 0}, {9018, 2383, 1, 100, 20, 0}}},
    {BUILTIN_FILTER_WAVE,
     -1,
     3343,
     OP_WAVE,
     2,
     {{9017, 2382, 1, 100, 20, 0}, {9018, 2383, 1, 100, 20, 0}}},
    {BUILTIN_FILTER_WHIRLPOOL, -1, 3344, OP_WHIRLPOOL, 1, {{9012, 2384, -999, 999, 360, 0}}},
    {BUILTIN_FILTER_DIFFUSE, -1, 3352, OP_DIFFUSE, 1, {{9011, 2415, 1, 32, 5, 0}}},
    {BUILTIN_FILTER_EMBOSS,
     -1,
     3351,
     OP_EMBOSS,
     3,
     {{9020, 2412, 1, 10, 1, 0}, {9012, 2413, -180, 180, 45, 0}, {9001, 2414, 1, 200, 100, 0}}},
    {BUILTIN_FILTER_GLOWING_EDGE,
     -1,
     3350,
     OP_GLOWING_EDGE,
     2,
     {{9011, 2410, 1, 10, 5, 1}, {9016, 2411, 1, 10, 3, 1}}},
    {BUILTIN_FILTER_MOSAIC,
     -1,
     3353,
     OP_MOSAIC,
     2,
     {{9021, 2416, 2, 32, 10, 0}, {9022, 2417, 2, 32, 10, 0}}},
    {BUILTIN_FILTER_POSTERIZE, -1, 3354, OP_POSTERIZE, 1, {{9015, 2418, 2, 32, 2, 0}}},
    {BUILTIN_FILTER_TINT,
     COLOR_MODE_RGB,
     3355,
     OP_TINT,
     3,
     {{9002, 2470, 0, 255, 255, 0}, {9003, 2471, 0, 255, 0, 0}, {9004, 2472, 0, 255, 0, 0}}},
    {BUILTIN_FILTER_TINT,
     COLOR_MODE_CMYK,
     3355,
     OP_TINT,
     3,
     {{9005, 2473, 0, 100, 100, 0}, {9006, 2474, 0, 100, 0, 0}, {9007, 2475, 0, 100, 0, 0}}},
    {BUILTIN_FILTER_MAXIMUM, -1, 3361, OP_MAXIMUM, 1, {{9016, 2422, 1, 5, 1, 0}}},
    {BUILTIN_FILTER_MINIMUM, -1, 3363, OP_MINIMUM, 1, {{9016, 2423, 1, 5, 1, 0}}},
    {BUILTIN_FILTER_MEDIAN,
     -1,
     3362,
     OP_MEDIAN,
     2,
     {{9016, 2424, 1, 5, 1, 0}, {9019, 2391, 0, 100, 50, 0}}},
    {BUILTIN_FILTER_OFFSET,
     -1,
     3360,
     OP_OFFSET,
     2,
     {{9023, 2420, -999, 999, 0, 0}, {9024, 2421, -999, 999, 0, 0}}},
    {BUILTIN_FILTER_THRESHOLD, -1, 3364, OP_THRESHOLD, 1, {{9019, 2425, 1, 255, 128, 0}}},
};

const CBuiltinFilterEntry g_entries[BUILTIN_FILTER_COUNT] = {
    {3700, 3710}, {3700, 3711}, {3700, 3712}, {3701, 3713}, {3701, 3714}, {3701, 3715},
    {3701, 3716}, {3702, 3717}, {3702, 3718}, {3703, 3719}, {3703, 3720}, {3703, 3721},
    {3703, 3722}, {3703, 3723}, {3704, 3724}, {3704, 3725}, {3704, 3726}, {3704, 3727},
    {3704, 3728}, {3704, 3729}, {3704, 3730}, {3704, 3731}, {3704, 3732}, {3705, 3733},
    {3705, 3734}, {3705, 3735}, {3705, 3736}, {3705, 3737},
};

const CSpecRow* FindSpecRow(int filter, int colorMode)
{
    for (const CSpecRow& row : g_specRows)
        if (row.m_filter == filter && (row.m_colorMode < 0 || row.m_colorMode == colorMode))
            return &row;
    return nullptr;
}

void FillSpec(const CSpecRow& row, CFilterParamSpec* spec)
{
    *spec = CFilterParamSpec();
    spec->m_title = row.m_title;
    spec->m_operation = row.m_operation;
    for (int i = 0; i < row.m_fieldCount; ++i)
    {
        const CFieldRow& f = row.m_fields[i];
        spec->m_labels[i] = f.m_label;
        spec->m_keys[i] = f.m_key;
        spec->m_minimums[i] = f.m_minimum;
        spec->m_maximums[i] = f.m_maximum;
        spec->m_defaults[i] = f.m_default;
        spec->m_tenths[i] = f.m_tenths;
    }
}

} // namespace

int CFilterParamSpec::GetFieldCount() const
{
    int n = 0;
    while (n < FILTER_PARAM_FIELDS && m_labels[n] != 0)
        ++n;
    return n;
}

double FilterFieldStartValue(const CFilterParamSpec& spec, int field, bool hasStored, double stored)
{
    if (field < 0 || field >= FILTER_PARAM_FIELDS)
        return 0;
    double v = hasStored ? stored : spec.m_defaults[field];
    return std::clamp(v, spec.m_minimums[field], spec.m_maximums[field]);
}

std::int32_t FilterFieldRecordValue(const CFilterParamSpec& spec, int field, double value)
{
    if (field < 0 || field >= FILTER_PARAM_FIELDS)
        return 0;
    double v = std::clamp(value, spec.m_minimums[field], spec.m_maximums[field]);
    if (spec.m_tenths[field])
        v *= 10;
    return static_cast<std::int32_t>(std::trunc(v));
}

const CBuiltinFilterEntry* GetBuiltinFilterEntries()
{
    return g_entries;
}

int GetBuiltinFilterSpec(int filter, int colorMode, CFilterParamSpec* spec)
{
    const CSpecRow* row = FindSpecRow(filter, colorMode);
    if (!row)
        return 0;
    FillSpec(*row, spec);
    return 1;
}
