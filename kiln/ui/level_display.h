// Drawing resolution levels into device contexts: the shared display buffer that every paint
// band goes through, the bitmap headers of the bands, and the stretched drawing of a level
// into any device context (printing, the clipboard). The level itself knows nothing of device
// contexts.
#pragma once

#include <win32.h>

#include <cstdint>

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/gdi_wrappers.h"
#include "kiln/foundation/int_geometry.h"

class CColorTable;
class CTiledImage;

// 0xE000 bytes, not 64 KB: every band's row index, stride and column stay inside 16 bits.
constexpr int DISPLAY_BUFFER_BYTES = 57344;

// Made once at start-up and freed after the message loop.
extern std::uint8_t* g_displayBuffer;
// 1 when the buffer exists afterwards (also when it already did); 0 when memory is short.
int AllocDisplayBuffer();
// 1 when there was a buffer to free; the pointer is cleared.
int FreeDisplayBuffer();

// Rows of a band of that stride that fit the display buffer; 0 when not even one row does.
int RowsPerBand(int stride);
// The widest band of that bit count whose row still fits the display buffer.
int MaxBandWidth(int bitCount);

// The header of an 8-bit band followed by the identity table 0..255 that DIB_PAL_COLORS reads
// as indices into the selected display palette.
struct CPaletteBitmapInfo
{
    BITMAPINFOHEADER m_header;
    WORD m_indices[256];
};
void FillIdentityIndexTable(CPaletteBitmapInfo* info);

// A printer's device context and its horizontal resolution.
struct CPrintTarget
{
    HDC m_dc = nullptr;
    double m_dotsPerInch = 0;
};

// The part of rect that lies inside the level, drawn at 1:1 into 24-bit bands of the display
// buffer and stretched by scale to (rect x scale) - origin in the target's device context.
// type and channel as for RenderToDib. A rectangle wider than one band's row is
// drawn in column strips. 1 also when nothing lies inside the level; 0 when a band cannot be
// rendered or StretchDIBits fails (the bands before it stay drawn).
int DrawToDC(CTiledImage* level, int type, int channel, const CPrintTarget& target,
             const CIntRect& rect, CIntPoint origin, const CColor* fill, int colorMode,
             const CColorTable* colorTable, double scale);
