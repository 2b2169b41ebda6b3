// Readers report what they cannot read in message boxes; on the headless screen each box takes
// its default button at once. Targets forget the boxes after each input so the log stays small.
#pragma once

#include <win32.h>
#include <win32_harness.h>

namespace fuzz {

inline void ForgetMessageBoxes()
{
    if (!w32::HarnessMessageBoxLog().empty())
        w32::HarnessReset();
}

}  // namespace fuzz
