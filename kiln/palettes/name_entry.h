// The dialog that asks for a name on behalf of the palettes (brushes, textures, paths,
// gradients). The dialogs above install it at start-up.
#pragma once

#include "kiln/foundation/service_slot.h"

// The longest name the palettes store, and the size of the buffer they pass.
constexpr int NAME_ENTRY_BYTES = 32;

class INameEntry
{
public:
    // `name` holds the proposed name on entry and the accepted name on return; it has room
    // for `capacity` bytes, terminator included. true when the user confirmed.
    virtual bool AskName(int captionId, int promptId, char* name, int capacity) = 0;

protected:
    ~INameEntry() = default;
};

extern CServiceSlot<INameEntry> g_nameEntryService;

// Through the installed dialog; false (name unchanged) when there is none.
bool AskPaletteName(int captionId, int promptId, char* name, int capacity);
