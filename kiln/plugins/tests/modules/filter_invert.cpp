// A test filter module: inverts the planes of the filter rectangle in bands, one continue pass
// a band, and logs the selectors and record fields it sees. What else it does (cancel, fail,
// wild rectangles, advanceState) the test sets through FilterTestGetControl. Variants are
// built with FILTER_MENU_NAME and FILTER_DEFAULTS.
#include "kiln/plugins/plugin_interface.h"
#include "kiln/plugins/tests/modules/filter_test_log.h"
#include "kiln/plugins/tests/modules/scan_module.h"

#include <win32_resources.h>

#include <algorithm>
#include <cstring>

#ifndef FILTER_MENU_NAME
#define FILTER_MENU_NAME "Invert"
#endif
#ifndef FILTER_PARAMETERS_RESULT
#define FILTER_PARAMETERS_RESULT 0
#endif
#ifndef FILTER_PREPARE_RESULT
#define FILTER_PREPARE_RESULT 0
#endif
#ifndef FILTER_WILD_RECTS
#define FILTER_WILD_RECTS 0
#endif

namespace
{

FilterTestControl g_control;
FilterTestLog g_log;
int g_parameterStorage = 0x5EED;

void Defaults()
{
    g_control = {};
    g_control.bandRows = 50;
    g_control.parametersResult = FILTER_PARAMETERS_RESULT;
    g_control.prepareResult = FILTER_PREPARE_RESULT;
    g_control.wildRects = FILTER_WILD_RECTS;
}

struct CStartUp
{
    CStartUp() { Defaults(); }
} g_startUp;

scan_module::CPropertyList g_list = scan_module::CPropertyList()
                                        .Pascal(scan_module::KEY_CATEGORY, "Test")
                                        .Pascal(scan_module::KEY_NAME, FILTER_MENU_NAME)
                                        .Text(scan_module::KEY_ENTRY, "FilterMain");
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

void Note(int selector)
{
    if (g_log.selectorCount < 256)
        g_log.selectors[g_log.selectorCount++] = selector;
}

FilterTestRun Seen(const PlugInFilterRecord* r)
{
    FilterTestRun run = {};
    run.imageMode = r->imageMode;
    run.planes = r->planes;
    run.haveMask = r->haveMask;
    run.autoMask = r->autoMask;
    run.sizeV = r->imageSize.v;
    run.sizeH = r->imageSize.h;
    run.filterTop = r->filterRect.top;
    run.filterLeft = r->filterRect.left;
    run.filterBottom = r->filterRect.bottom;
    run.filterRight = r->filterRect.right;
    run.hostSig = r->hostSig;
    run.imageHRes = r->imageHRes;
    run.imageVRes = r->imageVRes;
    std::memcpy(run.foreColor, r->foreColor, 4);
    std::memcpy(run.backColor, r->backColor, 4);
    run.foreground[0] = r->foreground.red;
    run.foreground[1] = r->foreground.green;
    run.foreground[2] = r->foreground.blue;
    run.background[0] = r->background.red;
    run.background[1] = r->background.green;
    run.background[2] = r->background.blue;
    run.maxSpacePositive = r->maxSpace > 0;
    run.hadBufferProcs = r->bufferProcs && r->bufferProcs->allocateProc ? 1 : 0;
    run.hadPlatformData = r->platformData ? 1 : 0;
    run.parameters = r->parameters;
    return run;
}

// The band from `top` down, or every rectangle empty past the filter rectangle.
void SetBand(PlugInFilterRecord* r, int top)
{
    const PIRect f = r->filterRect;
    if (top >= f.bottom)
    {
        r->inRect = r->outRect = r->maskRect = PIRect{0, 0, 0, 0};
        return;
    }
    PIRect band{static_cast<std::int16_t>(top), f.left,
                static_cast<std::int16_t>(std::min<int>(top + g_control.bandRows, f.bottom)),
                f.right};
    r->inRect = r->outRect = band;
    r->maskRect = r->haveMask ? band : PIRect{0, 0, 0, 0};
    r->inLoPlane = r->outLoPlane = 0;
    r->inHiPlane = r->outHiPlane = static_cast<std::int16_t>(r->planes - 1);
    switch (g_control.wildRects)
    {
    case 1:
        r->inRect.right = static_cast<std::int16_t>(r->imageSize.h + 40);
        break;
    case 2:
        r->inHiPlane = r->outHiPlane = r->planes;
        break;
    case 3:
        r->inLoPlane = 2;
        r->inHiPlane = 1;
        break;
    case 4:
        r->outRect.bottom = static_cast<std::int16_t>(r->imageSize.v + 1);
        break;
    case 5:
        r->maskRect.left = -5;
        break;
    default:
        break;
    }
}

void Invert(PlugInFilterRecord* r)
{
    const int width = r->outRect.right - r->outRect.left;
    const int height = r->outRect.bottom - r->outRect.top;
    const int planes = r->outHiPlane - r->outLoPlane + 1;
    auto* out = static_cast<std::uint8_t*>(r->outData);
    if (!out || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * planes; ++i)
            out[y * r->outRowBytes + i] =
                static_cast<std::uint8_t>(255 - out[y * r->outRowBytes + i]);
}

} // namespace

