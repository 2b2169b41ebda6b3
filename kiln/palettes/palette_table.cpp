#include "kiln/palettes/palette_table.h"

CPaletteSet& GetPalettes()
{
    static CPaletteSet set;
    return set;
}
