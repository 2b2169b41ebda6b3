// What the menus, MDI, inter-process parts and the parts above the window manager put in place
// when it starts.
#include "platform/win32/user/ipc_internal.h"
#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_hooks.h"

#include <win32.h>

#include <vector>

namespace w32
{

namespace
{

struct CPartList
{
    std::vector<WindowManagerPart> m_parts;
    bool m_started = false;
};

CPartList& Parts()
{
    static CPartList list;
    return list;
}

} // namespace

void AddWindowManagerPart(const WindowManagerPart& part)
{
    CPartList& list = Parts();
    for (const WindowManagerPart& p : list.m_parts)
        if (p.m_start == part.m_start && p.m_harnessReset == part.m_harnessReset)
            return;
    list.m_parts.push_back(part);
    if (list.m_started && part.m_start)
        part.m_start();
}

void StartWindowManagerParts()
{
    InstallMenuHooks();
    EnsurePopupMenuClass();
    EnsureMdiClientClass();
    InstallRemoteHooks();
    CPartList& list = Parts();
    list.m_started = true;
    for (const WindowManagerPart& p : list.m_parts)
        if (p.m_start)
            p.m_start();
}

void ResetWindowManagerPartsForHarness()
{
    for (const WindowManagerPart& p : Parts().m_parts)
        if (p.m_harnessReset)
            p.m_harnessReset();
}

} // namespace w32