extern "C"
{

    FilterTestControl* FilterTestGetControl()
    {
        return &g_control;
    }

    FilterTestLog* FilterTestGetLog()
    {
        return &g_log;
    }

    void FilterTestReset()
    {
        Defaults();
        g_log = {};
    }

    __attribute__((visibility("default"))) void
    FilterMain(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result)
    {
        auto* r = static_cast<PlugInFilterRecord*>(record);
        Note(selector);
        switch (selector)
        {
        case FILTER_SELECTOR_PARAMETERS:
            ++g_log.parameterCalls;
            if (g_log.parameterRunCount < 8)
                g_log.parameterRuns[g_log.parameterRunCount++] = Seen(r);
            r->parameters = &g_parameterStorage;
            if (g_control.clearAutoMask)
                r->autoMask = 0;
            *result = static_cast<std::int16_t>(g_control.parametersResult);
            break;
        case FILTER_SELECTOR_PREPARE:
            *result = static_cast<std::int16_t>(g_control.prepareResult);
            break;
        case FILTER_SELECTOR_START:
            if (g_log.runCount < 16)
                g_log.runs[g_log.runCount++] = Seen(r);
            *data = r->filterRect.top;
            if (g_control.emptyAtStart)
                r->inRect = r->outRect = r->maskRect = PIRect{0, 0, 0, 0};
            else
                SetBand(r, static_cast<int>(*data));
            if (g_control.useAdvanceState && !g_control.emptyAtStart)
            {
                // Every band through advanceState, then nothing left for continue.
                while (r->outRect.bottom > r->outRect.top)
                {
                    if (r->advanceState() != 0)
                    {
                        *result = PLUGIN_MEMORY_FULL;
                        return;
                    }
                    Invert(r);
                    *data += g_control.bandRows;
                    const PIRect done = r->outRect;
                    SetBand(r, static_cast<int>(*data));
                    if (r->outRect.bottom <= r->outRect.top)
                    {
                        // The last band is stored by a final advance with only outRect set.
                        r->inRect = PIRect{0, 0, 0, 0};
                        r->outRect = done;
                        if (r->advanceState() != 0)
                            *result = PLUGIN_MEMORY_FULL;
                        r->outRect = PIRect{0, 0, 0, 0};
                        r->maskRect = PIRect{0, 0, 0, 0};
                        break;
                    }
                }
            }
            *result = static_cast<std::int16_t>(g_control.startResult);
            break;
        case FILTER_SELECTOR_CONTINUE:
            ++g_log.continueCalls;
            if (g_control.callProgress)
                r->progressProc(g_log.continueCalls, 10);
            if (g_control.neverEnd)
            {
                ++g_log.abortPolls;
                *result = r->abortProc() ? PLUGIN_USER_STOPPED : 0;
                return;
            }
            if (g_control.continueResult && g_log.continueCalls == 2)
            {
                *result = static_cast<std::int16_t>(g_control.continueResult);
                return;
            }
            Invert(r);
            *data += g_control.bandRows;
            SetBand(r, static_cast<int>(*data));
            *result = 0;
            break;
        case FILTER_SELECTOR_FINISH:
            *result = 0;
            break;
        default:
            *result = FILTER_BAD_PARAMETERS;
            break;
        }
    }

} // extern "C"

SCAN_MODULE_RESOURCES(g_resources)
