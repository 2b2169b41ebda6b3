// What a document's clipboard and mode commands ask of the layers above: the save dialog for
// LRG files (objects entering the Kiln mode each get a file) and the Swatches palette's colours
// (the custom table of the indexed mode). Both are installed at start-up.
#pragma once

#include "kiln/foundation/service_slot.h"

class CColorTable;

class IObjectFileDialog
{
public:
    // The save dialog for an LRG file under the title. path (256 bytes) holds the proposed
    // name and receives the chosen path; 0 when the user cancels.
    virtual int AskLrgFilePath(const char* title, char* path) = 0;

protected:
    ~IObjectFileDialog() = default;
};

extern CServiceSlot<IObjectFileDialog> g_objectFileDialogService;

class ISwatchesColors
{
public:
    // The table's entries become the Swatches palette's colours (at most 256); 0 on failure.
    virtual int FillColorTable(CColorTable* table) = 0;

protected:
    ~ISwatchesColors() = default;
};

extern CServiceSlot<ISwatchesColors> g_swatchesColorsService;

// The names of the objects that enter the Kiln mode: for each object in turn the LRG dialog
// titled "Save '%s' As:" with its name, starting at its proposed path, asked again (after a
// message) while the path is in use or was chosen for an earlier object. paths receives count
// paths of 256 bytes each; 0 when the user cancels one.
int AskObjectFilePaths(const char* const* objectNames, const char* const* proposals, int count,
                       char (*paths)[256]);
