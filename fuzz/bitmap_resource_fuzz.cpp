// Bitmap resources: the input is a packed DIB registered under RT_BITMAP and loaded with
// LoadBitmapA; a bitmap that loads is read back through GetDIBits and drawn.
#include <win32.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

HINSTANCE Module()
{
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x4B1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HDC dc = []
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        SelectObject(memory, CreateBitmap(32, 32, 1, 32, nullptr));
        return memory;
    }();
    // The resource keeps pointing at the bytes: an exact copy for the time of the call.
    std::vector<uint8_t> bytes(data, data + size);
    w32::RegisterResource(Module(), RT_BITMAP, MAKEINTRESOURCEA(1), bytes.data(), bytes.size());
    HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(1));
    w32::UnregisterResources(Module());
    if (!bitmap)
        return 0;
    BITMAP bm;
    if (GetObjectA(bitmap, sizeof bm, &bm) == static_cast<int>(sizeof bm) && bm.bmWidth > 0 &&
        bm.bmHeight > 0 && static_cast<long long>(bm.bmWidth) * bm.bmHeight <= (1 << 22))
    {
        struct
        {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info = {};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = bm.bmWidth;
        info.header.biHeight = bm.bmHeight;
        info.header.biPlanes = 1;
        for (WORD bpp : {WORD(8), WORD(24)})
        {
            info.header.biBitCount = bpp;
            size_t stride = (static_cast<size_t>(bm.bmWidth) * bpp + 31) / 32 * 4;
            std::vector<uint8_t> rows(stride * static_cast<size_t>(bm.bmHeight));
            GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), rows.data(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
        }
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        StretchBlt(dc, 0, 0, 32, 32, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    DeleteObject(bitmap);
    return 0;
}
