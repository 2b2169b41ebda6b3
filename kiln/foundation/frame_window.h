// The application's frame window, as the layers below the shell need it: the owner of dialogs
// and of the progress meter, the parent of palette group windows, the window the clipboard is
// opened on and by which kiln knows its own clipboard copies. The application shell installs
// the one service; it is kept out of the engine's headers, which never see the platform's types.
#pragma once

#include <win32.h>

#include "kiln/foundation/service_slot.h"

class IFrameWindow
{
public:
    // Null while there is no frame: before the shell makes it, after it is gone, and in
    // programs without a user interface.
    virtual HWND GetFrameWindow() = 0;

protected:
    ~IFrameWindow() = default;
};
extern CServiceSlot<IFrameWindow> g_frameWindowService;

// The installed service's frame window; null without a frame, or when the service is missing
// (which is reported).
HWND GetFrameWindow();
