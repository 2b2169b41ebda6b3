#include "scripted_tablet.h"

namespace w32test
{

CScriptedTablet::CScriptedTablet(LONG pressureMin, LONG pressureMax, bool orientation)
{
    w32::TabletScriptBegin(pressureMin, pressureMax, orientation);
}

CScriptedTablet::~CScriptedTablet()
{
    w32::TabletScriptEnd();
}

void CScriptedTablet::QueuePen(UINT pressure)
{
    Queue(pressure, 900);
}

void CScriptedTablet::QueueEraser(UINT pressure)
{
    Queue(pressure, -900);
}

void CScriptedTablet::Queue(UINT pressure, int altitude, int azimuth)
{
    w32::TabletScriptQueuePacket(pressure, altitude, azimuth);
}

int CScriptedTablet::QueuedPackets() const
{
    return w32::TabletScriptQueuedPackets();
}

} // namespace w32test
