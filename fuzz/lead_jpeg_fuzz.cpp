// The picture library's JPEG reader over one input: information, pixels, stamp, conversions.

#include <cstddef>
#include <cstdint>

#include "platform/lead/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lead::ExerciseReader(LEAD_FORMAT_JPEG, lead::Bytes{data, size});
    return 0;
}
