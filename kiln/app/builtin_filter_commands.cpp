#include "kiln/app/builtin_filter_commands.h"

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/window_procs.h"
#include "kiln/dialogs/parameter_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/image_document.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/swap_files.h"

namespace
{

// In registration order, beside the kernels' rows.
const BuiltinFilterCallback g_callbacks[BUILTIN_FILTER_COUNT] = {
    OnFilterSharpen,      OnFilterSharpenLuminosity,
    OnFilterUnsharpMask,  OnFilterSimpleBlur,
    OnFilterGaussianBlur, OnFilterRadialBlur,
    OnFilterMotionBlur,   OnFilterAddNoise,
    OnFilterHlsNoise,     OnFilterCylinder,
    OnFilterFishEye,      OnFilterRipple,
    OnFilterWave,         OnFilterWhirlpool,
    OnFilterColorize,     OnFilterDiffuse,
    OnFilterEmboss,       OnFilterFindEdge,
    OnFilterGlowingEdge,  OnFilterMosaic,
    OnFilterPosterize,    OnFilterSolarize,
    OnFilterTint,         OnFilterMaximum,
    OnFilterMinimum,      OnFilterMedian,
    OnFilterOffset,       OnFilterThreshold,
};

CImageDocument* ActiveDocument()
{
    return g_app ? g_app->GetActiveDocument() : nullptr;
}

// The gradient set's current gradient, the one the Tool Options palette shows.
int HasCurrentGradient()
{
    ICurrentGradient* current = g_currentGradientService.Get();
    return current && current->GetCurrentGradient() ? 1 : 0;
}

int RunSpec(const CFilterParamSpec& s)
{
    return RunBuiltinFilter(s.m_title, s.m_labels, s.m_minimums, s.m_maximums, s.m_defaults,
                            s.m_tenths, s.m_keys, s.m_operation);
}

// A callback with parameters: document and swap guard, then the common path.
int RunParameterFilter(int filter, bool beepWithoutDocument, bool selectedObjectsGuard)
{
    CFilterParamSpec spec;
    CImageDocument* document = ActiveDocument();
    if (!document)
    {
        if (beepWithoutDocument)
            SoundBeep();
        return 0;
    }
    if (!GetBuiltinFilterSpec(filter, document->GetColorMode(), &spec))
    {
        // Tint in a mode other than RGB and CMYK.
        SoundBeep();
        return 0;
    }
    if (!(selectedObjectsGuard ? CheckSwapForSelectedObjects(document)
                               : CheckSwapForFilterRun(document)))
        return 0;
    return RunSpec(spec);
}

// Find Edge and Solarize: recorded at once on the selected objects.
int RecordWithoutParameters(CImageDocument* document, int operation, int documentRefresh)
{
    document->BeginObjectEdit();
    CComposition* composition = document->GetComposition();
    composition->CheckpointSelectedObjects(0);
    int result = composition->ApplyToSelectedObjects(operation, nullptr, 0);
    RefreshAfterFilter(document, documentRefresh);
    return result;
}

// The active document with its pending transforms committed; without a document the refusal
// beeps.
CImageDocument* DocumentReadyForFilter()
{
    CImageDocument* document = ActiveDocument();
    if (!document)
    {
        SoundBeep();
        return nullptr;
    }
    return document->CommitTransforms() ? document : nullptr;
}

} // namespace

int RegisterBuiltinFilters(CApplication*)
{
    CFilterCategoryList* registry = g_filterRegistry.Require();
    if (!registry)
        return 0;
    const int index = registry->GetFilterCount();
    int result = 1;
    for (int i = 0; i < BUILTIN_FILTER_COUNT; ++i)
    {
        const CBuiltinFilterEntry& entry = GetBuiltinFilterEntries()[i];
        char category[256] = "";
        char menuText[256] = "";
        LoadResString(static_cast<UINT>(entry.m_categoryId), category, sizeof(category));
        LoadResString(static_cast<UINT>(entry.m_menuTextId), menuText, sizeof(menuText));
        if (!registry->AddFilter(category, menuText, BUILTIN_FILTER_MODULE, index, g_callbacks[i],
                                 nullptr))
            result = 0;
    }
    return result;
}

BuiltinFilterCallback GetBuiltinFilterCallback(int filter)
{
    return filter >= 0 && filter < BUILTIN_FILTER_COUNT ? g_callbacks[filter] : nullptr;
}

void RefreshAfterFilter(CImageDocument* document, int documentRefresh)
{
    CDocumentWindow* window = document->GetView();
    if (!window)
        return;
    window->InvalidateObjects(1);
    window->RestartRenderJob();
    window->SetMenuRefreshPending(1);
    if (documentRefresh)
        window->SetDocumentRefreshPending(1);
}

