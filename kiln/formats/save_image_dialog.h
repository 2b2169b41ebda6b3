// The Save Image dialog: the system Save dialog with the formats that can hold the image and an
// Options button for the format's own choices, filling the save options record for the writers.
#pragma once

#include <win32.h>

#include "kiln/formats/object_export.h"
#include "kiln/foundation/service_slot.h"

// The application's load flag, handed to the file writers.
class ILoadFlagSource
{
public:
    virtual int GetLoadFlag() = 0;

protected:
    ~ILoadFlagSource() = default;
};
extern CServiceSlot<ILoadFlagSource> g_loadFlagService;

// Presets render level 0, alpha 1, JPEG quality 75, the load flag and the EPS and DCS choices
// of the settings, then runs the Save Image
// dialog over the formats that can hold an image of the record's colour mode and channel count
// (the PXD document when the record allows it), the record's format chosen first. name holds
// the default name (255 characters, 256 bytes) and receives the chosen path; the record
// receives the format (the typed extension's when it names an offered format, else the chosen
// filter's) and the Options choices. A typed extension of a type not offered is refused with
// message 3012 and the dialog runs again. 0 when the user cancels.
int RunSaveImageDialog(char* name, CSaveOptions* options);

// The formats the dialog offers for the record, in the order shown.
int ListSaveImageFormats(const CSaveOptions& options, int* formats, int capacity);
// Whether the Options button has a dialog for the format.
int HasFormatOptions(int format);
// Runs the format's option dialog over owner on the record; 1 on OK. The EPS and DCS choices
// are also written to the settings.
int ShowFormatOptions(HWND owner, int format, CSaveOptions* options);
