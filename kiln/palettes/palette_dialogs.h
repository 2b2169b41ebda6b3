// The editor dialogs the palettes open, which live in the dialogs folder above them. The
// start-up installs one object in g_paletteDialogsService; the questions are grouped by the
// palette that asks them.
#pragma once

#include "kiln/foundation/service_slot.h"

class CObjectLayer;

class IPaletteDialogs
{
public:
    // ---- the object dialogs (Objects palette) ----
    // The Object Properties dialog for an object of the active document (a double click on its
    // row).
    virtual void ShowObjectOptionsDialog(CObjectLayer* object) = 0;

    // ---- Channel Options (Channels palette) ----

    // ---- the sensitivity dialogs (Tool Options palette) ----

    // ---- Custom Colors (Picker palette) ----

protected:
    ~IPaletteDialogs() = default;
};

extern CServiceSlot<IPaletteDialogs> g_paletteDialogsService;

// The installed dialogs, or null after the missing-service error was reported.
IPaletteDialogs* GetPaletteDialogs();
