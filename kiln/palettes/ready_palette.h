// The makers of the palette table answer null, never a palette without its controls.
#pragma once

#include <new>

template <class Palette>
Palette* MakeReadyPalette(int commandId)
{
    auto* palette = new (std::nothrow) Palette(commandId);
    if (palette && !palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
