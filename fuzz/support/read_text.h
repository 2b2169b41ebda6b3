// Reads a text a reader handed back up to its NUL, so that the sanitizers see one that runs past
// its block. An unused strlen would not do: it has no effect, and the optimiser drops it.
#pragma once

namespace fuzz {

inline void ReadText(const char* text)
{
    volatile char sink = 0;
    for (; *text; ++text)
        sink = *text;
    (void)sink;
}

}  // namespace fuzz
