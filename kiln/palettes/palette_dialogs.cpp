#include "kiln/palettes/palette_dialogs.h"

CServiceSlot<IPaletteDialogs> g_paletteDialogsService("palette dialogs");

IPaletteDialogs* GetPaletteDialogs()
{
    return g_paletteDialogsService.Require();
}
