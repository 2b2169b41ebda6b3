// Plays a fuzzed metafile into a small memory DC, both the way the clipart player does it (a
// placeable header's box mapped onto the DC, every record through the enumeration callback)
// and with PlayMetaFile.

#include <cstddef>
#include <cstdint>

#include <win32.h>

namespace
{

// Larger inputs add nothing but time.
constexpr size_t LARGEST_INPUT = 1 << 16;
constexpr uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
constexpr size_t PLACEABLE_BYTES = 22;

int CALLBACK PlayEach(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM)
{
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

short S16(const uint8_t* p)
{
    return static_cast<short>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    RECT box{0, 0, 64, 64};
    const uint8_t* body = data;
    size_t bodySize = size;
    if (size >= PLACEABLE_BYTES &&
        (data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24)) == PLACEABLE_KEY)
    {
        box = RECT{S16(data + 6), S16(data + 8), S16(data + 10), S16(data + 12)};
        body += PLACEABLE_BYTES;
        bodySize -= PLACEABLE_BYTES;
    }
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bodySize), body);
    if (!metafile)
        return 0;

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(48, 32, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);

    SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    int w = box.right - box.left, h = box.bottom - box.top;
    SetWindowExtEx(dc, w ? w : 1, h ? h : 1, nullptr);
    SetWindowOrgEx(dc, box.left, box.top, nullptr);
    SetViewportExtEx(dc, 40, 28, nullptr);
    SetViewportOrgEx(dc, 4, 2, nullptr);
    EnumMetaFile(dc, metafile, PlayEach, 0);
    SetMapMode(dc, MM_TEXT);
    RestoreDC(dc, -1);

    SaveDC(dc);
    PlayMetaFile(dc, metafile);
    RestoreDC(dc, -1);
    // A path the metafile left open or finished goes with the DC.
    AbortPath(dc);

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    return 0;
}
