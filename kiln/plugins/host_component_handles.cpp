#include "kiln/plugins/host_component_handles.h"

#include "kiln/foundation/global_memory.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"

#include <cstring>

HGLOBAL HostNewHandle(std::int64_t size)
{
    if (size < 0)
        return nullptr;
    return AllocGlobal(static_cast<std::size_t>(size));
}

HGLOBAL HostNewHandleClear(std::int64_t size)
{
    HGLOBAL handle = HostNewHandle(size);
    if (handle && size > 0)
    {
        void* bytes = LockGlobal(handle);
        if (!bytes)
        {
            FreeGlobal(&handle);
            return nullptr;
        }
        std::memset(bytes, 0, static_cast<std::size_t>(size));
        UnlockGlobal(handle);
    }
    return handle;
}

void HostDisposeHandle(HGLOBAL handle)
{
    FreeGlobal(&handle);
}

std::int64_t HostGetHandleSize(HGLOBAL handle)
{
    return handle ? static_cast<std::int64_t>(GlobalSize(handle)) : 0;
}

std::int32_t HostSetHandleSize(HGLOBAL handle, std::int64_t size)
{
    if (!handle || size < 0)
        return 0;
    return GlobalReAlloc(handle, static_cast<SIZE_T>(size), GMEM_MOVEABLE | GMEM_ZEROINIT) ? 1 : 0;
}

void* HostLockHandle(HGLOBAL handle)
{
    return handle ? LockGlobal(handle) : nullptr;
}

std::int32_t HostUnlockHandle(HGLOBAL handle)
{
    return handle ? UnlockGlobal(handle) : 0;
}

void CHostProgress::SetOptions(bool reportingEnabled, bool interruptible)
{
    m_reportingEnabled = reportingEnabled;
    m_interruptible = interruptible;
    m_started = false;
    m_stepCount = 0;
    m_stopRequested = false;
    if (m_levelOpen)
        End();
}

void CHostProgress::Progress(std::int32_t done, std::int32_t total)
{
    if (!m_reportingEnabled)
        return;
    if (!m_started)
    {
        m_started = true;
        m_stepCount = 0;
        // The Stop button is disabled by a set flag.
        m_levelOpen = BeginProgress(IDS_COMPONENT_EXECUTING, total, m_interruptible ? 0 : 1) != 0;
        return;
    }
    while (m_stepCount < done)
    {
        StepProgress();
        ++m_stepCount;
    }
    if (m_interruptible && PollUserCancel())
        m_stopRequested = true;
}

std::int32_t CHostProgress::TestAbort()
{
    if (!m_interruptible)
        return 0;
    if (!m_stopRequested && PollUserCancel())
        m_stopRequested = true;
    return m_stopRequested ? 1 : 0;
}

void CHostProgress::End()
{
    // Only the level this state opened; another job's level is not a component's to close.
    if (!m_levelOpen)
        return;
    m_levelOpen = false;
    EndProgress();
}

CHostProgress& GetHostProgress()
{
    static CHostProgress progress;
    return progress;
}
