// The memory handles and progress that the host's services component gives pixel-filter
// components: movable global blocks under the program's count of live handles, and one
// progress state for the program.
#pragma once

#include <win32.h>

#include <cstdint>

// The largest block a component is told it may ask for.
constexpr std::int32_t HOST_MAX_BLOCK_SIZE = 0x100000;

// A movable block of `size` bytes (zero-filled with the Clear form), or null; a negative size
// gives null.
HGLOBAL HostNewHandle(std::int64_t size);
HGLOBAL HostNewHandleClear(std::int64_t size);
// Null is ignored.
void HostDisposeHandle(HGLOBAL handle);
std::int64_t HostGetHandleSize(HGLOBAL handle);
// 1 when the block now has `size` bytes (new bytes zeroed), else 0 and the block unchanged.
std::int32_t HostSetHandleSize(HGLOBAL handle, std::int64_t size);
void* HostLockHandle(HGLOBAL handle);
std::int32_t HostUnlockHandle(HGLOBAL handle);

// The program's one progress state of component runs. Nothing in the program turns reporting
// on or marks a run interruptible; whoever drives a run sets both with SetOptions, which also
// starts the state afresh.
class CHostProgress
{
public:
    void SetOptions(bool reportingEnabled, bool interruptible);
    bool IsReportingEnabled() const { return m_reportingEnabled; }
    bool IsInterruptible() const { return m_interruptible; }
    bool IsStarted() const { return m_started; }
    bool IsStopRequested() const { return m_stopRequested; }
    std::int32_t GetStepCount() const { return m_stepCount; }

    // The first call opens "Executing Plug-in..." with `total` steps; later calls step up to
    // `done`, never back, and note a stop the user asks for when the run may be interrupted.
    void Progress(std::int32_t done, std::int32_t total);
    // 1 when the run may be interrupted and a stop was asked for, now or before.
    std::int32_t TestAbort();
    // Closes the progress level the first call opened; the started flag and the step count
    // stay.
    void End();

private:
    bool m_reportingEnabled = false;
    bool m_interruptible = false;
    bool m_started = false;
    std::int32_t m_stepCount = 0;
    bool m_stopRequested = false;
    bool m_levelOpen = false;
};

CHostProgress& GetHostProgress();
