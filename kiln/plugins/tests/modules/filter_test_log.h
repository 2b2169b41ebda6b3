// What the test filter modules export besides their entry point: the behaviour a test asks of
// them and what they saw of the host. Shared by the modules and the tests that load them.
#pragma once

#include <cstdint>

extern "C"
{

    struct FilterTestControl
    {
        int bandRows;         // rows per continue pass
        int parametersResult; // result of the parameters call
        int prepareResult;
        int startResult;
        int continueResult;  // a non-zero result at the second continue pass
        int clearAutoMask;   // the parameters call clears autoMask
        int emptyAtStart;    // start leaves every rectangle empty
        int wildRects;       // 1 inRect past the right edge, 2 hi plane past the planes,
                             // 3 lo above hi, 4 outRect past the bottom, 5 maskRect outside
        int useAdvanceState; // each band through advanceState instead of continue passes
        int neverEnd;        // continue passes never end; abortProc is polled
        int callProgress;    // progressProc called at every pass
    };

    struct FilterTestRun
    {
        int imageMode;
        int planes;
        int haveMask;
        int autoMask;
        int sizeV, sizeH;
        int filterTop, filterLeft, filterBottom, filterRight;
        std::uint32_t hostSig;
        std::int32_t imageHRes, imageVRes;
        std::uint8_t foreColor[4], backColor[4];
        std::uint16_t foreground[3], background[3];
        int maxSpacePositive;
        int hadBufferProcs;
        int hadPlatformData;
        void* parameters;
    };

    struct FilterTestLog
    {
        int selectors[256];
        int selectorCount;
        int parameterCalls;
        int continueCalls;
        int abortPolls;
        FilterTestRun runs[16]; // seen at start, one per run
        int runCount;
        FilterTestRun parameterRuns[8]; // seen at the parameters call
        int parameterRunCount;
    };

    FilterTestControl* FilterTestGetControl();
    FilterTestLog* FilterTestGetLog();
    void FilterTestReset();
}
