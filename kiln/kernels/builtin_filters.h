// kiln's own filters in the Effects menu: the rows they are registered with in the filter
// category lists and the description of each filter's parameter dialog. The menu commands that
// check the document and open the dialog (or, for the three filters without parameters, record
// at once) are the application's.
#pragma once

#include <cstdint>

constexpr int FILTER_PARAM_FIELDS = 5;
constexpr int BUILTIN_FILTER_COUNT = 28;
// The module path that marks an entry of the filter lists as built in.
constexpr const char* BUILTIN_FILTER_MODULE = "Test";

// The built-in filters in their registration order.
enum BuiltinFilter
{
    BUILTIN_FILTER_SHARPEN,
    BUILTIN_FILTER_SHARPEN_LUMINOSITY,
    BUILTIN_FILTER_UNSHARP_MASK,
    BUILTIN_FILTER_SIMPLE_BLUR,
    BUILTIN_FILTER_GAUSSIAN_BLUR,
    BUILTIN_FILTER_RADIAL_BLUR,
    BUILTIN_FILTER_MOTION_BLUR,
    BUILTIN_FILTER_ADD_NOISE,
    BUILTIN_FILTER_HLS_NOISE,
    BUILTIN_FILTER_CYLINDER,
    BUILTIN_FILTER_FISH_EYE,
    BUILTIN_FILTER_RIPPLE,
    BUILTIN_FILTER_WAVE,
    BUILTIN_FILTER_WHIRLPOOL,
    BUILTIN_FILTER_COLORIZE,
    BUILTIN_FILTER_DIFFUSE,
    BUILTIN_FILTER_EMBOSS,
    BUILTIN_FILTER_FIND_EDGE,
    BUILTIN_FILTER_GLOWING_EDGE,
    BUILTIN_FILTER_MOSAIC,
    BUILTIN_FILTER_POSTERIZE,
    BUILTIN_FILTER_SOLARIZE,
    BUILTIN_FILTER_TINT,
    BUILTIN_FILTER_MAXIMUM,
    BUILTIN_FILTER_MINIMUM,
    BUILTIN_FILTER_MEDIAN,
    BUILTIN_FILTER_OFFSET,
    BUILTIN_FILTER_THRESHOLD,
};

// One filter's dialog: string ids of the caption, the labels and the settings keys; ranges and
// defaults per field; tenths = 1 for a field with one decimal place, recorded times 10; the
// operation to record (a negative id is a compound operation). The fields are the leading
// non-zero labels.
struct CFilterParamSpec
{
    int m_title = 0;
    int m_labels[FILTER_PARAM_FIELDS] = {};
    double m_minimums[FILTER_PARAM_FIELDS] = {};
    double m_maximums[FILTER_PARAM_FIELDS] = {};
    double m_defaults[FILTER_PARAM_FIELDS] = {};
    int m_tenths[FILTER_PARAM_FIELDS] = {};
    int m_keys[FILTER_PARAM_FIELDS] = {};
    int m_operation = 0;

    int GetFieldCount() const;
};

// The value a field starts at: the stored value when its key holds one, else the default,
// clamped to the field's range.
double FilterFieldStartValue(const CFilterParamSpec& spec, int field, bool hasStored,
                             double stored);
// The integer a field's value records: its integer part, of ten times the value for a tenths
// field.
std::int32_t FilterFieldRecordValue(const CFilterParamSpec& spec, int field, double value);

// One row of the registration table: the string ids of the category and of the menu text.
struct CBuiltinFilterEntry
{
    int m_categoryId;
    int m_menuTextId;
};

// The BUILTIN_FILTER_COUNT rows, in registration order (indexed by BuiltinFilter).
const CBuiltinFilterEntry* GetBuiltinFilterEntries();

// The description of a filter's dialog; Tint has one per colour mode (RGB 0, CMYK 1). 0 for a
// filter without parameters and for Tint in any other mode.
int GetBuiltinFilterSpec(int filter, int colorMode, CFilterParamSpec* spec);
