#include "kiln/palettes/name_entry.h"

CServiceSlot<INameEntry> g_nameEntryService("name entry");

bool AskPaletteName(int captionId, int promptId, char* name, int capacity)
{
    INameEntry* entry = g_nameEntryService.Require();
    return entry && name && capacity > 0 && entry->AskName(captionId, promptId, name, capacity);
}
