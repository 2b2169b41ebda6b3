// The settings of the canvas tools that the Tool Options palette edits: the marquee and crop
// size records and Erase From Undo. The tools read them through this
// service; until the palette is there the stored values stand, read from the settings file.
#pragma once

#include "kiln/foundation/service_slot.h"

// A marquee's or the crop frame's size mode: 0 free, 1 fixed ratio, 2 fixed size; width and
// height are the ratio's terms or the size in pixels.
struct CToolSizeSettings
{
    int mode = 0;
    int width = 128;
    int height = 128;
};

class IToolOptions
{
public:
    virtual void GetRectSettings(CToolSizeSettings* settings) = 0;
    virtual void GetEllipseSettings(CToolSizeSettings* settings) = 0;
    virtual void GetCropSettings(CToolSizeSettings* settings) = 0;
    virtual int IsEraseFromUndo() = 0;

protected:
    ~IToolOptions() = default;
};

extern CServiceSlot<IToolOptions> g_toolOptionsService;

// The values the palette starts from: its keys in the settings file, with their defaults.
IToolOptions& GetStoredToolOptions();
