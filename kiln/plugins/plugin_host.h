// What the plug-in hosting asks of the application above it: the frame and MDI client windows,
// the modal bracket around a module's run, the current colours and the document a finished
// acquisition becomes. kiln/app answers it (plugin_host_services.cpp) and installs it at
// start-up; the tests of this folder install kiln_test::CPlugInHostStandIn.
#pragma once

#include <win32.h>

#include "kiln/foundation/service_slot.h"

class CColor;
class CComposition;

class IPlugInHost
{
public:
    virtual ~IPlugInHost() = default;

    // ---- common ----
    virtual HWND GetFrameWindow() = 0;
    virtual HWND GetMdiClient() = 0;
    // The application's menus greyed and the frame's menus, palettes and document windows
    // disabled while a module or a source has the user; the counterpart gives them back and
    // refreshes the menus and palettes.
    virtual void DisableForModal() = 0;
    virtual void EnableAfterModal() = 0;

    // ---- filters ----

    // ---- acquire ----
    // The LockImage preference: a new image object starts locked.
    virtual int GetLockImage() = 0;
    // A new untitled document over the composition at the size of the MDI client area; takes
    // ownership of the composition either way. 1 when its window is open; on 0 the failure was
    // reported.
    virtual int OpenAcquiredDocument(CComposition* composition) = 0;

    // ---- twain ----
    // The application's "a TWAIN source is enabled" flag, which greys Scan and makes the main
    // loop offer every message to the source; set before the menus are refreshed.
    virtual void SetTwainEnabled(int flag) = 0;
};

extern CServiceSlot<IPlugInHost> g_plugInHost;
