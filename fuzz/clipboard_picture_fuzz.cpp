// Pictures other programs put on the clipboard: the first byte says what the rest is, a packed
// DIB, a PNG file or a BMP file. What decodes is turned into the clipboard's own forms and
// back, as pasting does.
#include "platform/win32/dialogs/clipboard_internal.h"

#include <win32.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void FromRgb(int width, int height, const std::vector<BYTE>& rgb)
{
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        std::abort(); // a decoder said yes with pixels that do not match its size
    std::vector<BYTE> dib = w32::Dib24FromRgb(width, height, rgb.data());
    int w = 0, h = 0;
    std::vector<BYTE> back;
    if (!w32::DibToRgb(dib.data(), dib.size(), &w, &h, &back) || back != rgb)
        std::abort(); // our own DIB does not read back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    int width = 0, height = 0;
    std::vector<BYTE> rgb;
    switch (data[0] % 3)
    {
    case 0:
    {
        if (w32::DibToRgb(bytes.data(), bytes.size(), &width, &height, &rgb))
            FromRgb(width, height, rgb);
        if (HBITMAP bitmap = w32::BitmapFromPackedDib(bytes.data(), bytes.size()))
        {
            std::vector<BYTE> dib;
            w32::PackedDibFromBitmap(bitmap, &dib);
            DeleteObject(bitmap);
        }
        if (HPALETTE palette = w32::PaletteFromPackedDib(bytes.data(), bytes.size()))
            DeleteObject(palette);
        std::vector<BYTE> bmp = w32::BmpFileFromPackedDib(bytes);
        break;
    }
    case 1:
        if (w32::DecodePng(bytes.data(), bytes.size(), &width, &height, &rgb))
        {
            FromRgb(width, height, rgb);
            std::vector<BYTE> png;
            if (!w32::EncodePng(width, height, rgb.data(), &png))
                std::abort();
        }
        break;
    default:
    {
        std::vector<BYTE> dib;
        if (w32::PackedDibFromBmpFile(bytes.data(), bytes.size(), &dib) &&
            w32::DibToRgb(dib.data(), dib.size(), &width, &height, &rgb))
            FromRgb(width, height, rgb);
        break;
    }
    }
    return 0;
}
