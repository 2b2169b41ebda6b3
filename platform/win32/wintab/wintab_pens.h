// How the X server's pens become Wintab packets (the part's own, shared with its tests).
#pragma once

#include <string>

#include "win32.h"

namespace w32
{

// The pressure axis the X server's pens report: their valuators scaled to 0..1023.
constexpr LONG XI_PRESSURE_MAX = 1023;

// The eraser end's device, by its name or tool type ("eraser" in any case).
bool ContainsEraser(const std::string& name);

// A packet of a pen whose "Abs Pressure" valuator reads pressure in pressureMin..pressureMax
// and whose "Abs Tilt X" / "Abs Tilt Y" read degrees from the vertical (0 without them):
// altitude in tenths of a degree above the tablet, negative for the eraser end; azimuth in
// tenths of a degree clockwise from the top of the tablet.
PACKET PenValuatorPacket(double pressure, double pressureMin, double pressureMax, double tiltX,
                         double tiltY, bool eraser, DWORD buttons);

} // namespace w32
