// Hands fuzzed DEVNAMES and DEVMODE blocks to the framework's printer DC and names readers.
// Input: a 16-bit little-endian length of the DEVNAMES block, the block, then the DEVMODE block.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <mfc.h>

namespace
{

constexpr size_t LARGEST_INPUT = 1 << 12;

HGLOBAL BlockOf(const uint8_t* data, size_t size)
{
    if (size == 0)
        return NULL;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (h == NULL)
        return NULL;
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > LARGEST_INPUT)
        return 0;
    size_t namesSize = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    if (namesSize > size)
        namesSize = size;
    HGLOBAL names = BlockOf(data, namesSize);
    HGLOBAL mode = BlockOf(data + namesSize, size - namesSize);
    for (int which = 0; which < 3; ++which)
        (void)mfc_detail::DevNamesString(names, which);
    CPrintDialog dialog(FALSE);
    dialog.m_pd.hDevNames = names;
    dialog.m_pd.hDevMode = mode;
    (void)dialog.GetCopies();
    if (HDC dc = dialog.CreatePrinterDC())
        (void)GetDeviceCaps(dc, PHYSICALWIDTH);
    dialog.m_pd.hDevNames = NULL;
    dialog.m_pd.hDevMode = NULL;
    if (names != NULL)
        GlobalFree(names);
    if (mode != NULL)
        GlobalFree(mode);
    return 0;
}
