#include "kiln/foundation/frame_window.h"

CServiceSlot<IFrameWindow> g_frameWindowService("frame window");

HWND GetFrameWindow()
{
    IFrameWindow* frame = g_frameWindowService.Require();
    return frame ? frame->GetFrameWindow() : nullptr;
}
