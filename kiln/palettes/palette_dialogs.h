// The editor dialogs the palettes open, which live in the dialogs folder above them. The
// start-up installs one object in g_paletteDialogsService; the questions are grouped by the
// palette that asks them.
#pragma once

#include "kiln/foundation/service_slot.h"

class CChannelsContext;

class IPaletteDialogs
{
public:
    // ---- the object dialogs (Objects palette) ----

    // ---- Channel Options (Channels palette) ----
    // The modal Channel Options dialog of a row other than the composite one, read and
    // recorded through the context; 0 when it could not be shown.
    virtual int ShowChannelOptionsDialog(CChannelsContext* context, int row) = 0;

    // ---- the sensitivity dialogs (Tool Options palette) ----

    // ---- Custom Colors (Picker palette) ----

protected:
    ~IPaletteDialogs() = default;
};

extern CServiceSlot<IPaletteDialogs> g_paletteDialogsService;

// The installed dialogs, or null after the missing-service error was reported.
IPaletteDialogs* GetPaletteDialogs();
