// Files dropped from the desktop arrive as a "text/uri-list" from another program; every path
// the parser gives must be a local, absolute one without NULs.
#include "platform/win32/shell/xdnd_target.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : w32::ParseUriList(text))
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
            std::abort();
    return 0;
}
