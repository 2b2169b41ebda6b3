// The one engine behind every blit: source rows, stretching, colour conversion and raster
// operations, row by row through the destination's clipping.
#pragma once

#include <cstdint>

#include "platform/win32/gdi/device_context.h"

namespace w32
{

// Rows of a blit source, counted from the top; pixels are 0x00RRGGBB.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual bool HasRow(int) const { return true; }
    // Pixels x0 .. x0+count-1 of row y, all inside the source.
    virtual void Read(int y, int x0, int count, uint32_t* out) = 0;

    int m_width = 0;
    int m_height = 0;
    bool m_monochrome = false; // a monochrome bitmap: colours through text and background
    bool m_dib = false;        // true colours (DIBs): matched to black or white on a mono target
};

struct BlitJob
{
    DeviceContext* dest = nullptr;
    RECT destDevice{};           // normalised, device coordinates
    RowSource* source = nullptr; // null when the operation reads no source
    RECT sourceRect{};           // normalised, source coordinates
    bool mirrorX = false;
    bool mirrorY = false;
    uint32_t code = 0xCC;     // ternary operation
    uint32_t backCode = 0xAA; // where the mask is 0
    const Surface* mask = nullptr;
    POINT maskOrigin{0, 0};
    uint32_t sourceBk = 0; // source DC's background colour, for colour to monochrome
};

// False only when the destination has nothing to draw on.
bool RunBlit(const BlitJob& job);

} // namespace w32
