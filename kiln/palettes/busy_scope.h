// The busy cursor for as long as a palette's long action runs (a grab, a render, a file read).
#pragma once

#include "kiln/foundation/progress.h"

class CBusyScope
{
public:
    CBusyScope() : m_busy(g_busyCursorService.Get())
    {
        if (m_busy)
            m_busy->BeginBusy();
    }
    ~CBusyScope()
    {
        if (m_busy)
            m_busy->EndBusy();
    }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    IBusyCursor* m_busy;
};
