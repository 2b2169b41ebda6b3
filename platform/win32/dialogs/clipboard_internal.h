// The clipboard's picture conversions and its x11 side.
#pragma once

#include <string>
#include <vector>

#include <win32.h>

namespace w32
{

// A movable global block holding a copy of the bytes; null when memory runs out.
HANDLE BlockFromBytes(const void* bytes, size_t size);

// Where the parts of a packed DIB (header, colour table, bits) lie, after every size and
// offset was checked against the block.
struct CDibLayout
{
    int m_width = 0;
    int m_height = 0; // rows, always positive
    bool m_bottomUp = true;
    int m_bitCount = 0;
    DWORD m_compression = 0;
    size_t m_colorsOffset = 0;
    size_t m_colorCount = 0;
    size_t m_bitsOffset = 0;
    size_t m_stride = 0;
    DWORD m_masks[3] = {0, 0, 0};
};
bool ParsePackedDib(const BYTE* dib, size_t size, CDibLayout* out);
// Top-down 8-bit RGB of an uncompressed or bit-field DIB of any depth.
bool DibToRgb(const BYTE* dib, size_t size, int* width, int* height, std::vector<BYTE>* rgb);
// A bottom-up 24-bit packed DIB of top-down RGB rows.
std::vector<BYTE> Dib24FromRgb(int width, int height, const BYTE* rgb);

HBITMAP BitmapFromPackedDib(const BYTE* dib, size_t size);
HPALETTE PaletteFromPackedDib(const BYTE* dib, size_t size);
bool PackedDibFromBitmap(HBITMAP bitmap, std::vector<BYTE>* dib);

// Pictures as other programs pass them: PNG and BMP files.
bool EncodePng(int width, int height, const BYTE* rgb, std::vector<BYTE>* png);
bool DecodePng(const BYTE* png, size_t size, int* width, int* height, std::vector<BYTE>* rgb);
std::vector<BYTE> BmpFileFromPackedDib(const std::vector<BYTE>& dib);
bool PackedDibFromBmpFile(const BYTE* bmp, size_t size, std::vector<BYTE>* dib);

// The x11 side: whether another program owns the system clipboard, taking its text and
// picture, and offering ours. All do nothing without a display.
bool X11ClipboardHasOtherOwner();
bool X11ClipboardFetch(std::string* text, std::vector<BYTE>* dib);
void X11ClipboardOffer(const std::string& text, const std::vector<BYTE>& dib);

} // namespace w32
