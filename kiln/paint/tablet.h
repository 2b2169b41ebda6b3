// The drawing tablet through the platform's Wintab entries: one context for the whole run,
// pressure averaged over the packets queued since the last look, and which end of the pen
// touches. Without a tablet every pressure is 0 and painting works with the mouse alone.
#pragma once

#include <win32.h>

#include <cstdint>

// Packets asked of the tablet per look, and the queue size of the context.
constexpr int TABLET_QUEUE_SIZE = 32;
// The context's packet data and move mask: cursor, buttons, x, y, normal and tangent pressure,
// orientation.
constexpr std::uint32_t TABLET_PACKET_DATA = 0x1DE0;

// At start-up, once the frame exists; a missing tablet leaves it inactive without a message.
void OpenTablet(HWND frame);
void CloseTablet();
int IsTabletActive();
// The largest value GetTabletPressure can return.
std::int32_t GetTabletMaxPressure();
// Pressure above the axis minimum, 0 below the MinTabletPressure setting; the last value when
// no packet came.
std::int32_t GetTabletPressure();
// -1 when the pen's end cannot be told, 1 for the eraser end, 0 for the tip.
int IsPenInverted();
int GetTabletFlags();