int RunBuiltinFilter(int title, const int* labels, const double* minimums, const double* maximums,
                     const double* defaults, const int* tenths, const int* keys, int operation)
{
    CImageDocument* document = DocumentReadyForFilter();
    if (!document)
        return 0;
    // The dialog prepares the undo once it is confirmed: a cancelled dialog leaves it.
    int selected = document->GetComposition()->CountSelectedObjects();
    if (selected <= 0)
    {
        SoundBeep();
        return 0;
    }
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
    return ShowParameterDialog(document->GetView(), spec);
}

int IsBuiltinFilterAvailable(BuiltinFilterCallback callback)
{
    if (callback != OnFilterColorize)
        return 1;
    return HasCurrentGradient();
}

int HandleFilterCommand(int)
{
    return 0;
}

int OnFilterSharpen()
{
    return RunParameterFilter(BUILTIN_FILTER_SHARPEN, true, false);
}

int OnFilterSharpenLuminosity()
{
    return RunParameterFilter(BUILTIN_FILTER_SHARPEN_LUMINOSITY, true, false);
}

int OnFilterUnsharpMask()
{
    return RunParameterFilter(BUILTIN_FILTER_UNSHARP_MASK, true, false);
}

int OnFilterSimpleBlur()
{
    return RunParameterFilter(BUILTIN_FILTER_SIMPLE_BLUR, true, false);
}

int OnFilterGaussianBlur()
{
    return RunParameterFilter(BUILTIN_FILTER_GAUSSIAN_BLUR, true, false);
}

int OnFilterRadialBlur()
{
    return RunParameterFilter(BUILTIN_FILTER_RADIAL_BLUR, true, false);
}

int OnFilterMotionBlur()
{
    return RunParameterFilter(BUILTIN_FILTER_MOTION_BLUR, true, false);
}

int OnFilterAddNoise()
{
    return RunParameterFilter(BUILTIN_FILTER_ADD_NOISE, true, false);
}

int OnFilterHlsNoise()
{
    return RunParameterFilter(BUILTIN_FILTER_HLS_NOISE, true, false);
}

int OnFilterCylinder()
{
    return RunParameterFilter(BUILTIN_FILTER_CYLINDER, true, false);
}

int OnFilterFishEye()
{
    // The one entry that stays silent without a document.
    return RunParameterFilter(BUILTIN_FILTER_FISH_EYE, false, false);
}

int OnFilterRipple()
{
    return RunParameterFilter(BUILTIN_FILTER_RIPPLE, true, false);
}

int OnFilterWave()
{
    return RunParameterFilter(BUILTIN_FILTER_WAVE, true, false);
}

int OnFilterWhirlpool()
{
    return RunParameterFilter(BUILTIN_FILTER_WHIRLPOOL, true, false);
}

int OnFilterColorize()
{
    if (ActiveDocument() && !IsBuiltinFilterAvailable(OnFilterColorize))
    {
        SoundBeep();
        return 0;
    }
    CImageDocument* document = DocumentReadyForFilter();
    if (!document)
        return 0;
    document->BeginObjectEdit();
    return document->ApplyGradient(CRealPoint(0, 0), CRealPoint(0, 0), 1);
}

int OnFilterDiffuse()
{
    return RunParameterFilter(BUILTIN_FILTER_DIFFUSE, true, false);
}

int OnFilterEmboss()
{
    return RunParameterFilter(BUILTIN_FILTER_EMBOSS, true, false);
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
    return RunParameterFilter(BUILTIN_FILTER_GLOWING_EDGE, true, false);
}

int OnFilterMosaic()
{
    return RunParameterFilter(BUILTIN_FILTER_MOSAIC, true, false);
}

int OnFilterPosterize()
{
    return RunParameterFilter(BUILTIN_FILTER_POSTERIZE, true, true);
}

int OnFilterSolarize()
{
    CImageDocument* document = DocumentReadyForFilter();
    if (!document || !CheckSwapForSelectedObjects(document))
        return 0;
    return RecordWithoutParameters(document, OP_SOLARIZE, 1);
}

int OnFilterTint()
{
    return RunParameterFilter(BUILTIN_FILTER_TINT, true, true);
}

int OnFilterMaximum()
{
    return RunParameterFilter(BUILTIN_FILTER_MAXIMUM, true, false);
}

int OnFilterMinimum()
{
    return RunParameterFilter(BUILTIN_FILTER_MINIMUM, true, false);
}

int OnFilterMedian()
{
    return RunParameterFilter(BUILTIN_FILTER_MEDIAN, true, false);
}

int OnFilterOffset()
{
    return RunParameterFilter(BUILTIN_FILTER_OFFSET, true, false);
}

int OnFilterThreshold()
{
    return RunParameterFilter(BUILTIN_FILTER_THRESHOLD, true, false);
}
