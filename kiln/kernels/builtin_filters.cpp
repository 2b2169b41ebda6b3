#include "kiln/kernels/builtin_filters.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/swap_files.h"

#include <algorithm>
#include <cmath>

CServiceSlot<IFilterDocumentHost> g_filterDocumentHostService("filter document host");
CServiceSlot<IFilterParameterDialog> g_filterParameterDialogService("filter parameter dialog");
CServiceSlot<IFilterMenuLists> g_filterMenuListsService("filter menu lists");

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
    BuiltinFilterCallback m_callback;
    int m_colorMode; // -1 for every mode
    int m_title;
    int m_operation;
    int m_fieldCount;
    CFieldRow m_fields[3];
};

const CSpecRow g_specRows[] = {
    {OnFilterSharpen, -1, 3347, OP_COMPOUND_SHARPEN, 1, {{9011, 2400, 1, 10, 10, 0}}},
    {OnFilterSharpenLuminosity, -1, 3349, OP_SHARPEN_LUMINOSITY, 1, {{9011, 2404, 1, 10, 10, 0}}},
    {OnFilterUnsharpMask,
     -1,
     3348,
     OP_UNSHARP_MASK,
     3,
     {{9011, 2401, 1, 500, 50, 0}, {9016, 2403, 1, 32, 3, 0}, {9019, 2402, 0, 255, 0, 0}}},
    {OnFilterSimpleBlur, -1, 3335, OP_COMPOUND_SIMPLE_BLUR, 1, {{9011, 2370, 1, 10, 10, 0}}},
    {OnFilterGaussianBlur, -1, 3336, OP_COMPOUND_GAUSSIAN_BLUR, 1, {{9011, 2371, 1, 128, 3, 0}}},
    {OnFilterRadialBlur,
     -1,
     3338,
     OP_RADIAL_BLUR,
     2,
     {{9012, 2375, -180, 180, 30, 0}, {9014, 2376, 1, 10, 3, 0}}},
    {OnFilterMotionBlur,
     -1,
     3337,
     OP_MOTION_BLUR,
     3,
     {{9012, 2372, -180, 180, 45, 0}, {9013, 2373, 1, 32, 4, 0}, {9014, 2374, 1, 10, 3, 0}}},
    {OnFilterAddNoise, -1, 3345, OP_ADD_NOISE, 1, {{9011, 2390, 1, 100, 50, 0}}},
    {OnFilterHlsNoise,
     -1,
     3346,
     OP_HLS_NOISE,
     3,
     {{9008, 2392, 0, 100, 0, 0}, {9009, 2393, 1, 100, 50, 0}, {9010, 2394, 0, 100, 0, 0}}},
    {OnFilterCylinder, -1, 3340, OP_CYLINDER, 1, {{9011, 2380, 1, 100, 50, 0}}},
    {OnFilterFishEye, -1, 3341, OP_FISH_EYE, 1, {{9011, 2381, -100, 100, 50, 0}}},
    {OnFilterRipple,
     -1,
     3342,
     OP_RIPPLE,
     2,
     {{9017, 2382, 1, 100, 20, 0}, {9018, 2383, 1, 100, 20, 0}}},
    {OnFilterWave,
     -1,
     3343,
     OP_WAVE,
     2,
     {{9017, 2382, 1, 100, 20, 0}, {9018, 2383, 1, 100, 20, 0}}},
    {OnFilterWhirlpool, -1, 3344, OP_WHIRLPOOL, 1, {{9012, 2384, -999, 999, 360, 0}}},
    {OnFilterDiffuse, -1, 3352, OP_DIFFUSE, 1, {{9011, 2415, 1, 32, 5, 0}}},
    {OnFilterEmboss,
     -1,
     3351,
     OP_EMBOSS,
     3,
     {{9020, 2412, 1, 10, 1, 0}, {9012, 2413, -180, 180, 45, 0}, {9001, 2414, 1, 200, 100, 0}}},
    {OnFilterGlowingEdge,
     -1,
     3350,
     OP_GLOWING_EDGE,
     2,
     {{9011, 2410, 1, 10, 5, 1}, {9016, 2411, 1, 10, 3, 1}}},
    {OnFilterMosaic,
     -1,
     3353,
     OP_MOSAIC,
     2,
     {{9021, 2416, 2, 32, 10, 0}, {9022, 2417, 2, 32, 10, 0}}},
    {OnFilterPosterize, -1, 3354, OP_POSTERIZE, 1, {{9015, 2418, 2, 32, 2, 0}}},
    {OnFilterTint,
     COLOR_MODE_RGB,
     3355,
     OP_TINT,
     3,
     {{9002, 2470, 0, 255, 255, 0}, {9003, 2471, 0, 255, 0, 0}, {9004, 2472, 0, 255, 0, 0}}},
    {OnFilterTint,
     COLOR_MODE_CMYK,
     3355,
     OP_TINT,
     3,
     {{9005, 2473, 0, 100, 100, 0}, {9006, 2474, 0, 100, 0, 0}, {9007, 2475, 0, 100, 0, 0}}},
    {OnFilterMaximum, -1, 3361, OP_MAXIMUM, 1, {{9016, 2422, 1, 5, 1, 0}}},
    {OnFilterMinimum, -1, 3363, OP_MINIMUM, 1, {{9016, 2423, 1, 5, 1, 0}}},
    {OnFilterMedian,
     -1,
     3362,
     OP_MEDIAN,
     2,
     {{9016, 2424, 1, 5, 1, 0}, {9019, 2391, 0, 100, 50, 0}}},
    {OnFilterOffset,
     -1,
     3360,
     OP_OFFSET,
     2,
     {{9023, 2420, -999, 999, 0, 0}, {9024, 2421, -999, 999, 0, 0}}},
    {OnFilterThreshold, -1, 3364, OP_THRESHOLD, 1, {{9019, 2425, 1, 255, 128, 0}}},
};

