// DIB headers and bits given to GDI, as a program passes them: the first byte picks DIB_RGB_COLORS
// or DIB_PAL_COLORS and a band of scans, the next 1,148 bytes (the largest header and colour
// table there is; shorter inputs are padded with zeros) are the BITMAPINFO, the rest the bits,
// padded to what the header describes. Each call that takes a BITMAPINFO gets it: GetDIBits
// into a colour and a monochrome bitmap, SetDIBits, SetDIBitsToDevice, StretchDIBits and
// CreateDIBitmap.
#include <win32.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kInfoBytes = 124 + 256 * 4;

struct Canvas
{
    HDC dc = nullptr;
    HBITMAP colour = nullptr;
    HBITMAP mono = nullptr;
};

Canvas& TheCanvas()
{
    static Canvas canvas = []
    {
        Canvas c;
        HDC screen = GetDC(nullptr);
        c.dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        c.colour = CreateBitmap(64, 48, 1, 32, nullptr);
        c.mono = CreateBitmap(40, 8, 1, 1, nullptr);
        SelectObject(c.dc, c.colour);
        return c;
    }();
    return canvas;
}

// Bytes of bits the header describes, or 0 when it is not one the test can give bits for.
size_t BitsBytes(const BITMAPINFOHEADER& h)
{
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return 0;
    long long width = h.biWidth;
    long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (width <= 0 || width > 1024 || height <= 0 || height > 1024)
        return 0;
    size_t bytes = static_cast<size_t>((width * bpp + 31) / 32 * 4 * height);
    // Small enough that one input stays quick.
    return bytes <= (size_t(256) << 10) ? bytes : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Canvas& canvas = TheCanvas();
    UINT usage = (data[0] & 1) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    UINT start = (data[0] >> 1) & 3;
    UINT lines = (data[0] >> 3) & 31;
    const uint8_t* rest = data + 1;
    size_t restSize = size - 1;

    // Exactly the block a careful caller gives, so that anything written past it shows.
    std::vector<uint8_t> info(kInfoBytes, 0);
    std::memcpy(info.data(), rest, std::min(restSize, kInfoBytes));
    size_t used = std::min(restSize, kInfoBytes);
    BITMAPINFOHEADER header;
    std::memcpy(&header, info.data(), sizeof header);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());

    size_t need = BitsBytes(header);
    std::vector<uint8_t> bits(need ? need : 1, 0);
    if (need)
        std::memcpy(bits.data(), rest + used, std::min(need, restSize - used));

    // GetDIBits writes the header and the table: work on copies.
    std::vector<uint8_t> query = info;
    GetDIBits(canvas.dc, canvas.mono, start, lines, nullptr,
              reinterpret_cast<BITMAPINFO*>(query.data()), usage);
    if (need)
    {
        query = info;
        std::vector<uint8_t> out = bits;
        // Ask for no more scans than the buffer holds.
        long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                               : header.biHeight;
        UINT fit = static_cast<UINT>(std::min<long long>(lines, height));
        GetDIBits(canvas.dc, canvas.mono, 0, fit, out.data(),
                  reinterpret_cast<BITMAPINFO*>(query.data()), usage);
        SelectObject(canvas.dc, canvas.mono);
        query = info;
        GetDIBits(canvas.dc, canvas.colour, 0, fit, out.data(),
                  reinterpret_cast<BITMAPINFO*>(query.data()), usage);
        SelectObject(canvas.dc, canvas.colour);

        SetDIBits(canvas.dc, canvas.mono, 0, fit, bits.data(), bmi, usage);
        SetDIBitsToDevice(canvas.dc, 3, 2, 60, 40, 1, 1, 0, fit, bits.data(), bmi, usage);
        StretchDIBits(canvas.dc, 0, 0, 64, 48, 0, 0, header.biWidth,
                      static_cast<int>(height), bits.data(), bmi, usage, SRCCOPY);
        StretchDIBits(canvas.dc, 60, 40, -30, -20, 1, 1, 7, 5, bits.data(), bmi, usage, SRCINVERT);
        HBITMAP made = CreateDIBitmap(canvas.dc, &bmi->bmiHeader, CBM_INIT, bits.data(), bmi, usage);
        if (made)
            DeleteObject(made);
        // Without bits only the size counts; a huge one is a real request, not a damaged one.
        HBITMAP plain = CreateDIBitmap(canvas.dc, &bmi->bmiHeader, 0, nullptr, nullptr, usage);
        if (plain)
            DeleteObject(plain);
    }
    return 0;
}
