// Drawing a resolution level into a device context: the display renderers of the document
// windows do it, so the level itself knows nothing of device contexts.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

class CTiledImage;

// The display target of the document windows (the application shell's display renderers).
class ILevelDisplay
{
public:
    virtual int DrawToDC(CTiledImage* level, HDC dc, const CIntRect& source,
                         const CIntRect& destination) = 0;

protected:
    ~ILevelDisplay() = default;
};

extern CServiceSlot<ILevelDisplay> g_levelDisplayService;

// The source rectangle of the level drawn into the destination rectangle of the device
// context; 0 on failure.
int DrawToDC(CTiledImage* level, HDC dc, const CIntRect& source, const CIntRect& destination);
