#include "kiln/ui/level_display.h"

CServiceSlot<ILevelDisplay> g_levelDisplayService("level display");

int DrawToDC(CTiledImage* level, HDC dc, const CIntRect& source, const CIntRect& destination)
{
    if (!level)
        return 0;
    ILevelDisplay* display = g_levelDisplayService.Require();
    return display ? display->DrawToDC(level, dc, source, destination) : 0;
}
