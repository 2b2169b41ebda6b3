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
    // The current colours converted into a colour mode: the Picker palette's foreground and
    // the Tools palette's background; 0 when they cannot be had.
    virtual int GetFilterColors(int colorMode, CColor* foreground, CColor* background) = 0;
    // The active document's resolution and its unit (1 per centimetre); 0 without a document.
    virtual int GetActiveResolution(double* resolution, int* perCm) = 0;
    // The 16 ms background timer, stopped while a module runs and started again afterwards.
    virtual void StopBackgroundTimer() = 0;
    virtual void RestartBackgroundTimer() = 0;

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

    // ---- host components ----
    // The Tools palette's foreground and background colours converted into a colour mode; 0
    // when there is no Tools palette.
    virtual int GetToolColors(int colorMode, CColor* foreground, CColor* background) = 0;
};

extern CServiceSlot<IPlugInHost> g_plugInHost;
