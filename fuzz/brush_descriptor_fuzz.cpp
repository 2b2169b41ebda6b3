// The brush descriptor record of brush set files and object brush tables: a refused record
// fails at its first short value; an accepted one writes back the same 268 bytes and reads back
// equal.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/paint/brush_descriptor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int file = fuzz::OpenInput(data, size);
    CBrushDescriptor descriptor;
    int read = descriptor.Read(file);
    FileClose(file);
    if (read != (size >= static_cast<std::size_t>(BRUSH_DESCRIPTOR_RECORD_BYTES) ? 1 : 0))
        std::abort(); // a record refused or accepted against its length
    if (!read)
        return 0;
    descriptor.GetVariationFlags();
    GetDabRecordVariationSize(descriptor.GetVariationFlags());
    int out = fuzz::WriteAndReopen([&](int handle) { return descriptor.Write(handle); });
    if (out == NO_FILE)
        std::abort();
    CBrushDescriptor back;
    if (!back.Read(out) || !back.Equals(descriptor))
        std::abort(); // what we wrote reads back differently
    FileClose(out);
    return 0;
}
