// Not built yet: the start finds no palette and its Window-menu item stays grey.
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/ribbon.h"

CRibbon* CreateRibbon(int)
{
    return nullptr;
}
