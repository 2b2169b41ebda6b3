// The brush descriptor record of brush set files and object brush tables: a refused record
// fails at its first short value; an accepted one writes back the same 268 bytes and reads back
// equal.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_dynamics.h"
#include "kiln/paint/paint_random.h"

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
    // What a replay asks of a stored brush: its area at every level and the draws of a
    // generated dab's first execution (no pressure, speed or direction).
    for (int level = 0; level < 7; ++level)
    {
        CIntPoint footprint = descriptor.GetFootprint(level);
        if (footprint.x < 1 || footprint.y < 1)
            std::abort(); // a dab area without pixels
        if (!(descriptor.GetSpacingAtLevel(level) > 0.0))
            std::abort();
    }
    int flags = descriptor.GetVariationFlags();
    if (flags & ~15)
        std::abort();
    GetDabRecordVariationSize(flags);
    CDynamicsInput none;
    int variant = ComputeSizeVariant(descriptor, none, NextPaintRandom);
    if (variant < 0 || (variant > 0 && variant >= descriptor.GetParam(BRUSH_PARAM_NUM_SIZES)))
        std::abort();
    ComputeConcentration(descriptor, none, NextPaintRandom);
    ComputeBlackness(descriptor, none, NextPaintRandom);
    std::uint16_t color[4];
    ComputeDabColor(descriptor, color, CColor(200, 100, 50, 0), COLOR_MODE_RGB, none,
                    NextPaintRandom);
    int out = fuzz::WriteAndReopen([&](int handle) { return descriptor.Write(handle); });
    if (out == NO_FILE)
        std::abort();
    CBrushDescriptor back;
    if (!back.Read(out) || !back.Equals(descriptor))
        std::abort(); // what we wrote reads back differently
    FileClose(out);
    return 0;
}
