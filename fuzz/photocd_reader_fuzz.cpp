// The Photo CD reader over any bytes (see image_reader_fuzz.h). The first byte's low three bits
// are the resolution asked for. With its top bit set the rest is the whole file; otherwise the
// second byte is the attribute byte and the rest is everything from the 4Base header on, behind
// a pack header and flat stored levels made here, so that small inputs reach the residual
// decoding.
#include "fuzz/image_reader_fuzz.h"
#include "kiln/formats/photocd_format.h"

#include <cstring>
#include <vector>

namespace
{

int g_resolution = 0;

int ReadAtResolution(const char* path, IImageSink* sink)
{
    return ReadPhotoCd(path, sink, g_resolution);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    g_resolution = data[0] & 7;
    std::vector<uint8_t> file;
    if (data[0] & 0x80)
    {
        file.assign(data + 1, data + size);
    }
    else
    {
        file.assign(384 * 2048, 128);
        std::memcpy(&file[2048], "PCD_IPI", 7);
        file[0xE02] = data[1];
        file.insert(file.end(), data + 2, data + size);
    }
    return fuzz::RunImageReader(ReadAtResolution, "input.pcd", file.data(), file.size());
}
