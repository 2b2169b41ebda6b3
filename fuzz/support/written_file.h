// Round trips in fuzz targets: what a reader accepted is written to a scratch file and read
// back, and anything written that cannot be read again is a fault.
#pragma once

#include "fuzz/support/fuzz_scratch.h"
#include "kiln/foundation/file_layer.h"

#include <cstdlib>
#include <string>

namespace fuzz {

// Writes through `write(handle)` into a scratch file and opens it again for reading: the open
// handle, or NO_FILE when the writer refused (a refusal is no fault). A scratch file that cannot
// be made or reopened stops the run.
template <class Write>
int WriteAndReopen(Write write)
{
    const std::string path = ScratchFolder() + "/written";
    int out = NO_FILE;
    if (!FileOpen(&out, path.c_str(), OPEN_CREATE))
        std::abort();
    const int written = write(out);
    FileClose(out);
    if (!written)
        return NO_FILE;
    int in = NO_FILE;
    if (!FileOpen(&in, path.c_str(), OPEN_READ))
        std::abort();
    return in;
}

}  // namespace fuzz
