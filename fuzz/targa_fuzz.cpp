// Targa pictures of the resource folder: the input is one file. A picture the reader accepts
// must have a size within the limits and write back to a file that reads to the same pixels.
#include "fuzz/support/fuzz_scratch.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/targa_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<CRgbaBitmap> picture(ReadTargaBytes(data, size));
    if (!picture)
        return 0;
    CIntPoint s = picture->GetSize();
    if (s.x <= 0 || s.y <= 0 || s.x > MAX_TARGA_SIDE || s.y > MAX_TARGA_SIDE)
        std::abort();
    std::string out = fuzz::ScratchFolder() + "/picture.tga";
    if (!WriteTargaFile(out.c_str(), *picture))
        return 0;
    std::unique_ptr<CRgbaBitmap> back(ReadTargaFile(out.c_str()));
    if (!back || back->GetSize() != s || !picture->Lock() || !back->Lock())
        std::abort();
    bool same = std::memcmp(picture->PixelAddress(CIntPoint(0, 0)), back->PixelAddress(CIntPoint(0, 0)),
                            static_cast<size_t>(picture->GetRowBytes()) * s.y) == 0;
    picture->Unlock();
    back->Unlock();
    if (!same)
        std::abort(); // the picture did not survive a round trip
    return 0;
}
