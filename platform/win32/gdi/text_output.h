// Drawing one line of text on a DC; TextOutA, ExtTextOutA and DrawTextA all come here.
#pragma once

#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/text_layout.h"

#include <vector>

namespace w32
{

struct RunDrawing
{
    UINT align = TA_LEFT | TA_TOP; // TA_* (TA_UPDATECP moves the current position)
    UINT options = 0;              // ETO_OPAQUE, ETO_CLIPPED
    const RECT* rect = nullptr;    // logical rectangle of the options
    std::vector<int> underlined;   // characters underlined as menu prefixes
    bool glyphs = true;            // false draws the prefix underlines alone
};

// Draws chars at logical (x, y) with the DC's font, colours and background mode; spacing is in
// device pixels. False when the DC's font cannot be made.
bool DrawRun(DeviceContext* dc, int x, int y, const std::vector<DecodedChar>& chars,
             const RunOptions& spacing, const RunDrawing& drawing);

// The spacing the DC asks for (SetTextJustification and the character extra) in device pixels.
RunOptions DcSpacing(DeviceContext* dc);

} // namespace w32
