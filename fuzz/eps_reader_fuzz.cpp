// The EPS reader (its TIFF preview) over any bytes (see image_reader_fuzz.h).
#include "fuzz/image_reader_fuzz.h"
#include "kiln/formats/eps_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunImageReader(ReadEps, "input.eps", data, size);
}
