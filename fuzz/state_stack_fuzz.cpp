// The state stack stream: the input read as one tile's stack of states; an accepted stack is
// walked state by state and written and read back.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    int file = fuzz::OpenInput(data, size);
    std::unique_ptr<CTileStateStack> stack(CTileStateStack::Read(file));
    FileClose(file);
    if (!stack)
        return 0;

    for (int s = 0; s < stack->GetCapacity(); ++s)
    {
        CTileChannelSet* state = stack->GetState(s);
        if (state)
        {
            state->GetChannelCount();
            char name[64];
            for (int c = 0; c < state->GetChannelCount(); ++c)
                stack->GetChannelName(name, sizeof(name), c);
        }
    }
    stack->CountPlanes();

    int out = fuzz::WriteAndReopen([&](int handle) { return stack->Write(handle); });
    if (out != NO_FILE)
    {
        std::unique_ptr<CTileStateStack> back(CTileStateStack::Read(out));
        FileClose(out);
        if (!back || back->GetCapacity() != stack->GetCapacity())
            std::abort(); // what we wrote cannot be read
    }
    return 0;
}
