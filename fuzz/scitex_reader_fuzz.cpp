// The Scitex CT reader over any bytes (see image_reader_fuzz.h).
#include "fuzz/image_reader_fuzz.h"
#include "kiln/formats/scitex_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunImageReader(ReadScitex, "input.sct", data, size);
}
