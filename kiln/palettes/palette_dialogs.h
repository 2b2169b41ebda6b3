// The editor dialogs the palettes open, which live in the dialogs folder above them. The
// start-up installs one object in g_paletteDialogsService; the questions are grouped by the
// palette that asks them.
#pragma once

#include "kiln/foundation/service_slot.h"

class CBrushDescriptor;
class CChannelsContext;
class CColor;
class CObjectLayer;
class CPickerPalette;

class IPaletteDialogs
{
public:
    // ---- the object dialogs (Objects palette) ----
    // The Object Properties dialog for an object of the active document (a double click on its
    // row).
    virtual void ShowObjectOptionsDialog(CObjectLayer* object) = 0;

    // ---- Channel Options (Channels palette) ----
    // The modal Channel Options dialog of a row other than the composite one, read and
    // recorded through the context; 0 when it could not be shown.
    virtual int ShowChannelOptionsDialog(CChannelsContext* context, int row) = 0;

    // ---- the sensitivity dialogs (Tool Options palette) ----
    // Size Sensitivity: the brush's Minimum Size and Num Sizes. Sensitivity: which dynamics
    // targets input column 0-4 of the brush drives, and by how much. Each edits the brush in
    // place on OK; false when the dialog could not be made.
    virtual bool ShowSizeSensitivityDialog(CBrushDescriptor* brush) = 0;
    virtual bool ShowSensitivityDialog(CBrushDescriptor* brush, int column) = 0;

    // ---- Custom Colors (Picker palette) ----
    // The Custom Colors dialog, opened with the Picker's colour in RGB; its OK sets the Picker's
    // colour. 1, or 0 when it could not be shown.
    virtual int ShowCustomColorsDialog(CPickerPalette* picker, const CColor& rgb) = 0;

protected:
    ~IPaletteDialogs() = default;
};

extern CServiceSlot<IPaletteDialogs> g_paletteDialogsService;

// The installed dialogs, or null after the missing-service error was reported.
IPaletteDialogs* GetPaletteDialogs();
