// Reads a fuzzed file as clipart's placeable metafile and, when it is accepted, plays it into a
// small memory DC straight and rotated, the way a clipart object draws it.

#include <cstddef>
#include <cstdint>

#include <mfc.h>

#include "paperset/model/clipart.h"

namespace
{

// Larger inputs add nothing but time.
constexpr size_t LARGEST_INPUT = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    PlaceableMetafile mf;
    if (ReadPlaceableMetafile(data, size, mf) != 0)
        return 0;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);
    PlayPlaceableMetafile(&dc, mf, CRect(2, 3, 60, 50), 0.0);
    PlayPlaceableMetafile(&dc, mf, CRect(2, 3, 60, 50), 37.0);
    dc.Detach();
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return 0;
}