const CBuiltinFilterEntry g_entries[BUILTIN_FILTER_COUNT] = {
    {3700, 3710, OnFilterSharpen},      {3700, 3711, OnFilterSharpenLuminosity},
    {3700, 3712, OnFilterUnsharpMask},  {3701, 3713, OnFilterSimpleBlur},
    {3701, 3714, OnFilterGaussianBlur}, {3701, 3715, OnFilterRadialBlur},
    {3701, 3716, OnFilterMotionBlur},   {3702, 3717, OnFilterAddNoise},
    {3702, 3718, OnFilterHlsNoise},     {3703, 3719, OnFilterCylinder},
    {3703, 3720, OnFilterFishEye},      {3703, 3721, OnFilterRipple},
    {3703, 3722, OnFilterWave},         {3703, 3723, OnFilterWhirlpool},
    {3704, 3724, OnFilterColorize},     {3704, 3725, OnFilterDiffuse},
    {3704, 3726, OnFilterEmboss},       {3704, 3727, OnFilterFindEdge},
    {3704, 3728, OnFilterGlowingEdge},  {3704, 3729, OnFilterMosaic},
    {3704, 3730, OnFilterPosterize},    {3704, 3731, OnFilterSolarize},
    {3704, 3732, OnFilterTint},         {3705, 3733, OnFilterMaximum},
    {3705, 3734, OnFilterMinimum},      {3705, 3735, OnFilterMedian},
    {3705, 3736, OnFilterOffset},       {3705, 3737, OnFilterThreshold},
};

IFilterDocumentHost* Host()
{
    return g_filterDocumentHostService.Require();
}

CImageDocument* ActiveDocument()
{
    IFilterDocumentHost* host = Host();
    return host ? host->GetActiveDocument() : nullptr;
}

// Also the refusal when the host is missing (already reported): then nothing sounds.
void Beep()
{
    if (IFilterDocumentHost* host = g_filterDocumentHostService.Get())
        host->SoundBeep();
}

// The rest are reached only with a document, so with the host.
int CommitTransforms(CImageDocument* document)
{
    return Host()->CommitTransforms(document);
}

void BeginObjectEdit(CImageDocument* document)
{
    Host()->BeginObjectEdit(document);
}

int DocumentColorMode(CImageDocument* document)
{
    return Host()->GetColorMode(document);
}

int GuardFilterRun(CImageDocument* document)
{
    return Host()->CheckSwapForFilterRun(document);
}

int GuardSelectedObjects(CImageDocument* document)
{
    return Host()->CheckSwapForSelectedObjects(document);
}

