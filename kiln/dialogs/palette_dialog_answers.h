// The editor dialogs as the palettes ask for them (IPaletteDialogs).
#pragma once

class IPaletteDialogs;

IPaletteDialogs& GetPaletteDialogAnswers();
