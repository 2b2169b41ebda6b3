// The channel set stream: the input read as one set; an accepted set has its channel colours
// converted through every colour mode and is written and read back.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/channel_set.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    int file = fuzz::OpenInput(data, size);
    std::unique_ptr<CTileChannelSet> set(CTileChannelSet::Read(file));
    FileClose(file);
    if (!set)
        return 0;

    int out = fuzz::WriteAndReopen([&](int handle) { return set->Write(handle); });
    if (out != NO_FILE)
    {
        std::unique_ptr<CTileChannelSet> back(CTileChannelSet::Read(out));
        FileClose(out);
        if (!back || back->GetChannelCount() != set->GetChannelCount() ||
            back->GetColorMode() != set->GetColorMode())
            std::abort(); // what we wrote cannot be read
    }

    // A mode conversion of the document converts the set's channel colours as they were read.
    for (int target = 0; target < COLOR_MODE_COUNT; ++target)
    {
        std::unique_ptr<CTileChannelSet> converted(set->Clone());
        if (!converted)
            continue;
        converted->SetColorMode(target);
        converted->ConvertChannelColors(set->GetColorMode());
    }
    return 0;
}