const CSpecRow* FindSpecRow(BuiltinFilterCallback callback, int colorMode)
{
    for (const CSpecRow& row : g_specRows)
        if (row.m_callback == callback && (row.m_colorMode < 0 || row.m_colorMode == colorMode))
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

int RunSpec(const CFilterParamSpec& s)
{
    return RunBuiltinFilter(s.m_title, s.m_labels, s.m_minimums, s.m_maximums, s.m_defaults,
                            s.m_tenths, s.m_keys, s.m_operation);
}

// A callback with parameters: document and swap guard, then the common path.
int RunParameterFilter(BuiltinFilterCallback callback, bool beepWithoutDocument,
                       bool selectedObjectsGuard)
{
    CFilterParamSpec spec;
    CImageDocument* document = ActiveDocument();
    if (!document)
    {
        if (beepWithoutDocument)
            Beep();
        return 0;
    }
    const CSpecRow* row = FindSpecRow(callback, DocumentColorMode(document));
    if (!row)
    {
        // Tint in a mode other than RGB and CMYK.
        Beep();
        return 0;
    }
    FillSpec(*row, &spec);
    if (!(selectedObjectsGuard ? GuardSelectedObjects(document) : GuardFilterRun(document)))
        return 0;
    return RunSpec(spec);
}

// Find Edge and Solarize: recorded at once on the selected objects.
int RecordWithoutParameters(CImageDocument* document, int operation, int documentRefresh)
{
    BeginObjectEdit(document);
    IFilterDocumentHost* host = Host();
    host->CheckpointSelectedObjects(document);
    int result = host->ApplyToSelectedObjects(document, operation, nullptr, 0);
    host->RefreshAfterFilter(document, documentRefresh);
    return result;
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

int RegisterBuiltinFilters(CApplication* application)
{
    IFilterMenuLists* lists = g_filterMenuListsService.Require();
    if (!lists)
        return 0;
    int index = lists->GetFilterCount(application);
    int result = 1;
    for (const CBuiltinFilterEntry& entry : g_entries)
    {
        char category[256] = "";
        char menuText[256] = "";
        LoadResString(static_cast<UINT>(entry.m_categoryId), category, sizeof(category));
        LoadResString(static_cast<UINT>(entry.m_menuTextId), menuText, sizeof(menuText));
        if (!lists->AddFilter(application, category, menuText, BUILTIN_FILTER_MODULE, index,
                              entry.m_callback, nullptr))
            result = 0;
    }
    return result;
}

// The active document with its pending transforms committed; without a document the refusal
// beeps.
static CImageDocument* DocumentReadyForFilter()
{
    CImageDocument* document = ActiveDocument();
    if (!document)
    {
        Beep();
        return nullptr;
    }
    return CommitTransforms(document) ? document : nullptr;
}

int RunBuiltinFilter(int title, const int* labels, const double* minimums, const double* maximums,
                     const double* defaults, const int* tenths, const int* keys, int operation)
{
    CImageDocument* document = DocumentReadyForFilter();
    if (!document)
        return 0;
    // The undo is prepared by the dialog once it records: a cancelled dialog leaves it.
    int selected = Host()->CountSelectedObjects(document);
    if (selected <= 0)
    {
        Beep();
        return 0;
    }
    IFilterParameterDialog* dialog = g_filterParameterDialogService.Require();
    if (!dialog)
        return 0;
    CFilterParamSpec spec;
    spec.m_title = title;
    spec.m_operation = operation;
    for (int i = 0; i < FILTER_PARAM_FIELDS; ++i)
    {
        spec.m_labels[i] = labels[i];
        spec.m_minimums[i] = minimums[i];
        spec.m_maximums[i] = maximums[i];
        spec.m_defaults[i] = defaults[i];
        spec.m_tenths[i] = tenths[i];
        spec.m_keys[i] = keys[i];
    }
    return dialog->ShowParameterDialog(document, spec);
}

void BeginFilterEdit(CImageDocument* document)
{
    if (DocumentColorMode(document) == COLOR_MODE_INDEXED)
        Host()->RecordColorTableUndo(document);
    else
        BeginObjectEdit(document);
}

int GetBuiltinFilterSpec(BuiltinFilterCallback callback, int colorMode, CFilterParamSpec* spec)
{
    const CSpecRow* row = FindSpecRow(callback, colorMode);
    if (!row)
        return 0;
    FillSpec(*row, spec);
    return 1;
}

int IsBuiltinFilterAvailable(BuiltinFilterCallback callback)
{
    if (callback != OnFilterColorize)
        return 1;
    IFilterDocumentHost* host = g_filterDocumentHostService.Get();
    return host && host->CanApplyGradient();
}

int HandleFilterCommand(int)
{
    return 0;
}

int OnFilterSharpen()
{
    return RunParameterFilter(OnFilterSharpen, true, false);
}

int OnFilterSharpenLuminosity()
{
    return RunParameterFilter(OnFilterSharpenLuminosity, true, false);
}

int OnFilterUnsharpMask()
{
    return RunParameterFilter(OnFilterUnsharpMask, true, false);
}

int OnFilterSimpleBlur()
{
    return RunParameterFilter(OnFilterSimpleBlur, true, false);
}

int OnFilterGaussianBlur()
{
    return RunParameterFilter(OnFilterGaussianBlur, true, false);
}

int OnFilterRadialBlur()
{
    return RunParameterFilter(OnFilterRadialBlur, true, false);
}

int OnFilterMotionBlur()
{
    return RunParameterFilter(OnFilterMotionBlur, true, false);
}

int OnFilterAddNoise()
{
    return RunParameterFilter(OnFilterAddNoise, true, false);
}

int OnFilterHlsNoise()
{
    return RunParameterFilter(OnFilterHlsNoise, true, false);
}

int OnFilterCylinder()
{
    return RunParameterFilter(OnFilterCylinder, true, false);
}

int OnFilterFishEye()
{
    // The one entry that stays silent without a document.
    return RunParameterFilter(OnFilterFishEye, false, false);
}

int OnFilterRipple()
{
    return RunParameterFilter(OnFilterRipple, true, false);
}

int OnFilterWave()
{
    return RunParameterFilter(OnFilterWave, true, false);
}

int OnFilterWhirlpool()
{
    return RunParameterFilter(OnFilterWhirlpool, true, false);
}

int OnFilterColorize()
{
    if (ActiveDocument() && !IsBuiltinFilterAvailable(OnFilterColorize))
    {
        Beep();
        return 0;
    }
    CImageDocument* document = DocumentReadyForFilter();
    if (!document)
        return 0;
    BeginObjectEdit(document);
    return Host()->ApplyGradient(document, CRealPoint(0, 0), CRealPoint(0, 0), 1);
}

int OnFilterDiffuse()
{
    return RunParameterFilter(OnFilterDiffuse, true, false);
}

int OnFilterEmboss()
{
    return RunParameterFilter(OnFilterEmboss, true, false);
}

int OnFilterFindEdge()
{
    CImageDocument* document = DocumentReadyForFilter();
    if (!document)
        return 0;
    return RecordWithoutParameters(document, OP_COMPOUND_FIND_EDGE, 0);
}

int OnFilterGlowingEdge()
{
    return RunParameterFilter(OnFilterGlowingEdge, true, false);
}

int OnFilterMosaic()
{
    return RunParameterFilter(OnFilterMosaic, true, false);
}

int OnFilterPosterize()
{
    return RunParameterFilter(OnFilterPosterize, true, true);
}

int OnFilterSolarize()
{
    CImageDocument* document = DocumentReadyForFilter();
    if (!document || !GuardSelectedObjects(document))
        return 0;
    return RecordWithoutParameters(document, OP_SOLARIZE, 1);
}

int OnFilterTint()
{
    return RunParameterFilter(OnFilterTint, true, true);
}

int OnFilterMaximum()
{
    return RunParameterFilter(OnFilterMaximum, true, false);
}

int OnFilterMinimum()
{
    return RunParameterFilter(OnFilterMinimum, true, false);
}

int OnFilterMedian()
{
    return RunParameterFilter(OnFilterMedian, true, false);
}

int OnFilterOffset()
{
    return RunParameterFilter(OnFilterOffset, true, false);
}

int OnFilterThreshold()
{
    return RunParameterFilter(OnFilterThreshold, true, false);
}
