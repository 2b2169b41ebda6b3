// A drawing tablet of a test's own: while one lives, the Wintab entries see it instead of the
// X server's pens, and the test queues the packets the pen would send.
#pragma once

#include "win32.h"

namespace w32test
{

class CScriptedTablet
{
public:
    // Pressure axis pressureMin..pressureMax; an orientation axis when asked.
    CScriptedTablet(LONG pressureMin, LONG pressureMax, bool orientation = true);
    ~CScriptedTablet();
    CScriptedTablet(const CScriptedTablet&) = delete;
    CScriptedTablet& operator=(const CScriptedTablet&) = delete;

    // The pen's tip at this pressure (altitude 900: upright).
    void QueuePen(UINT pressure);
    // The pen turned over: the eraser end at this pressure.
    void QueueEraser(UINT pressure);
    void Queue(UINT pressure, int altitude, int azimuth = 0);
    int QueuedPackets() const;
};

} // namespace w32test
